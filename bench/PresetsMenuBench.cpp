// Building the editor's presets menu of 1,000 user presets in 20 folders (numbered as banks, one
// sub-menu per folder, an item per preset that loads it) against the reference measured in the
// same run: a flat menu of 1,000 items built directly, each an action titled with a preset's name.
// The menus are destroyed inside the timed loop in both cases.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CMenuItemAction.h"
#include "framework/core/core/TValue.h"
#include "framework/gui/menus/CMenu.h"
#include "tests/support/plugin/CFakePresetTree.h"

using namespace Vesk;

namespace {

constexpr int kFolders = 20;
constexpr int kPresetsPerFolder = 50;

// The editor connected to 1,000 user presets with program change on.
struct SPresetsSetup {
    SPresetsSetup()
    {
        for (int f = 0; f < kFolders; ++f) {
            auto& folder = presets.userTree.AddSubFolder(("Folder " + std::to_string(f)).c_str());
            for (int p = 0; p < kPresetsPerFolder; ++p)
                (void)presets.user.Add("Preset " + std::to_string(f) + "." + std::to_string(p), folder);
        }
        presets.current = 500;
        channel.SetValue(1);
        connections.presets = &presets;
        connections.programChangeChannel = &channel;
        editor.SetConnections(&connections);
        for (int i = 0; i < presets.user.GetCount(); ++i)
            names.emplace_back(presets.user.GetAt(i).GetName());
    }
    ~SPresetsSetup() { editor.SetConnections(nullptr); }

    TestSupport::CTreePresets presets;
    Core::TValue<int> channel;
    Audio::Plugin::CGUIConnections connections;
    Audio::Plugin::CAudioPluginSkinGUI editor;
    std::vector<std::string> names;
};

SPresetsSetup& Setup()
{
    static SPresetsSetup setup;
    return setup;
}

void BM_PresetsMenuOf1000In20Folders(benchmark::State& state)
{
    SPresetsSetup& setup = Setup();
    for (auto _ : state) {
        GUI::CMenu menu("Presets");
        setup.editor.FillPresetsMenu(menu);
        benchmark::DoNotOptimize(menu.GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kPresetsPerFolder);
}
BENCHMARK(BM_PresetsMenuOf1000In20Folders)->Unit(benchmark::kMicrosecond);

void BM_Reference_FlatMenuOf1000Items(benchmark::State& state)
{
    SPresetsSetup& setup = Setup();
    int loads = 0;
    for (auto _ : state) {
        GUI::CMenu menu("Presets");
        for (const std::string& name : setup.names)
            (void)menu.AddItem(new Audio::Plugin::CMenuItemAction(name.c_str(), [&loads] { ++loads; }), true, "");
        benchmark::DoNotOptimize(menu.GetItemCount());
    }
    benchmark::DoNotOptimize(loads);
    state.SetItemsProcessed(state.iterations() * kFolders * kPresetsPerFolder);
}
BENCHMARK(BM_Reference_FlatMenuOf1000Items)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
