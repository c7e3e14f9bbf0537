// The slot menu as it pops up over the skin widget for the slot's state (answered by a script
// that takes a snapshot and dismisses it or chooses an item).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "platform/audiounit/AudioUnit.h"
#include "tests/audio/pluginhost/common/SlotMenuTestKit.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::PluginHost {
namespace {

using MIDI::CMIDIRoutingTable;
using TestSupport::CFileSlotValue;
using TestSupport::CTestSlotValue;

// Adds nothing to the kit's fixture and gives these tests a suite name of their own; slot, action,
// popup, undo and the Make, Popup and Choose helpers are inherited.
class SlotMenu : public TestSupport::CSlotMenuFixture {};

// Without an Audio Unit to load.
constexpr const char* kLoadItems = "Load VST...\nLoad VST3...\nPaste [off]\n";

// "Load AU..." only when the registry has an Audio Unit: its folder empty, or holding the fixture's.
TEST_F(SlotMenu, LoadAUIsOfferedOnlyWhenAnAudioUnitCanBeFound)
{
    // The registry folder is set for the whole process, so the folder found here is put back at
    // the end. The checks in between are EXPECTs, which do not return early, so a mismatch still
    // reaches that line.
    const std::string before = Platform::AU::AudioComponentGetRegistryFolder();
    TestSupport::CTempFolder empty;
    for (const auto& [folder, offered] : {std::pair<std::string, bool>{empty.GetPath(), false}, {LUMBRA_AU_COMPONENTS, true}}) {
        SCOPED_TRACE(folder);
        Platform::AU::AudioComponentSetRegistryFolder(folder.c_str());
        // Made afresh after the folder is set, so neither the action nor its menu can carry over
        // what was found in the previous folder.
        Make();
        EXPECT_EQ(Popup(), std::string("Load VST...\nLoad VST3...\n") + (offered ? "Load AU...\n" : "") +
                               "Paste [off]\n---\nTrack Undo [x]\n");
        // Takes this pass's action off the slot before the next pass makes another one for the
        // same slot.
        action->Disconnect();
    }
    Platform::AU::AudioComponentSetRegistryFolder(before.c_str());
}

TEST_F(SlotMenu, SnapshotsOfTheSlotStates)
{
    // One slot state: prepare puts the fixture's slot into it before the action exists, and
    // expected is the whole menu, so an extra item or a changed order fails too.
    struct SCase {
        const char* what;
        std::function<void(SlotMenu&)> prepare;
        std::string expected;
    };
    // In the snapshots [x] marks a ticked item, > a submenu whose items follow indented by two
    // spaces, and --- a separator. The rates are the fixture's 48000 Hz times the factor, so 16x
    // shows 768000 Hz.
    const SCase cases[] = {
        {"empty slot", [](SlotMenu&) {}, std::string(kLoadItems) + "---\nTrack Undo [x]\n"},
        {"VST3 plug-in that failed to load",
         [](SlotMenu& t) { t.slot->SetValue(CFileSlotValue(CLoadAudioPluginAction::kVST3ValueClassId, "/x/Verb.vst3")); },
         "More Info\nRelocate...\nBypass [off]\n---\n" + std::string(kLoadItems) + "Remove Plug-in\n---\nTrack Undo [x]\n"},
        {"failed value of another format: no relocation", [](SlotMenu& t) { t.slot->SetValue(CFileSlotValue("", "")); },
         "More Info\nBypass [off]\n---\n" + std::string(kLoadItems) + "Remove Plug-in\n---\nTrack Undo [x]\n"},
        {"loaded plug-in, bypassed, no presets", [](SlotMenu& t) { t.LoadPlugin(0, 0).withParams.SetBypass(true); },
         "Show Editor\nBypass [x]\nPresets > [off]\nCut\nCopy\n---\n" + std::string(kLoadItems) +
             "Remove Plug-in\n---\nAudio I/O...\n"
             "Oversampling (Realtime) >\n  None (48000 Hz) [x]\n  2x (96000 Hz)\n  4x (192000 Hz)\n  8x (384000 Hz)\n"
             "  16x (768000 Hz)\n  ---\n  Fast Oversampling\n  Normal Quality [x]\n  Best Quality\n"
             "Oversampling (Offline) >\n  Same As Realtime (48000 Hz) [x]\n  None (48000 Hz)\n  2x (96000 Hz)\n"
             "  4x (192000 Hz)\n  8x (384000 Hz)\n  16x (768000 Hz)\n  ---\n  Same As Reatime (Normal) [x]\n"
             "  Fast Oversampling\n  Normal Quality\n  Best Quality\n"
             "Suspend On Silence [x]\n---\nRename...\nTrack Undo [x]\n"},
    };
    // No Audio Unit to load: the registry's folder is empty.
    const std::string registry = Platform::AU::AudioComponentGetRegistryFolder();
    // kLoadItems has no "Load AU..." line, so the expected texts hold only while the registry
    // searches a folder without Audio Units.
    TestSupport::CTempFolder noUnits;
    Platform::AU::AudioComponentSetRegistryFolder(noUnits.GetPath().c_str());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty slot. The first case relies on it, as its prepare does
        // nothing; for the others it takes out the value the case before left.
        slot->SetValue(DataModel::Objects::CEmptyDynamicPropertyValue());
        // Runs before Make, so the action meets the state when it connects and not as a later
        // change of the slot.
        c.prepare(*this);
        Make();
        EXPECT_EQ(Popup(), c.expected);
        action->Disconnect();
    }
    Platform::AU::AudioComponentSetRegistryFolder(registry.c_str());
}

TEST_F(SlotMenu, NothingWithoutTheSampleRate)
{
    // Overrides the sample rate's identifier with one that names no object, so the action has no
    // rate to work with when it is executed.
    Make({{"sample_rate_param_id", "missing"}}, false);
    // The answer is armed before Execute because a popup would hold the thread until it is
    // answered: had one opened, the answer would have run inside it and left a snapshot.
    popup.Arm({});
    action->Execute();
    EXPECT_TRUE(popup.snapshots.empty()); // no popup ran the armed answer
    (void)GUI::Native::CNativeLoop::Main().RunOnce(std::chrono::milliseconds(0));
    EXPECT_EQ(popup.snapshots, std::vector<std::string>{""}); // it found no popup open
    // No menu opened, so no undo step may have been opened for one either.
    EXPECT_EQ(undo.GetCaptures(), 0);
}

TEST_F(SlotMenu, PresetsArePagedByTwentyAboveTwenty)
{
    // The two sides of the limit: 20 presets still make one flat list, 21 are the first count
    // split into pages.
    for (const int count : {20, 21}) {
        SCOPED_TRACE(count);
        // The first argument is the number of parameters, the second the number of presets.
        LoadPlugin(0, count);
        Make();
        std::string expected = "Presets >\n";
        if (count == 20) {
            for (int i = 0; i < 20; ++i)
                expected += "  Preset " + std::to_string(i) + "\n";
        } else {
            // A page is titled after its first preset. With 21 presets the pages start at 0 and
            // 20, and the second holds a single item.
            expected += "  Preset 0 ... >\n";
            for (int i = 0; i < 20; ++i)
                expected += "    Preset " + std::to_string(i) + "\n";
            expected += "  Preset 20 ... >\n    Preset 20\n";
        }
        const std::string snapshot = Popup();
        // "Cut" follows the submenu directly, so including it in the searched text also proves
        // that no further preset or page comes after the expected ones.
        EXPECT_NE(snapshot.find(expected + "Cut\n"), std::string::npos) << snapshot;
        action->Disconnect();
    }
    // A preset item loads its preset.
    TestSupport::CMenuTestPlugin& plugin = LoadPlugin(0, 21);
    Make();
    // Taken after Make and compared as a difference, so captures made by the earlier popups do not
    // count.
    const int captures = undo.GetCaptures();
    Choose({"Presets", "Preset 20 ...", "Preset 20"});
    EXPECT_EQ(plugin.presetList[20]->loads, 1);
    EXPECT_EQ(undo.GetCaptures(), captures + 1); // the popup is one undo step
    EXPECT_EQ(undo.GetDepth(), 0);
}

TEST_F(SlotMenu, MIDIInputTicksFollowTheRouting)
{
    DataModel::Objects::CCaptureCustomProperty& routing = PublishSlot("routing");
    CMIDIRoutingTable table;
    // Port 1 is the second name of the port list, In B. This record gives slot 12 its tick at In
    // B, Channel 5.
    ASSERT_TRUE(table.AddConnection({CMIDIRoutingTable::kPortEndpoint, 1, CMIDIRoutingTable::kSlotEndpoint, 12, 5}));
    // Leads from port 0 to slot 7. In A must still show None ticked for this slot, which fails if
    // the menu ignores the destination.
    ASSERT_TRUE(table.AddConnection({CMIDIRoutingTable::kPortEndpoint, 0, CMIDIRoutingTable::kSlotEndpoint, 7, 0}));
    routing.SetValue(table);
    LoadPlugin();
    Make({{"midi_routing_property_id", "routing"}, {"midi_input_ports", "In A;In B"}});
    // The tick on "MIDI Input" itself comes from the connection further down, at In B; In A has
    // none, so its None item is ticked.
    std::string expected = "MIDI Input > [x]\n  None\n  All Inputs\n  ---\n  In A >\n    None [x]\n    All Channels\n    ---\n";
    for (int c = 1; c <= 16; ++c)
        expected += "    Channel " + std::to_string(c) + "\n";
    expected += "  In B > [x]\n    None\n    All Channels\n    ---\n";
    for (int c = 1; c <= 16; ++c)
        expected += "    Channel " + std::to_string(c) + (c == 5 ? " [x]" : "") + "\n";
    const std::string snapshot = Popup();
    EXPECT_NE(snapshot.find(expected + "Audio I/O...\n"), std::string::npos) << snapshot;

    // The ticked channel item removes its record; only the other slot's stays.
    Choose({"MIDI Input", "In B", "Channel 5"});
    // The value is read again after the choice, since the menu changes the property and not the
    // local table. The cast relies on GetMember being asked for this very class.
    const auto* now = static_cast<const CMIDIRoutingTable*>(routing.GetValue().GetMember(CMIDIRoutingTable::ClassId));
    ASSERT_NE(now, nullptr);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(now->GetConnections().size(), 1u);
    EXPECT_EQ(now->GetConnections().front().destinationIndex, 7);
}

TEST_F(SlotMenu, OversamplingTicks)
{
    LoadPlugin();
    // The slot's value is changed by way of a clone that is then set as the new value; the clone
    // stays owned here.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> changed(slot->GetValue().Clone());
    auto* slotValue = static_cast<IAudioPluginPropertyValue*>(changed->GetMember(IAudioPluginPropertyValue::InterfaceId));
    slotValue->SetOversampling(2.0, 1);
    // 0.0 and -1 make offline follow realtime in factor and quality. The item then shows the
    // realtime result: 48000 Hz times 2 gives "Same As Realtime (96000 Hz)".
    slotValue->SetOfflineOversampling(0.0, -1);
    slot->SetValue(*changed);
    Make();
    const std::string snapshot = Popup();
    // The submenu's own tick appears because the factor is no longer None; in the default state it
    // has none.
    EXPECT_NE(snapshot.find("Oversampling (Realtime) > [x]\n  None (48000 Hz)\n  2x (96000 Hz) [x]\n"), std::string::npos)
        << snapshot;
    EXPECT_NE(snapshot.find("Oversampling (Offline) >\n  Same As Realtime (96000 Hz) [x]\n"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("  Same As Reatime (Normal) [x]\n"), std::string::npos) << snapshot;
}

TEST_F(SlotMenu, ParamsMapNamesTheControlsOfMappedParameters)
{
    DataModel::Objects::CCaptureCustomProperty& mapping = PublishSlot("mapping");
    DataModel::Objects::CCaptureParam& control = PublishParam("macro0", 0.0, 0.0, 1.0);
    control.GetInfoRecord().SetName("Macro A");
    // The index in the table is the position of the control. mapping_parameters_ids below names
    // one control, so position 0 has a name to show and position 3 has not.
    CParamsMappingTable table(4);
    // Slot 12, parameter 1, at control 0: the menu shows "P1 (Macro A)".
    table.GetSlot(0).Add(12, 1);
    // Control 3 is beyond the one listed identifier, so the menu falls back to the number: "P2
    // (Assign # 3)".
    table.GetSlot(3).Add(12, 2);
    table.GetSlot(2).Add(5, 0); // another slot's parameter
    mapping.SetValue(table);
    LoadPlugin(3, 0);
    Make({{"param_mapping_property_id", "mapping"}, {"mapping_parameters_ids", "macro0"}});
    const std::string snapshot = Popup();
    EXPECT_NE(snapshot.find("Params Map > [x]\n  Map All Params\n  Learn Mode (Off)\n  Reset All Assignments\n  ---\n"
                            "  P0\n  P1 (Macro A) [x]\n  P2 (Assign # 3) [x]\n"),
              std::string::npos)
        << snapshot;
}

TEST_F(SlotMenu, LongParameterListsArePagedAndCut)
{
    PublishSlot("mapping").SetValue(CParamsMappingTable());
    // One parameter more than the 400 pages of 20 can hold (8000), so the list is cut and the hint
    // has to appear.
    LoadPlugin(8001, 0);
    Make({{"param_mapping_property_id", "mapping"}});
    // The menu is built without popping it up, so its native items can be inspected directly
    // instead of through a very long snapshot.
    CSlotMenu menu;
    action->BuildSlotMenu(menu);
    GUI::Native::CNativeMenu& root = menu.GetMenu().GetNativeMenu();
    GUI::Native::CNativeMenu* params = nullptr;
    for (int i = 0; i < root.GetItemCount(); ++i) {
        if (root.GetItem(i)->title == "Params Map")
            params = root.GetItem(i)->submenu;
    }
    ASSERT_NE(params, nullptr);
    // Four fixed items, 400 pages of 20 and the hint.
    ASSERT_EQ(params->GetItemCount(), 4 + 400 + 1);
    EXPECT_EQ(params->GetItem(4)->title, "P0 ...");
    // Item 403 is the page with index 399 after the four fixed items, and 399 * 20 = 7980. P8000
    // is on no page.
    EXPECT_EQ(params->GetItem(403)->title, "P7980 ...");
    EXPECT_EQ(params->GetItem(403)->submenu->GetItemCount(), 20);
    EXPECT_EQ(params->GetItem(404)->title, "More Params Available... Use learn!");
}

} // namespace
} // namespace Vesk::Audio::PluginHost
