// The slot menu's commands, chosen through the popped-up menu: routing, clipboard, loading and
// relocating plug-in files, the audio I/O rebuild, name, colour and bypass.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IAudioIOEditor.h"
#include "audio/pluginhost/common/IPluginPresetFiles.h"
#include "framework/appengine/widgets/CGUISysStringFineEditDialog.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/gui/native/NativeEvent.h"
#include "platform/audiounit/AudioUnit.h"
#include "tests/audio/pluginhost/common/CFakeEditorControl.h"
#include "tests/audio/pluginhost/common/SlotMenuTestKit.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::Audio::PluginHost {
namespace {

using MIDI::CMIDIRoutingTable;
using TestSupport::CFileSlotValue;
using TestSupport::CTestSlotValue;

// Picks entries of the slot's popup menu by their captions and checks what each does to the slot,
// the published parameters and the clipboard. A test fills the slot, builds the action with Make,
// runs Choose with the path of captions, and can read the menu's text and ticks through Popup.
// Message boxes are recorded and panels answered from a script, so no test waits for a user. Modal
// windows are served by steps posted to the native loop before Choose is called. Slots hold either
// a file value, which counts its loads, or a plug-in put there directly by LoadPlugin.
class SlotMenuCommands : public TestSupport::CSlotMenuFixture {
public:
    SlotMenuCommands() { CFileSlotValue::Register(); }

    // Null when the slot's value does not offer the plug-in value interface, as after "Remove
    // Plug-in".
    const IAudioPluginPropertyValue* SlotValue() const
    {
        return static_cast<const IAudioPluginPropertyValue*>(slot->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    }
    // Null covers both an empty slot and a slot value whose plug-in did not load; a test that must
    // tell them apart asks SlotValue. The pointer is borrowed from the slot's value, so choosing a
    // command that replaces the value can end its life.
    Plugin::IAudioPlugin* SlotPlugin() const
    {
        const IAudioPluginPropertyValue* value = SlotValue();
        return value != nullptr && value->GetPlugin() != nullptr ? value->GetPlugin()->Get() : nullptr;
    }

    TestSupport::CRecordingMessageBoxes boxes;
    // Each file panel takes the next entry of its choices; once they are used up, a panel counts
    // as cancelled.
    TestSupport::CScriptedPanels panels;
};

// Writes each connection as source type and index, destination type and index, then channel, in
// table order. Source 0,1 to destination 1,12 on channel 5 becomes "0,1>1,12 ch5". The property
// must already hold a routing table, since the member is used without a null check.
std::vector<std::string> Records(const DataModel::Objects::CCaptureCustomProperty& routing)
{
    std::vector<std::string> records;
    const auto* table = static_cast<const CMIDIRoutingTable*>(routing.GetValue().GetMember(CMIDIRoutingTable::ClassId));
    for (const CMIDIRoutingTable::MIDIConnection& c : table->GetConnections())
        records.push_back(std::to_string(c.sourceType) + "," + std::to_string(c.sourceIndex) + ">" +
                          std::to_string(c.destinationType) + "," + std::to_string(c.destinationIndex) + " ch" +
                          std::to_string(c.channel));
    return records;
}

TEST_F(SlotMenuCommands, MIDIInputRoutingThroughTheMenu)
{
    DataModel::Objects::CCaptureCustomProperty& routing = PublishSlot("routing");
    routing.SetValue(CMIDIRoutingTable());
    LoadPlugin();
    Make({{"midi_routing_property_id", "routing"}, {"midi_input_ports", "A;B;C"}, {"midi_output_ports", "Out"}});
    // One record appears for each of the three input ports, all with channel 0.
    Choose({"MIDI Input", "All Inputs"});
    EXPECT_EQ(Records(routing), (std::vector<std::string>{"0,0>1,12 ch0", "0,1>1,12 ch0", "0,2>1,12 ch0"}));
    // Port B is already connected, so choosing a channel changes its record in place and leaves A
    // and C alone.
    Choose({"MIDI Input", "B", "Channel 5"});
    EXPECT_EQ(Records(routing), (std::vector<std::string>{"0,0>1,12 ch0", "0,1>1,12 ch5", "0,2>1,12 ch0"}));
    // This output connection is there to show that "None" under the inputs removes only records
    // that lead into the plug-in: "1,12>0,0" must survive it.
    Choose({"MIDI Output", "Out"});
    Choose({"MIDI Input", "None"});
    EXPECT_EQ(Records(routing), (std::vector<std::string>{"1,12>0,0 ch0"}));
    // "None" again changes nothing: the property is not set.
    int sets = 0;
    TestSupport::CFunctionCommand counter([&] { ++sets; });
    // The provider is given the counter by reference, so the counter is taken off again before it
    // goes out of scope.
    routing.GetValueChangedEventProvider().AddListenerRef(counter);
    Choose({"MIDI Input", "None"});
    EXPECT_EQ(sets, 0);
    routing.GetValueChangedEventProvider().RemoveListenerRef(counter);
}

TEST_F(SlotMenuCommands, CopyThenPasteWithMap)
{
    DataModel::Objects::CCaptureCustomProperty& mapping = PublishSlot("mapping");
    PublishParam("m0", 0.0, 0.0, 1.0);
    PublishParam("m1", 0.0, 0.0, 1.0);
    PublishParam("m2", 0.0, 0.0, 1.0);
    // One table slot for each of m0, m1 and m2. The entries with 12 belong to the plug-in under
    // test: Add(12, 1) in slot 0 is listed below as "0:12/1".
    CParamsMappingTable table(3);
    table.GetSlot(0).Add(12, 1);
    table.GetSlot(2).Add(12, 3);
    table.GetSlot(1).Add(4, 0); // another slot's, not copied
    mapping.SetValue(table);
    slot->SetValue(CFileSlotValue("", "", true));
    Make({{"param_mapping_property_id", "mapping"}, {"mapping_parameters_ids", "m0;m1;m2"}});
    customName->SetValue("Lead Verb");
    Choose({"Copy"});

    // Emptying the slot first means that the plug-in, the name and the mappings seen after the
    // paste can only have come from the clipboard.
    Choose({"Remove Plug-in"}); // empties the slot, its name and its mappings
    EXPECT_EQ(SlotValue(), nullptr);
    EXPECT_STREQ(customName->GetValue(), "");
    const int loads = CFileSlotValue::Loads();
    EXPECT_NE(Popup().find("Paste\nPaste with Map\n"), std::string::npos); // both offered now
    Choose({"Paste with Map"});
    ASSERT_NE(SlotPlugin(), nullptr);
    // A single load shows that the pasted value is brought up once and not again when the name or
    // the mappings are applied.
    EXPECT_EQ(CFileSlotValue::Loads(), loads + 1);
    EXPECT_STREQ(customName->GetValue(), "Lead Verb");
    const auto* pasted = static_cast<const CParamsMappingTable*>(mapping.GetValue().GetMember(CParamsMappingTable::ClassId));
    ASSERT_NE(pasted, nullptr);
    std::vector<std::string> entries;
    for (int k = 0; k < pasted->GetSlotCount(); ++k) {
        for (int e = 0; e < pasted->GetSlot(k).GetCount(); ++e)
            entries.push_back(std::to_string(k) + ":" + std::to_string(pasted->GetSlot(k)[e].pluginPropIndex) + "/" +
                              std::to_string(pasted->GetSlot(k)[e].paramIndex));
    }
    // The entry 4/0 is still there once, so neither the removal nor the paste touched it, and the
    // two entries with 12 are back in table slots 0 and 2 with their parameter indexes 1 and 3.
    EXPECT_EQ(entries, (std::vector<std::string>{"0:12/1", "1:4/0", "2:12/3"}));
}

// The clipboard is outside data: what it names loads only when it is a slot value class and
// its plug-in file passes the path rule; the name is read within its bytes.
TEST_F(SlotMenuCommands, PasteCreatesOnlySlotValuesAndLoadsUnderThePathRule)
{
    TestSupport::CTempFolder folder;
    folder.MakeFolder("VST3");
    CPluginPathRule rule;
    rule.SetFolders("VST3", folder.Sub("VST3"));
    // This gate lets through only VST3 files under the temporary folder's VST3 subfolder.
    CPluginPathGate gate(rule, nullptr, nullptr);
    // withGate hands the gate to the action itself, programGate sets it for the whole program. The
    // last case uses the same path as the first but neither gate, so the refusal comes from the
    // missing gate and not from the path.
    struct SCase {
        const char* what;
        std::string path;
        bool withGate;
        bool programGate;
        bool loads;
    } const cases[] = {
        {"inside the folder", folder.Sub("VST3/Verb.vst3"), true, false, true},
        {"outside the folder", folder.Sub("Verb.vst3"), true, false, false},
        {"the program's gate", folder.Sub("VST3/Verb.vst3"), false, true, true},
        {"no gate: the default folders only", folder.Sub("VST3/Verb.vst3"), false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        action->SetPathGate(c.withGate ? &gate : nullptr);
        // Both gates are set or cleared in every round, so no case inherits the gate of the one
        // before.
        SetDocumentPluginGate(c.programGate ? &gate : nullptr);
        Serialization::CObjectClipboard clipboard(&System::GetClipboard());
        (void)System::GetClipboard().Clear();
        // Only the class id and the path matter here; the copy on the clipboard stands for data
        // from elsewhere.
        const CFileSlotValue copied(CLoadAudioPluginAction::kVST3ValueClassId, c.path);
        ASSERT_TRUE(clipboard.Copy(static_cast<const Serialization::ITypeSerializable&>(copied),
                                   IAudioPluginPropertyValue::InterfaceId, nullptr));
        const int loads = CFileSlotValue::Loads();
        Choose({"Paste"});
        // The load counter is checked besides the plug-in: a refused path must not even be tried,
        // which an empty slot alone would not show.
        EXPECT_EQ(CFileSlotValue::Loads(), loads + (c.loads ? 1 : 0));
        EXPECT_EQ(SlotPlugin() != nullptr, c.loads);
        // Empties the slot so that a plug-in pasted in this round cannot pass for one of the next.
        slot->SetValue(DataModel::Objects::CEmptyDynamicPropertyValue());
        action->Disconnect();
        // The program's gate outlives this test, while the gate object is a local, so the pointer
        // is cleared in each round.
        SetDocumentPluginGate(nullptr);
    }

    // A class that is no slot value is never made, even under the slot value's kind.
    Make();
    (void)System::GetClipboard().Clear();
    Serialization::CObjectClipboard clipboard(&System::GetClipboard());
    // The mapping table is filed under the slot value's interface id, so the kind on the clipboard
    // matches and only the check of the class itself can turn it down.
    ASSERT_TRUE(clipboard.Copy(static_cast<const Serialization::ITypeSerializable&>(CParamsMappingTable(2)),
                               IAudioPluginPropertyValue::InterfaceId, nullptr));
    Choose({"Paste"});
    EXPECT_EQ(SlotValue(), nullptr);

    // A name without its zero byte is read within its byte count.
    (void)System::GetClipboard().Clear();
    ASSERT_TRUE(clipboard.Copy(static_cast<const Serialization::ITypeSerializable&>(CFileSlotValue("", "")),
                               IAudioPluginPropertyValue::InterfaceId, nullptr));
    Core::CCharString type;
    // Builds the type string from the action's own constants, so the hand-made name lies where
    // "Paste" looks for it.
    Serialization::CObjectClipboard::BuildClipboardType(CLoadAudioPluginAction::kNameDataType,
                                                        CLoadAudioPluginAction::kNameDataName, type);
    // Only four of the seven characters are handed over. Reading on to the zero byte of the
    // literal would show up as "Keysxyz" instead of "Keys".
    ASSERT_TRUE(System::GetClipboard().SetData("Keysxyz", 4, type.GetString()));
    Choose({"Paste"});
    EXPECT_NE(SlotPlugin(), nullptr);
    EXPECT_STREQ(customName->GetValue(), "Keys");
}

// Counts the files it is asked to load and answers a slot value with a fresh plug-in.
struct CRecordingLoader : DataModel::Objects::IDynamicPropertyValueLoader {
    static constexpr const char* ClassId = "{6E2B8D41-7C3A-4B59-9F10-2A4C6E8B0D13}";
    // Succeeds for whatever path it is given and returns a new value that the loader does not
    // keep, so a path listed in Paths always goes with a plug-in on offer.
    DataModel::Objects::IDynamicPropertyValue* Load(const char* path) override
    {
        Paths().emplace_back(path);
        return new CTestSlotValue(new TestSupport::CFakeAudioPlugin(2, 2));
    }
    // The list is static because the runtime creates the loader from its class id and the test
    // never holds the instance. It therefore carries over between uses, and a test clears it
    // before counting.
    static std::vector<std::string>& Paths()
    {
        static std::vector<std::string> paths;
        return paths;
    }
};

TEST_F(SlotMenuCommands, LoadVST3UsesTheLoaderOfTheExtension)
{
    Runtime::RegisterClass(
        CRecordingLoader::ClassId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId,
        &Runtime::TObjectFactory<CRecordingLoader, DataModel::Objects::IDynamicPropertyValueLoader>::GetInstance());
    DataModel::Objects::CMTSharedMetadata metadata;
    // Files the loader under the name "vst3_file_loader" in the slot's metadata; the command has
    // to find it there by the extension of the chosen file.
    metadata.AddObjectsFactory(DataModel::Objects::TRuntimeObjectFactory<DataModel::Objects::IDynamicPropertyValueLoader,
                                                                         DataModel::Objects::IDynamicPropertyValueLoader>(
        "vst3_file_loader", CRecordingLoader::ClassId));
    slot->GetInfoRecord().AttachFactory(&metadata, false);
    DataModel::Objects::CCaptureParam& red = PublishParam("tint.r", 0.2, 0.0, 1.0);
    // The default of 0.7 differs from the current 0.2, so the check at the end can tell a reset to
    // the default from a colour left as it was.
    red.GetInfoRecord().SetDefault(0.7);
    PublishParam("tint.g", 0.2, 0.0, 1.0);
    PublishParam("tint.b", 0.2, 0.0, 1.0);
    TestSupport::CMenuTestPlugin& old = LoadPlugin();
    // Both the old plug-in and the bypass parameter are switched on, to show that a newly loaded
    // plug-in does not start bypassed.
    old.withParams.SetBypass(true);
    Make({{"plugin_color_id", "tint"}});
    bypass->SetValue(1.0);
    customName->SetValue("Old");
    CRecordingLoader::Paths().clear();

    // Each "Load VST3..." takes one path. The first has no extension and so names no loader; the
    // second is in capitals and must still reach the VST3 loader.
    panels.choices = {"/plugins/Nothing", "/plugins/X.VST3"};
    Choose({"Load VST3..."}); // no extension: nothing
    EXPECT_TRUE(CRecordingLoader::Paths().empty());
    // The refused file leaves the old plug-in itself in the slot, not a reloaded copy.
    EXPECT_EQ(SlotPlugin(), &old);
    EXPECT_EQ(panels.seenTitle, "Open VST3 (64-bit)");
    EXPECT_FALSE(panels.seenPackagesAsFolders);

    Choose({"Load VST3..."});
    EXPECT_EQ(CRecordingLoader::Paths(), std::vector<std::string>{"/plugins/X.VST3"});
    ASSERT_NE(SlotPlugin(), nullptr);
    EXPECT_NE(SlotPlugin(), &old);
    EXPECT_EQ(bypass->GetValue(), 0.0);
    EXPECT_STREQ(customName->GetValue(), "");
    EXPECT_EQ(red.GetValue(), 0.7);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // The metadata is a local of this test while the slot belongs to the fixture, so it is
    // detached before it goes out of scope.
    slot->GetInfoRecord().AttachFactory(nullptr, false);
}

TEST_F(SlotMenuCommands, RelocateAsksAgainUntilAFileHoldsThePlugin)
{
    CFileSlotValue missing(CLoadAudioPluginAction::kVST3ValueClassId, "/gone/Verb.vst3");
    // The one path from which this value will come up with its plug-in; the path it was saved with
    // fails.
    missing.acceptedFile = "/new/Verb.vst3";
    slot->SetValue(missing);
    Make();
    // The first file is refused, which shows one message box and opens the panel again; the second
    // is accepted. That makes two panels and one box.
    panels.choices = {"/other/Chorus.vst3", "/new/Verb.vst3"};
    Choose({"Relocate..."});
    EXPECT_EQ(panels.filePanels, 2);
    EXPECT_EQ(panels.seenTitle, "Locate Verb (64-bit)");
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Error Relocating the Plug-In");
    EXPECT_EQ(boxes.GetBoxes()[0].informativeText,
              "Could not reload \"Verb (64-bit)\" from this file.\n\nPlease select a compatible plug-in.");
    EXPECT_NE(SlotPlugin(), nullptr);

    // Cancelled: nothing changes.
    slot->SetValue(missing);
    Choose({"Relocate..."});
    EXPECT_EQ(SlotPlugin(), nullptr);
}

TEST_F(SlotMenuCommands, MoreInfoTellsWhyTheVSTPluginDidNotLoad)
{
    // A VST value whose plug-in did not load. The box title takes the file's name without its
    // extension, "Verb", and the text gives the full path.
    slot->SetValue(CFileSlotValue(CLoadAudioPluginAction::kVSTValueClassId, "/vst/Verb.so"));
    Make();
    Choose({"More Info"});
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Error Loading Verb");
    EXPECT_EQ(boxes.GetBoxes()[0].informativeText,
              "Could not load the following plug-in:\n/vst/Verb.so\n\nPlease check that your VST plug-in is properly installed "
              "and 64-bit Intel compatible.\n\nYou may also want to verify your VST plug-ins directory in the preferences.");
    EXPECT_EQ(boxes.GetBoxes()[0].style, GUI::kMessageBoxWarning);
}

// Stands in for the audio I/O window: it notes the channel count and title it is opened with and
// always answers as if accepted. With change set it also alters the map, so a test can tell an
// accepted but unchanged map from a changed one.
class CFakeIOEditor : public IAudioIOEditor {
public:
    bool EditIOMap(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor*, int32_t count, const char* text, GUI::IWidget*) override
    {
        channels = count;
        title = text;
        // One input differs from the two that the test sets, so the edited map can be recognised
        // in the rebuilt slot value.
        if (change)
            map.SetInputsCount(1);
        return true;
    }
    bool change = false;
    int32_t channels = 0;
    std::string title;
};

TEST_F(SlotMenuCommands, AudioIORebuildsTheSlotOnlyForAChangedMapWhoseStateCarriesOver)
{
    CFakeIOEditor editor;
    // With 2 inputs and 6 outputs the editor is opened for 6 channels.
    inputs->SetValue(2.0);
    outputs->SetValue(6.0);
    slot->SetValue(CFileSlotValue("", "", true));
    Make();
    action->SetAudioIOEditor(&editor);
    const Plugin::IAudioPlugin* first = SlotPlugin();
    int sets = 0;
    TestSupport::CFunctionCommand counter([&] { ++sets; });
    slot->GetValueChangedEventProvider().AddListenerRef(counter);
    Choose({"Audio I/O..."}); // accepted unchanged
    EXPECT_EQ(editor.channels, 6);
    // Without a custom name the title takes the plug-in's name; once "Hall" is set below, the
    // custom name replaces it.
    EXPECT_EQ(editor.title, "Verb Audio I/O");
    EXPECT_EQ(SlotPlugin(), first);
    // Accepting the window is not enough: an unchanged map must not set the slot, or listeners
    // would see a change that never took place.
    EXPECT_EQ(sets, 0);
    slot->GetValueChangedEventProvider().RemoveListenerRef(counter);

    editor.change = true;
    customName->SetValue("Hall");
    Choose({"Audio I/O..."});
    EXPECT_EQ(editor.title, "Hall Audio I/O");
    ASSERT_NE(SlotPlugin(), nullptr);
    EXPECT_NE(SlotPlugin(), first);
    // The new plug-in comes with the edited map, not with the one the slot had before.
    EXPECT_EQ(SlotValue()->GetIOMap().GetInputsCount(), 1);
    EXPECT_TRUE(boxes.GetBoxes().empty());

    // A value whose state cannot be written keeps its plug-in, and the user is told.
    action->Disconnect();
    // The value made here cannot write its state, so a rebuild would lose the plug-in's settings.
    // The command must then leave this very object in the slot.
    TestSupport::CMenuTestPlugin& kept = LoadPlugin();
    Make();
    action->SetAudioIOEditor(&editor);
    Choose({"Audio I/O..."});
    EXPECT_EQ(SlotPlugin(), &kept);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Audio I/O Not Changed");
}

TEST_F(SlotMenuCommands, RenameAndSelectColorTakeTheScriptedAnswers)
{
    // Red lies above 1 on purpose: 1.2 is cut to the full 255, not scaled by the parameter's range
    // of 0 to 2, which would give 153.
    PublishParam("tint.r", 1.2, 0.0, 2.0);
    PublishParam("tint.g", 0.0, 0.0, 1.0);
    // Half of 255 is 127.5, which reaches the panel rounded up as 128.
    DataModel::Objects::CCaptureParam& blue = PublishParam("tint.b", 0.5, 0.0, 1.0);
    LoadPlugin();
    Make({{"plugin_color_id", "tint"}});

    // The rename window is modal: a step posted to its loop types the name and Return.
    std::function<void()> type = [&] {
        auto* dialog = action->GetRenameWindow();
        if (dialog == nullptr || !dialog->IsCreated()) {
            GUI::Native::CNativeLoop::Main().Post(type);
            return;
        }
        auto& native = *static_cast<GUI::Native::CNativeWindow*>(dialog->GetNativeHandle());
        for (const uint32_t key : {uint32_t('P'), uint32_t('a'), uint32_t('d'), uint32_t(0xff0d)}) {
            // Each key is sent as a press and then a release, so the three letters and Return make
            // eight events.
            for (const bool press : {true, false}) {
                GUI::Native::NativeEvent event;
                GUI::Native::TranslateKey(event, key, key == 'P' ? 1u : 0u, press);
                (void)native.SendEvent(event);
            }
        }
    };
    // Posted before the menu is used, because Choose does not come back until the rename window
    // has closed.
    GUI::Native::CNativeLoop::Main().Post(type);
    Choose({"Rename..."});
    EXPECT_STREQ(customName->GetValue(), "Pad");

    std::vector<int> start;
    // Runs while the colour panel is open: it notes the colour the panel started with, picks
    // another and closes the panel.
    panels.onColor = [&](GUI::Dialogs::CColorPanel& panel) {
        const Core::CColor seen = panel.GetColor();
        start = {seen.r, seen.g, seen.b};
        panel.SetColor(Core::CColor(0, 255, 51));
        // The chosen blue of 51 is 51 / 255 = 0.2, and the parameter has it before the panel
        // closes.
        EXPECT_NEAR(blue.GetValue(), 0.2, 1e-9); // visible at once
        panel.Close();
    };
    Choose({"Select Color..."});
    EXPECT_EQ(start, (std::vector<int>{255, 0, 128}));
    EXPECT_NEAR(blue.GetValue(), 0.2, 1e-9);
}

TEST_F(SlotMenuCommands, BypassTogglesTheProcessorAndItsParameter)
{
    TestSupport::CMenuTestPlugin& plugin = LoadPlugin();
    Make();
    // The same entry switches both ways, and each time the processor and the published parameter
    // have to agree. The tick in the menu follows them.
    Choose({"Bypass"});
    EXPECT_TRUE(plugin.withParams.IsBypassed());
    EXPECT_EQ(bypass->GetValue(), 1.0);
    EXPECT_NE(Popup().find("Bypass [x]\n"), std::string::npos);
    Choose({"Bypass"});
    EXPECT_FALSE(plugin.withParams.IsBypassed());
    EXPECT_EQ(bypass->GetValue(), 0.0);
}

TEST_F(SlotMenuCommands, LoadDialogsStartInTheFormatsFolders)
{
    TestSupport::CTempFolder home;
    // The default folders lie under the home folder, so HOME points to a temporary one for the
    // length of the test, and the expected paths do not depend on the machine.
    TestSupport::CScopedEnvironment environment("HOME", home.GetPath().c_str());
    // The first usable entry of the list is taken: the empty one before the semicolon is skipped,
    // "/opt/vst/../vst2" is shortened to "/opt/vst2", and "/more" is not reached.
    DataModel::Objects::CCaptureString& vstPath = PublishString("vst paths", ";/opt/vst/../vst2;/more");
    const struct {
        const char* item;
        bool withVSTPath;
        std::string title;
        std::string folder;
    } cases[] = {
        {"Load VST...", false, "Open VST (64-bit)", home.Sub(".vst")},
        {"Load VST...", true, "Open VST (64-bit)", "/opt/vst2"},
        {"Load VST3...", false, "Open VST3 (64-bit)", home.Sub(".vst3")},
        {"Load AU...", false, "Open Audio Unit (64-bit)", LUMBRA_AU_COMPONENTS},
    };
    // "Load AU..." shows while the registry has an Audio Unit.
    const std::string registry = Platform::AU::AudioComponentGetRegistryFolder();
    Platform::AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.withVSTPath ? " with VST paths" : ""));
        Make({{"vst_path_string_id", c.withVSTPath ? "vst paths" : ""}});
        // No choices are scripted, so the panel closes without a file but has already recorded its
        // title and start folder.
        Choose({c.item}); // cancelled
        EXPECT_EQ(panels.seenTitle, c.title);
        EXPECT_EQ(panels.seenFolder, c.folder);
        action->Disconnect();
    }
    // The registry folder is shared by the process, so the value saved above is put back for the
    // tests that follow.
    Platform::AU::AudioComponentSetRegistryFolder(registry.c_str());
    (void)vstPath;
}

TEST_F(SlotMenuCommands, ProcessingOptionsChangeOneSettingInOneCapture)
{
    LoadPlugin();
    DataModel::Objects::CCaptureParam& tracking = PublishParam("undo tracking", 1.0, 0.0, 1.0);
    Make({{"track_plugin_undo_param_id", "undo tracking"}});
    int sets = 0;
    TestSupport::CFunctionCommand counter([&] { ++sets; });
    slot->GetValueChangedEventProvider().AddListenerRef(counter);
    // Quality and ratio are chosen separately, for realtime and then offline. Each choice must
    // keep the settings made before it, or the final check of all four would fail.
    Choose({"Oversampling (Realtime)", "Best Quality"});
    // The rate in the caption is the ratio times 48000: 4 x 48000 = 192000, and 2 x 48000 = 96000
    // in the offline menu.
    Choose({"Oversampling (Realtime)", "4x (192000 Hz)"});
    Choose({"Oversampling (Offline)", "Fast Oversampling"});
    Choose({"Oversampling (Offline)", "2x (96000 Hz)"});
    // Four choices give four value changes, so each command sets the slot once, even though it
    // carries the other settings along.
    EXPECT_EQ(sets, 4);
    EXPECT_EQ(SlotValue()->GetOversamplingRatio(), 4.0);
    EXPECT_EQ(SlotValue()->GetOversamplingQuality(), 2);
    EXPECT_EQ(SlotValue()->GetOfflineOversamplingRatio(), 2.0);
    EXPECT_EQ(SlotValue()->GetOfflineOversamplingQuality(), 0);

    const auto* options = static_cast<const Plugin::IAudioProcessingOptions*>(
        slot->GetValue().GetMember(Plugin::IAudioProcessingOptions::InterfaceId));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->IsInfiniteTail());
    Choose({"Suspend On Silence"});
    // The interface is fetched again because the command sets a new value in the slot, and a
    // pointer taken from the old value must not be used after that.
    options = static_cast<const Plugin::IAudioProcessingOptions*>(
        slot->GetValue().GetMember(Plugin::IAudioProcessingOptions::InterfaceId));
    EXPECT_TRUE(options->IsInfiniteTail());
    // The entry is the inverse of the option: with an infinite tail the plug-in is not suspended,
    // so the caption ends without a tick.
    EXPECT_NE(Popup().find("Suspend On Silence\n"), std::string::npos);
    slot->GetValueChangedEventProvider().RemoveListenerRef(counter);

    // Tracking starts at 1, so a single choice turns it off in both the action and its parameter.
    Choose({"Track Undo"});
    EXPECT_FALSE(action->IsUndoTrackingOn());
    EXPECT_EQ(tracking.GetValue(), 0.0);
    EXPECT_NE(Popup().find("Track Undo\n"), std::string::npos); // unticked
}

TEST_F(SlotMenuCommands, AFileOfTheSelectMenuGoesIntoTheSlotAsANewPlugin)
{
    TestSupport::CTempFolder folder;
    // The file only has to match the type filter to be listed, where it appears without its
    // extension. Its content is no state, so the load that follows must report it.
    folder.WriteFile("Warm Hall.xml", "<not a state/>");
    PublishParam("target", 0.0);
    TestSupport::CMenuTestPlugin& plugin = LoadPlugin();
    Make({{"load_save_object_id", "target"}, {"load_save_directories", folder.GetPath()}, {"load_save_file_types", "*.xml"}});
    // The parameter and the processor are both bypassed beforehand, so the 0 checked after the
    // choice comes from the command.
    bypass->SetValue(1.0);
    plugin.withParams.SetBypass(true);
    const std::string snapshot = Popup();
    EXPECT_NE(snapshot.find("---\nSelect >\n  Warm Hall\nLoad VST...\n"), std::string::npos) << snapshot;
    Choose({"Select", "Warm Hall"});
    EXPECT_EQ(bypass->GetValue(), 0.0);     // the slot is alive: the new plug-in starts unbypassed
    EXPECT_FALSE(boxes.GetBoxes().empty()); // this file holds no state: the load action says so
}

// Records the preset files it is asked to read and write.
class CRecordingPresetFiles : public IPluginPresetFiles {
public:
    // The first pattern also supplies the extension for saving: the scripted "/presets/Warm" is
    // written as "Warm.fxp".
    const char* GetFileTypes() const override { return "*.fxp;*.fxb"; }
    std::string GetDefaultFolder() const override { return "/presets"; }
    // Reports success without touching the disk, so the scripted paths need not exist; SaveFile
    // does the same.
    bool LoadFile(const char* path) override
    {
        calls.push_back(std::string("load ") + path);
        return true;
    }
    bool SaveFile(const char* path) override
    {
        calls.push_back(std::string("save ") + path);
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(SlotMenuCommands, PresetFilesOfThePlugin)
{
    TestSupport::CMenuTestPlugin& plugin = LoadPlugin(0, 2);
    auto* files = new CRecordingPresetFiles;
    // The plug-in takes ownership, and the raw pointer stays usable for reading the calls as long
    // as the plug-in remains in the slot.
    plugin.presetFiles.reset(files);
    Make();
    EXPECT_NE(Popup().find("Presets >\n  Load Preset...\n  Save Preset As...\n  ---\n  Preset 0\n  Preset 1\n"),
              std::string::npos);
    panels.choices = {"/presets/Warm"};
    Choose({"Presets", "Save Preset As..."});
    EXPECT_EQ(panels.seenTitle, "Save Preset File");
    EXPECT_EQ(panels.seenFolder, "/presets");
    EXPECT_TRUE(panels.seenSave);
    // This path already has an extension, so it reaches the plug-in unchanged, unlike the saved
    // one.
    panels.choices = {"/presets/Bright.fxb"};
    Choose({"Presets", "Load Preset..."});
    EXPECT_EQ(panels.seenTitle, "Open Preset File");
    EXPECT_TRUE(panels.seenPackagesAsFolders);
    EXPECT_EQ(files->calls, (std::vector<std::string>{"save /presets/Warm.fxp", "load /presets/Bright.fxb"}));
}

TEST_F(SlotMenuCommands, CenterEditorOpensCentresAndRaisesTheEditor)
{
    DataModel::Objects::CCaptureParam& shown = PublishParam("shown", 0.0, 0.0, 1.0);
    DataModel::Objects::CCaptureParam& onTop = PublishParam("on top", 0.0, 0.0, 1.0);
    LoadPlugin();
    Make({{"plugin_show_editor_param_id", "shown"}, {"always_on_top_param_id", "on top"}});
    std::vector<std::string> calls;
    // The action owns the fake editor, which writes to the local list by reference, so the list is
    // declared before the fake is made.
    action->SetEditorControl(std::make_unique<TestSupport::CFakeEditorControl>(calls));
    Choose({"Center Editor"});
    // The editor is closed at first, so it must be opened before it can be centred; the order of
    // the two calls is part of the check.
    EXPECT_EQ(calls, (std::vector<std::string>{"open Fake Plug-in", "centre front"}));
    EXPECT_EQ(shown.GetValue(), 1.0);
    EXPECT_NE(Popup().find("Hide Editor\n"), std::string::npos);
    calls.clear();
    // The parameter is changed after the editor was opened, which shows that it is read when the
    // command runs and not when the window is made.
    onTop.SetValue(1.0);
    Choose({"Center Editor"}); // open already: only placed
    EXPECT_EQ(calls, (std::vector<std::string>{"centre on top"}));
    action->Disconnect(); // while the window's record still exists
}

// Without a stand-in the plug-in audio I/O window runs, owned by the skin widget's window; Return
// presses its "Ok".
TEST_F(SlotMenuCommands, TheAudioIOWindowRunsOverTheSkinWidgetAndAnUnchangedMapLeavesTheSlot)
{
    slot->SetValue(CFileSlotValue("", "", true));
    Make();
    const Plugin::IAudioPlugin* first = SlotPlugin();
    int tries = 0;
    bool pressed = false;
    // Looks for a window owned by the skin widget's window and sends Return to the newest one.
    // Until there is one, it posts itself back to the loop.
    std::function<void()> press = [&] {
        const std::vector<GUI::Native::CNativeWindow*>& owned = window.Window().GetOwnedWindows();
        if (owned.empty()) {
            // The limit keeps the step from posting itself for ever when no window opens; pressed
            // then stays false, which the test checks.
            if (++tries < 1000)
                GUI::Native::CNativeLoop::Main().Post(press);
            return;
        }
        for (const bool down : {true, false}) {
            GUI::Native::NativeEvent event;
            GUI::Native::TranslateKey(event, 0xff0d, 0, down);
            (void)owned.back()->SendEvent(event);
        }
        pressed = true;
    };
    // The window is modal, so the step has to be waiting in the loop before Choose opens it.
    GUI::Native::CNativeLoop::Main().Post(press);
    int sets = 0;
    TestSupport::CFunctionCommand counter([&] { ++sets; });
    slot->GetValueChangedEventProvider().AddListenerRef(counter);
    Choose({"Audio I/O..."});
    slot->GetValueChangedEventProvider().RemoveListenerRef(counter);
    // Without this check the test could pass with no window shown at all, since the slot would be
    // unchanged in that case too.
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(window.Window().GetOwnedWindows().empty()); // closed
    EXPECT_EQ(SlotPlugin(), first);
    EXPECT_EQ(sets, 0);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
