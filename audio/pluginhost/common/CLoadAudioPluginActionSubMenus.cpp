// The sub-menus of the slot menu: the plug-in's presets, its parameter mapping, the MIDI routing
// of the slot and the two oversampling settings.
#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/presets/IPreset.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IHostedPluginPresets.h"
#include "audio/pluginhost/common/SlotMenuItems.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::PluginHost {

using MIDI::CMIDIRoutingTable;
using SlotMenuItems::AddArgItem;
using SlotMenuItems::AddCommandItem;
using SlotMenuItems::CPager;

namespace {

// Runs a preset's own load.
class CLoadPresetCommand : public Core::ICommand {
public:
    // Keeps a reference, so the preset must outlive the menu that holds this command.
    explicit CLoadPresetCommand(Plugin::IPreset& preset) : m_preset(preset) {}
    // The result of the load is dropped; a failure is not reported from here.
    void Execute() override { (void)m_preset.Load(); }

private:
    Plugin::IPreset& m_preset;
};

// The pattern must hold exactly one conversion for a double. For example "2x (%.0f Hz)" with
// 88200.0 gives "2x (88200 Hz)".
std::string Format(const char* pattern, double value)
{
    // A longer text would be cut to 63 characters by snprintf, not overflow; the patterns used
    // here stay well below that for ordinary rates.
    char text[64];
    (void)std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The routing state of the slot: which input ports and channels, and which output ports, route
// to or from it.
struct SRoutingUse {
    // Indexed by input port; true as soon as one connection leads from the port to the slot, on
    // whichever channel.
    std::vector<bool> inputs;
    // [port][channel 0..16]
    std::vector<std::vector<bool>> channels;
    // Indexed by output port; outputs are tracked without channels.
    std::vector<bool> outputs;

    // Walks the connections once and sorts them by direction. The vectors are sized by the
    // configured ports, not by the table, so the menus can index them by port without a check.
    SRoutingUse(const CMIDIRoutingTable* table, int32_t slot, std::size_t inputCount, std::size_t outputCount)
        : inputs(inputCount, false), channels(inputCount, std::vector<bool>(CMIDIRoutingTable::kMaxChannel + 1, false)),
          outputs(outputCount, false)
    {
        // No table reads as no connections: the flags all stay false.
        if (table == nullptr)
            return;
        for (const CMIDIRoutingTable::MIDIConnection& c : table->GetConnections()) {
            // The table covers other slots too, and may name ports beyond the configured ones;
            // both kinds are skipped. The sign is tested before the cast, since a negative index
            // would turn into a huge unsigned one.
            if (c.destinationType == CMIDIRoutingTable::kSlotEndpoint && c.destinationIndex == slot && c.sourceIndex >= 0 &&
                static_cast<std::size_t>(c.sourceIndex) < inputCount) {
                // A connection from port 1 on channel 3 sets inputs[1] and channels[1][3] but not
                // channels[1][0], so the port is ticked while its "All Channels" is not.
                inputs[static_cast<std::size_t>(c.sourceIndex)] = true;
                // A channel outside the range still counts the port as used, but ticks no channel
                // item.
                if (c.channel >= 0 && c.channel <= CMIDIRoutingTable::kMaxChannel)
                    channels[static_cast<std::size_t>(c.sourceIndex)][static_cast<std::size_t>(c.channel)] = true;
            }
            // A separate test rather than an else: a connection from the slot to an output port
            // has the slot as its source.
            if (c.sourceType == CMIDIRoutingTable::kSlotEndpoint && c.sourceIndex == slot && c.destinationIndex >= 0 &&
                static_cast<std::size_t>(c.destinationIndex) < outputCount)
                outputs[static_cast<std::size_t>(c.destinationIndex)] = true;
        }
    }
    // False for an empty list.
    static bool Any(const std::vector<bool>& used) { return std::find(used.begin(), used.end(), true) != used.end(); }
    // True for an empty list, which is why the MIDI menus return early when no ports are
    // configured.
    static bool All(const std::vector<bool>& used) { return std::find(used.begin(), used.end(), false) == used.end(); }
};

} // namespace

// Null when no routing property is bound or its value offers no table; SRoutingUse accepts that as
// an empty routing.
const MIDI::CMIDIRoutingTable* CLoadAudioPluginAction::GetRoutingTable() const
{
    if (m_bound.midiRouting == nullptr)
        return nullptr;
    return static_cast<const CMIDIRoutingTable*>(m_bound.midiRouting->GetValue().GetMember(CMIDIRoutingTable::ClassId));
}

// The result may be null, and AddParamsMapMenu then shows every parameter as unmapped.
const CParamsMappingTable* CLoadAudioPluginAction::GetMappingTable() const
{
    if (m_bound.mapping == nullptr)
        return nullptr;
    return static_cast<const CParamsMappingTable*>(m_bound.mapping->GetValue().GetMember(CParamsMappingTable::ClassId));
}

// Lists the file commands first and then the plug-in's own presets. Preset support is optional: a
// plug-in without the interface still gets the sub-menu, disabled.
void CLoadAudioPluginAction::AddPresetsMenu(GUI::IMenu& parent, Plugin::IAudioPlugin& plugin)
{
    auto* menu = new GUI::CMenu("Presets");
    auto* presets = dynamic_cast<IHostedPluginPresets*>(&plugin);
    // Capped at kMaxMenuItems; presets past the cap are not listed.
    const int count = presets != nullptr ? std::min(presets->GetPresetCount(), kMaxMenuItems) : 0;
    bool fileItems = false;
    if (presets != nullptr && presets->GetPresetFileLoader() != nullptr) {
        (void)AddCommandItem(*menu, "Load Preset...", new Command(this, &CLoadAudioPluginAction::LoadPresetFile), true);
        fileItems = true;
    }
    if (presets != nullptr && presets->GetPresetFileSaver() != nullptr) {
        (void)AddCommandItem(*menu, "Save Preset As...", new Command(this, &CLoadAudioPluginAction::SavePresetFile), true);
        fileItems = true;
    }
    // The separator is added when there is something on both sides of it.
    if (fileItems && count > 0)
        (void)menu->AddSeparator();
    // A page size of 0 is passed when the presets fit on one page. The pager is given each name as
    // it goes, to pick the menu the entry belongs in.
    CPager pager(*menu, count > kMenuPageSize ? kMenuPageSize : 0);
    for (int i = 0; i < count; ++i) {
        Plugin::IPreset* preset = presets->GetPreset(i);
        // An index without a preset is skipped and leaves no gap in the menu.
        if (preset == nullptr)
            continue;
        // A preset without a name is still listed, with an empty text, as it can be loaded all the
        // same.
        const char* name = preset->GetName() != nullptr ? preset->GetName() : "";
        (void)AddCommandItem(pager.MenuFor(name), name, new CLoadPresetCommand(*preset), true);
    }
    const int index = parent.AddSubMenu(menu, true);
    // Enabled if there is a preset or at least one file command, so "Load Preset..." can be
    // reached even with a count of 0.
    parent.SetItemEnabled(index, count > 0 || fileItems);
}

// First inverts the mapping table, which runs from mapping slot to parameters, into one entry per
// parameter; then lists the parameters with the control each is assigned to.
void CLoadAudioPluginAction::AddParamsMapMenu(GUI::IMenu& parent, Plugin::IAudioPlugin& plugin)
{
    const CParamsMappingTable* table = GetMappingTable();
    Plugin::IAudioProcessor* processor = plugin.GetProcessor();
    Plugin::IAudioProcessor::CParamsVector* params = processor != nullptr ? processor->GetParams() : nullptr;
    const int n = params != nullptr ? params->GetCount() : 0;
    // The first mapping slot of each parameter of this slot (-1: not mapped).
    std::vector<int> mappedTo(static_cast<std::size_t>(n), -1);
    // The null test sits in the loop condition, so that without a table no pass is made and the -1
    // entries remain.
    for (int k = 0; table != nullptr && k < table->GetSlotCount(); ++k) {
        const CParamsMappingTable::PluginParamIndexes& slot = table->GetSlot(k);
        for (int e = 0; e < slot.GetCount(); ++e) {
            const int32_t param = slot[e].paramIndex;
            // One mapping slot can hold parameters of several plug-in slots, so entries are
            // matched by m_mappingIndex. The -1 test keeps the first match: if parameter 3 is in
            // mapping slots 2 and 5, mappedTo[3] is 2. The range test drops indexes the current
            // plug-in does not have.
            if (slot[e].pluginPropIndex == m_mappingIndex && param >= 0 && param < n &&
                mappedTo[static_cast<std::size_t>(param)] == -1)
                mappedTo[static_cast<std::size_t>(param)] = k;
        }
    }
    auto* menu = new GUI::CMenu("Params Map");
    // Learn mode belongs to the mapping editor; without one it shows as off.
    const bool learning = m_mapping != nullptr && m_mapping->IsLearnMode();
    (void)AddCommandItem(*menu, "Map All Params", new Command(this, &CLoadAudioPluginAction::MapAllParamsCommand), true);
    (void)AddCommandItem(*menu, learning ? "Learn Mode (On)" : "Learn Mode (Off)",
                         new Command(this, &CLoadAudioPluginAction::ToggleLearnMode), true, learning);
    (void)AddArgItem(*menu, "Reset All Assignments", this, &CLoadAudioPluginAction::ApplyParamMappingCommand, -1, false);
    (void)menu->AddSeparator();
    // The loop stops at the cap, while n keeps the full count to decide on the closing hint and on
    // enabling the menu.
    const int listed = std::min(n, kMaxMenuItems);
    CPager pager(*menu, n > kMenuPageSize ? kMenuPageSize : 0);
    bool anyMapped = false;
    for (int i = 0; i < listed; ++i) {
        const char* paramName = params->GetAt(i).GetInfo().GetName();
        const char* text = paramName != nullptr ? paramName : "";
        const int k = mappedTo[static_cast<std::size_t>(i)];
        // Called for mapped and unmapped parameters alike, before either item is added, since it
        // may move on to another page.
        GUI::IMenu& page = pager.MenuFor(text);
        // Both branches pass the same command and parameter index; they differ in the text and the
        // tick.
        if (k < 0) {
            (void)AddArgItem(page, text, this, &CLoadAudioPluginAction::ApplyParamMappingCommand, i, false);
            continue;
        }
        anyMapped = true;
        // The mapping slot number doubles as the index into m_mappingParams, but the table may
        // have more slots than there are controls.
        const DataModel::ICaptureParam* control =
            static_cast<std::size_t>(k) < m_mappingParams.size() ? m_mappingParams[static_cast<std::size_t>(k)] : nullptr;
        const char* controlName = control != nullptr ? control->GetInfo().GetName() : nullptr;
        // Falls back to the slot number if there is no control: with 8 controls, mapping slot 12
        // reads " (Assign # 12)". A control without a name gives empty brackets.
        const std::string mapped =
            text + (control != nullptr ? " (" + std::string(controlName != nullptr ? controlName : "") + ")"
                                       : " (Assign # " + std::to_string(k) + ")");
        // Marks the page too, so a mapped parameter can be found without opening each page; it
        // must follow the MenuFor call that chose the page.
        pager.TickCurrentPage();
        (void)AddArgItem(page, mapped.c_str(), this, &CLoadAudioPluginAction::ApplyParamMappingCommand, i, true);
    }
    if (n > kMaxMenuItems)
        (void)menu->AddTextItem("More Params Available... Use learn!", "");
    const int index = parent.AddSubMenu(menu, true);
    parent.SetItemChecked(index, anyMapped);
    parent.SetItemEnabled(index, n > 0);
}

// One sub-menu per input port, with channels inside. In MIDIInSpec a port of -1 addresses all
// ports, and channel 0 all channels of a port.
void CLoadAudioPluginAction::AddMIDIInputMenu(GUI::IMenu& parent, const MIDI::CMIDIRoutingTable* table)
{
    const std::vector<std::string>& ports = m_config.midiInputPorts;
    if (ports.empty())
        return;
    // m_mappingIndex is the slot's number in the routing table as well; AddRoutingItems has ruled
    // out -1.
    const SRoutingUse use(table, m_mappingIndex, ports.size(), m_config.midiOutputPorts.size());
    auto* menu = new GUI::CMenu("MIDI Input");
    (void)AddArgItem(*menu, "None", this, &CLoadAudioPluginAction::RemoveMIDIInput, MIDIInSpec{-1, 0},
                     !SRoutingUse::Any(use.inputs));
    (void)AddArgItem(*menu, "All Inputs", this, &CLoadAudioPluginAction::AddMIDIInput, MIDIInSpec{-1, 0},
                     SRoutingUse::All(use.inputs));
    (void)menu->AddSeparator();
    // The position in the configured list is the port number that the routing table uses.
    for (std::size_t p = 0; p < ports.size(); ++p) {
        const auto port = static_cast<int32_t>(p);
        const std::vector<bool>& channels = use.channels[p];
        auto* portMenu = new GUI::CMenu(ports[p].c_str());
        (void)AddArgItem(*portMenu, "None", this, &CLoadAudioPluginAction::RemoveMIDIInput, MIDIInSpec{port, 0}, !use.inputs[p]);
        (void)AddArgItem(*portMenu, "All Channels", this, &CLoadAudioPluginAction::AddMIDIInput, MIDIInSpec{port, 0},
                         channels[0]);
        (void)portMenu->AddSeparator();
        // Starts at 1, as channel 0 is the "All Channels" item above.
        for (int32_t c = 1; c <= CMIDIRoutingTable::kMaxChannel; ++c) {
            // The state picks the command, so each channel item works as a toggle: a ticked one
            // removes its route, an unticked one adds it.
            const bool used = channels[static_cast<std::size_t>(c)];
            (void)AddArgItem(*portMenu, ("Channel " + std::to_string(c)).c_str(), this,
                             used ? &CLoadAudioPluginAction::RemoveMIDIInput : &CLoadAudioPluginAction::AddMIDIInput,
                             MIDIInSpec{port, c}, used);
        }
        const int index = menu->AddSubMenu(portMenu, true);
        // Ticked for a route on any channel, so a port in use shows without opening its sub-menu.
        menu->SetItemChecked(index, use.inputs[p]);
    }
    const int index = parent.AddSubMenu(menu, true);
    parent.SetItemChecked(index, SRoutingUse::Any(use.inputs));
}

// Flat, unlike the input menu: an output is routed as a whole, so a port number is enough and -1
// stands for all ports.
void CLoadAudioPluginAction::AddMIDIOutputMenu(GUI::IMenu& parent, const MIDI::CMIDIRoutingTable* table)
{
    const std::vector<std::string>& ports = m_config.midiOutputPorts;
    if (ports.empty())
        return;
    const SRoutingUse use(table, m_mappingIndex, m_config.midiInputPorts.size(), ports.size());
    auto* menu = new GUI::CMenu("MIDI Output");
    (void)AddArgItem(*menu, "None", this, &CLoadAudioPluginAction::RemoveMIDIOutput, -1, !SRoutingUse::Any(use.outputs));
    (void)AddArgItem(*menu, "All Outputs", this, &CLoadAudioPluginAction::AddMIDIOutput, -1, SRoutingUse::All(use.outputs));
    (void)menu->AddSeparator();
    for (std::size_t q = 0; q < ports.size(); ++q) {
        // As with the input channels, the current state decides whether choosing the port adds or
        // removes its route.
        const bool used = use.outputs[q];
        (void)AddArgItem(*menu, ports[q].c_str(), this,
                         used ? &CLoadAudioPluginAction::RemoveMIDIOutput : &CLoadAudioPluginAction::AddMIDIOutput,
                         static_cast<int>(q), used);
    }
    const int index = parent.AddSubMenu(menu, true);
    parent.SetItemChecked(index, SRoutingUse::Any(use.outputs));
}

// Shows the ratios as the sample rates they lead to. Offline settings have an extra value meaning
// "follow realtime": 0.0 for the ratio and -1 for the quality.
void CLoadAudioPluginAction::AddOversamplingMenus(GUI::IMenu& parent, const IAudioPluginPropertyValue& value)
{
    // Read without a null test, because BuildSlotMenu returns early if no sample rate is bound.
    const double rate = m_bound.sampleRate->GetValue();
    const double r = value.GetOversamplingRatio();
    const int32_t q = value.GetOversamplingQuality();
    const double offR = value.GetOfflineOversamplingRatio();
    const int32_t offQ = value.GetOfflineOversamplingQuality();
    // Ordered by power of two, matching the 1 << i in the loops below.
    static const char* const kRatioTexts[] = {"None (%.0f Hz)", "2x (%.0f Hz)", "4x (%.0f Hz)", "8x (%.0f Hz)", "16x (%.0f Hz)"};
    static const char* const kQualityTexts[] = {"Fast Oversampling", "Normal Quality", "Best Quality"};

    auto* realtime = new GUI::CMenu("Oversampling (Realtime)");
    for (int i = 0; i < 5; ++i) {
        // Gives 1, 2, 4, 8 and 16; at 48000 Hz the entry for i = 2 reads "4x (192000 Hz)". These
        // values are exact as doubles, so comparing with == is enough to find the current one.
        const double ratio = static_cast<double>(1 << i);
        (void)AddArgItem(*realtime, Format(kRatioTexts[i], ratio * rate).c_str(), this, &CLoadAudioPluginAction::SetRealtimeRatio,
                         ratio, r == ratio);
    }
    (void)realtime->AddSeparator();
    // The loop index is the stored quality itself, so the order of kQualityTexts must not change
    // on its own.
    for (int i = 0; i < 3; ++i)
        (void)AddArgItem(*realtime, kQualityTexts[i], this, &CLoadAudioPluginAction::SetRealtimeQuality, i, q == i);
    const int realtimeIndex = parent.AddSubMenu(realtime, true);
    // Ticked when oversampling is in effect; the quality alone does not tick it.
    parent.SetItemChecked(realtimeIndex, r != 1.0);

    // The same choices as for realtime, each group led by its "follow" entry.
    auto* offline = new GUI::CMenu("Oversampling (Offline)");
    (void)AddArgItem(*offline, Format("Same As Realtime (%.0f Hz)", r * rate).c_str(), this,
                     &CLoadAudioPluginAction::SetOfflineRatio, 0.0, offR == 0.0);
    for (int i = 0; i < 5; ++i) {
        const double ratio = static_cast<double>(1 << i);
        (void)AddArgItem(*offline, Format(kRatioTexts[i], ratio * rate).c_str(), this, &CLoadAudioPluginAction::SetOfflineRatio,
                         ratio, offR == ratio);
    }
    (void)offline->AddSeparator();
    // Indexed by the realtime quality; the range test on q keeps a value outside 0 to 2 from
    // reading past the array and leaves the suffix out.
    static const char* const kFollowSuffixes[] = {" (Fast)", " (Normal)", " (Best)"};
    const std::string follow = std::string("Same As Reatime") + (q >= 0 && q <= 2 ? kFollowSuffixes[q] : "");
    (void)AddArgItem(*offline, follow.c_str(), this, &CLoadAudioPluginAction::SetOfflineQuality, -1, offQ == -1);
    for (int i = 0; i < 3; ++i)
        (void)AddArgItem(*offline, kQualityTexts[i], this, &CLoadAudioPluginAction::SetOfflineQuality, i, offQ == i);
    const int offlineIndex = parent.AddSubMenu(offline, true);
    // Ticked as soon as either offline setting departs from realtime. An explicit ratio equal to
    // the realtime one counts too, since it would not follow a later change.
    parent.SetItemChecked(offlineIndex, offR != 0.0 || offQ != -1);
}

} // namespace Vesk::Audio::PluginHost
