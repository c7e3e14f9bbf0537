// Building the slot menu of a loaded plug-in with 8,000 parameters and 300 presets (its
// "Presets" and "Params Map" paged by 20, MIDI and oversampling sub-menus, the parameter mapping
// read from the slot's table) against the reference measured in the same run: the same item tree
// (titles, check marks, enabled states, sub-menus) built directly with the toolkit's menu classes,
// each item an action around a command. The menus are destroyed inside the timed loop in both
// cases.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/CLoadAudioPluginActionFactory.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/CSlotMenu.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "tests/audio/pluginhost/common/CMenuTestPlugin.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/CFunctionCommand.h"

using namespace Vesk;

namespace {

constexpr int kParams = 8000;
constexpr int kPresets = 300;

// A slot model with the plug-in loaded, a mapping table that maps every tenth parameter, a
// routing table and two MIDI ports each way; the action connected to it.
struct SSlotSetup {
    SSlotSetup()
    {
        model.PublishParam("dsp.sample_rate", 48000.0, 0.0, 1e6);
        model.PublishParam("alive", 1.0);
        model.PublishParam("bypass", 0.0);
        model.PublishString("name");
        model.PublishString("custom");
        Audio::PluginHost::CParamsMappingTable table(kParams / 10);
        for (int i = 0; i < kParams; i += 10)
            table.GetSlot(i / 10).Add(12, i);
        model.PublishSlot("mapping").SetValue(table);
        model.PublishSlot("routing").SetValue(Audio::MIDI::CMIDIRoutingTable());
        model.PublishSlot("dsp.input_property12")
            .SetValue(TestSupport::CTestSlotValue(new TestSupport::CMenuTestPlugin(kParams, kPresets)));
        Audio::PluginHost::CLoadAudioPluginActionFactory factory(nullptr, nullptr);
        action.reset(dynamic_cast<Audio::PluginHost::CLoadAudioPluginAction*>(factory.CreateAction(model.Attributes({
            {"plugin_property_id", "dsp.input_property12"},
            {"plugin_name_string_id", "name"},
            {"plugin_custom_name_string_id", "custom"},
            {"plugin_bypass_param_id", "bypass"},
            {"param_mapping_property_id", "mapping"},
            {"midi_routing_property_id", "routing"},
            {"midi_input_ports", "In A;In B"},
            {"midi_output_ports", "Out A;Out B"},
        }))));
        (void)model.Connect(*action);
    }
    ~SSlotSetup() { action->Disconnect(); }

    TestSupport::SSlotModelFixture model;
    std::unique_ptr<Audio::PluginHost::CLoadAudioPluginAction> action;
};

SSlotSetup& Setup()
{
    static SSlotSetup setup;
    return setup;
}

// The item tree of a built menu, to build again directly.
struct SItem {
    std::string title;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
    std::vector<SItem> children;
    bool isMenu = false;
};

std::vector<SItem> Capture(GUI::Native::CNativeMenu& menu)
{
    std::vector<SItem> items;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const GUI::Native::NativeMenuItem& native = *menu.GetItem(i);
        SItem item{native.title, native.separator, native.checked, native.enabled, {}, native.submenu != nullptr};
        if (native.submenu != nullptr)
            item.children = Capture(*native.submenu);
        items.push_back(std::move(item));
    }
    return items;
}

void Build(GUI::IMenu& menu, const std::vector<SItem>& items, Core::ICommand& command)
{
    for (const SItem& item : items) {
        int index = -1;
        if (item.separator) {
            index = menu.AddSeparator();
        } else if (item.isMenu) {
            auto* sub = new GUI::CMenu(item.title.c_str());
            Build(*sub, item.children, command);
            index = menu.AddSubMenu(sub, true);
        } else {
            auto* action = new DataModel::Objects::CAction(&command, false);
            action->GetInfoRecord().SetName(item.title.c_str());
            index = menu.AddItem(action, true, "");
        }
        menu.SetItemChecked(index, item.checked);
        menu.SetItemEnabled(index, item.enabled);
    }
}

int CountItems(const std::vector<SItem>& items)
{
    int count = 0;
    for (const SItem& item : items)
        count += 1 + CountItems(item.children);
    return count;
}

void BM_SlotMenuOf8000ParamsAnd300Presets(benchmark::State& state)
{
    SSlotSetup& setup = Setup();
    for (auto _ : state) {
        Audio::PluginHost::CSlotMenu menu;
        setup.action->BuildSlotMenu(menu);
        benchmark::DoNotOptimize(menu.GetMenu().GetItemCount());
    }
    Audio::PluginHost::CSlotMenu once;
    setup.action->BuildSlotMenu(once);
    state.counters["items"] = CountItems(Capture(once.GetMenu().GetNativeMenu()));
}
BENCHMARK(BM_SlotMenuOf8000ParamsAnd300Presets)->Unit(benchmark::kMillisecond);

void BM_Reference_SameTreeBuiltDirectly(benchmark::State& state)
{
    SSlotSetup& setup = Setup();
    Audio::PluginHost::CSlotMenu built;
    setup.action->BuildSlotMenu(built);
    const std::vector<SItem> tree = Capture(built.GetMenu().GetNativeMenu());
    int runs = 0;
    TestSupport::CFunctionCommand command([&runs] { ++runs; });
    for (auto _ : state) {
        GUI::CPopupMenu menu;
        Build(menu, tree, command);
        benchmark::DoNotOptimize(menu.GetItemCount());
    }
    benchmark::DoNotOptimize(runs);
    state.counters["items"] = CountItems(tree);
}
BENCHMARK(BM_Reference_SameTreeBuiltDirectly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
