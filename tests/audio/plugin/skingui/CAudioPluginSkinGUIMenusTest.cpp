// The editor's menus on the offscreen back end, popped up over the open editor and answered by a
// scripted choice: the presets section and its numbering, program change, the skin menu, the
// links and the preset settings dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/EditorLinks.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/core/TValue.h"
#include "framework/core/system/CClipboard.h"
#include "framework/core/system/ExternalPrograms.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/gui/CScriptedPopupChoice.h"
#include "tests/support/plugin/CFakeDataPaths.h"
#include "tests/support/plugin/CFakeEditorWindows.h"
#include "tests/support/plugin/CFakePresetTree.h"

using namespace Vesk;
using Audio::Plugin::CAudioPluginSkinGUI;
using Audio::Plugin::IPreset;
using namespace std::chrono_literals;
using TestSupport::CFakePreset;
using TestSupport::CTreePresets;

namespace {

// All skin files the fixture writes hold this one text, so a test tells skins apart by path
// through GetLoadedSkinFile and not by what they contain. It has no PARAM_LINK, hence it refers to
// nothing of the editor.
constexpr const char* kSkin = R"(<SKIN><MODEL><PARAM id="gain" max="1"/></MODEL></SKIN>)";

// A state with no content whose reads and writes report success. WithPresets connects it, so the
// menus have a state behind them without a test having to care what is in it.
class CEmptyState : public Serialization::ISerializable {
public:
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Notes what it is asked to open or reveal, in call order, and reports success without starting a
// program. The tests compare the two lists to see which of the two calls the editor made and with
// what.
class CRecordingOpener : public AppEngine::GUIActions::IDesktopOpener {
public:
    bool Open(const char* target, const char* application) override
    {
        // A null target is noted as an empty string, because building a std::string from null is
        // undefined. The "|app" ending marks a call that named an application, so an equality
        // check against a bare path also proves that none was passed.
        opened.emplace_back(std::string(target != nullptr ? target : "") + (application != nullptr ? "|app" : ""));
        return true;
    }
    bool Reveal(const char* path) override
    {
        revealed.emplace_back(path != nullptr ? path : "");
        return true;
    }
    std::vector<std::string> opened;
    std::vector<std::string> revealed;
};

// The MIDI program change sub-menu as it shows with the channel checked (-1 to 16).
std::string ChannelLines(int channel)
{
    std::string lines;
    for (int value = -1; value <= 16; ++value) {
        const std::string label = value == -1 ? "Disabled" : value == 0 ? "All Channels" : "Channel " + std::to_string(value);
        lines += "  " + label + (value == channel ? " [x]" : "") + "\n";
    }
    return lines;
}

// The file items of the presets section with no current preset and an empty clipboard.
constexpr const char* kFileItems = "Load...\nRevert [off]\nSave [off]\nSave As...\n---\nCopy\nPaste [off]\n---\n"
                                   "Save As User Default\nClear User Default\n";

// An offscreen window, a data folder with skins, global settings and the editor open in it.
class EditorMenus : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever this list says. m_content has to
    // stay declared before m_window and m_window before m_popup, since each is handed to the next
    // here.
    EditorMenus() : m_window(&m_content), m_popup(m_window)
    {
        m_content.SetFrame({0, 0, 320, 240});
        m_folder.WriteFile("Skins/default.xml", kSkin);
        m_folder.WriteFile("Skins/other.xml", kSkin);
        // The user skins folder starts empty; the test that needs user skins writes them before it
        // opens the editor.
        m_folder.MakeFolder("User/Skins");
        // Links to files are judged against this root: OpenManual opens a manual below it and
        // refuses one in another folder.
        m_paths.dataFolder = m_folder.GetPath();
        m_paths.skins = m_folder.Sub("Skins");
        m_paths.userSkins = m_folder.Sub("User/Skins");
        m_paths.defaultSkin = m_folder.Sub("Skins/default.xml");
        m_paths.presets = m_folder.Sub("Presets");
        m_paths.userPresets = m_folder.Sub("User/Presets");
        // The file does not exist at the start, so a test can tell whether the settings were saved
        // by asking if the path exists.
        m_paths.settingsFile = m_folder.Sub("Prefs/global.pref");
        m_paths.identifier = "Tarnwick_Test";
        // Made only now because it takes m_paths, whose fields have to be filled first.
        m_settings = std::make_unique<Audio::Plugin::CAudioPluginDefaultSettings>(m_paths);
        // The connections hold plain pointers to members of the fixture. A test may change what
        // they point to, such as m_paths.manual, after connecting, and the editor's later calls go
        // by the new value.
        m_connections.paths = &m_paths;
        m_connections.globalSettings = m_settings.get();
        m_editor.SetDesktopOpener(&m_opener);
        m_editor.SetEditorWindows(&m_windows);
        (void)System::GetClipboard().Clear();
    }
    // Disconnects while the connected members are still alive. It runs after the test body, too
    // late for locals of a test, so a test that connects a local object calls
    // SetConnections(nullptr) itself before it ends.
    ~EditorMenus() override { m_editor.SetConnections(nullptr); }

    // Fill m_connections before calling this. Some tests call it a second time to hand over
    // connections they have changed since. A failed ASSERT here leaves this helper only, and the
    // test body carries on after the call.
    void ConnectAndOpen()
    {
        m_editor.SetConnections(&m_connections);
        ASSERT_TRUE(m_editor.Open(&m_content));
    }
    // Fills in the connections without handing them over, so it has to come before ConnectAndOpen.
    // The channel is -1 for disabled, 0 for all channels, or 1 to 16.
    void WithPresets(int channel)
    {
        m_channel.SetValue(channel);
        m_connections.presets = &m_presets;
        m_connections.programChangeChannel = &m_channel;
        m_connections.state = &m_state;
    }
    // Pops the presets menu up and answers it; the snapshot it showed.
    std::string PresetsMenu(std::vector<int> choice = {})
    {
        // The answer is armed before the menu opens, because the menu has been shown and answered
        // by the time OpenPresetsMenu returns. The choice holds one zero-based index per menu
        // level and separators count; {3, 0} is the first item inside the fourth entry. An empty
        // choice picks nothing.
        m_popup.Arm(std::move(choice));
        m_editor.OpenPresetsMenu();
        // Snapshots pile up over a test, so the last one belongs to this call. It shows the menu
        // before the choice took effect.
        return m_popup.snapshots.back();
    }
    std::string MainMenu(std::vector<int> choice = {})
    {
        m_popup.Arm(std::move(choice));
        m_editor.OpenMenu();
        return m_popup.snapshots.back();
    }
    std::string Skin(const char* name) const { return m_folder.Sub(std::string("Skins/") + name); }

    TestSupport::CTempFolder m_folder;
    TestSupport::CFakeDataPaths m_paths;
    std::unique_ptr<Audio::Plugin::CAudioPluginDefaultSettings> m_settings;
    Audio::Plugin::CGUIConnections m_connections;
    CTreePresets m_presets;
    // Connected by address, so SetValue on it shows in the next menu without connecting again.
    Core::TValue<int> m_channel;
    CEmptyState m_state;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    TestSupport::CScriptedPopupChoice m_popup;
    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CScriptedPanels m_panels;
    CRecordingOpener m_opener;
    TestSupport::CFakeEditorWindows m_windows;
    // Declared last and therefore destroyed first, while the window, the settings and the openers
    // it was given still exist.
    CAudioPluginSkinGUI m_editor;
};

// Presets ---------------------------------------------------------------------------------------

TEST_F(EditorMenus, NoPresetsGiveADisabledNoneAndStillTheProgramChangeAndFileItems)
{
    WithPresets(-1);
    ConnectAndOpen();
    EXPECT_EQ(PresetsMenu(), "(None) [off]\n---\nMIDI Program Change >\n" + ChannelLines(-1) + "---\n" + kFileItems);
    // The open and the one menu together ask for exactly one rescan of the presets.
    EXPECT_EQ(m_presets.rescans, 1);
}

TEST_F(EditorMenus, FactoryPresetsAreBankZeroAndEachUserFolderABankOfItsOwn)
{
    // The names are added out of alphabetical order, so the expected menu also shows that presets
    // keep the order of the list.
    for (const char* name : {"Warm", "Dry"})
        (void)m_presets.factory.Add(name, m_presets.factoryTree);
    // Bank 0 is the factory list. The user's sub-folders take the next numbers, with Drums 1, Keys
    // 2 and Empty 3, since a folder without presets still uses one up. Presets lying loose in the
    // user root come last, as bank 4.
    auto& drums = m_presets.userTree.AddSubFolder("Drums");
    (void)m_presets.user.Add("Kick", drums);
    (void)m_presets.user.Add("Snare", drums);
    auto& keys = m_presets.userTree.AddSubFolder("Keys");
    // Kick is 0, Snare 1 and Organ 2 in the user list. The current index counts the two factory
    // presets first, so Organ is 2 + 2 = 4. The reference is kept to read how often the preset was
    // loaded.
    CFakePreset& organ = m_presets.user.Add("Organ", keys);
    (void)m_presets.user.Add("Loose", m_presets.userTree);
    (void)m_presets.userTree.AddSubFolder("Empty");
    // The current preset is the user list's third.
    m_presets.current = 2 + 2;
    WithPresets(1);
    ConnectAndOpen();

    // The top level holds Warm at 0, Dry at 1, Drums at 2 and Keys at 3, so {3, 0} picks Organ.
    // The check mark shows on the current preset and also on the folder that holds it.
    EXPECT_EQ(PresetsMenu({3, 0}), "000/000 - Warm\n000/001 - Dry\n"
                                   "001 - Drums >\n  001/000 - Kick\n  001/001 - Snare\n"
                                   "002 - Keys > [x]\n  002/000 - Organ [x]\n"
                                   "003 - Empty >\n  (None) [off]\n"
                                   "004/000 - Loose\n---\nMIDI Program Change >\n" +
                                       ChannelLines(1) + "---\n" + kFileItems);
    EXPECT_EQ(organ.loads, 1);
    // Loading through the menu sets a new starting point, so the preset does not count as changed.
    EXPECT_FALSE(m_editor.IsChangedSincePresetLoaded());
}

TEST_F(EditorMenus, TheHundredAndTwentyNinthPresetOfABankIsUnnumbered)
{
    // A MIDI program number runs from 0 to 127. Of P0 to P129, P127 is the last that gets one, and
    // P128 and P129 stay in the menu without a prefix.
    for (int i = 0; i < 130; ++i)
        (void)m_presets.factory.Add("P" + std::to_string(i), m_presets.factoryTree);
    WithPresets(0);
    ConnectAndOpen();
    const std::string menu = PresetsMenu();
    // The newline in front and the separator at the end pin whole lines, so a prefix before P128
    // or an item after P129 would make the search fail.
    EXPECT_NE(menu.find("\n000/127 - P127\nP128\nP129\n---\n"), std::string::npos) << menu;
}

TEST_F(EditorMenus, FactoryModeZeroPutsTheFactoryTreeInOneSubMenu)
{
    (void)m_presets.factory.Add("Warm", m_presets.factoryTree);
    // Mode 0 folds the factory presets into one entry; they keep bank 0 in their labels. In the
    // other tests, which leave the option alone, they stand at the top level.
    m_connections.options.factoryPresetsMode = 0;
    WithPresets(2);
    ConnectAndOpen();
    // Calling rfind with position 0 looks at the start of the text alone, so this is a test for a
    // prefix and leaves the rest of the menu unchecked.
    EXPECT_EQ(PresetsMenu().rfind("000 - Factory >\n  000/000 - Warm\n---\n", 0), 0u);
}

TEST_F(EditorMenus, WithProgramChangeDisabledLabelsAreUnnumberedAndTheSendItemsUncheckedAndDisabled)
{
    (void)m_presets.factory.Add("Warm", m_presets.factoryTree);
    Audio::Plugin::CMIDIController controller(0, 0);
    // Both outputs are switched on, so the missing check marks in the first menu come from the
    // disabled channel and not from the controller.
    controller.SetBankSelectOutputEnabled(true);
    controller.SetProgramChangeOutputEnabled(true);
    m_connections.midiController = &controller;
    WithPresets(-1);
    ConnectAndOpen();
    const std::string menu = PresetsMenu();
    EXPECT_EQ(menu.rfind("Warm\n---\nMIDI Program Change >\n" + ChannelLines(-1) +
                             "  ---\n  Send Bank Select Events [off]\n  Send Program Change Events [off]\n"
                             "Next/Previous Navigation >\n"
                             "  Next Preset MIDI Settings...\n  Previous Preset MIDI Settings...\n"
                             "  Next Bank MIDI Settings...\n  Previous Bank MIDI Settings...\n---\n",
                         0),
              0u)
        << menu;
    // With program change on, the send items follow the controller.
    m_channel.SetValue(3);
    // The menu is built anew at each popup, so the changed channel is enough to bring the send
    // items back with their check marks.
    EXPECT_NE(PresetsMenu().find("  Send Bank Select Events [x]\n  Send Program Change Events [x]\n"), std::string::npos);
    m_editor.SetConnections(nullptr);
}

// The last MIDI message the editor shows (MIDI learn, the settings windows) follows the skin's
// timers, which stop while the window is not on screen, instead of ticking on the window's own
// run loop: a message received meanwhile arrives once the timers run again.
TEST_F(EditorMenus, TheLastMIDIMessageTicksWithTheSkinsTimers)
{
    Audio::Plugin::CMIDIController controller(0, 0);
    m_connections.midiController = &controller;
    ConnectAndOpen();
    Audio::Plugin::CConstMIDICCMessageTimerProxy* messages = nullptr;
    // The handler keeps the message source from the request and returns false, which is a cancel.
    // The test goes on using that pointer after the dialog has closed, so the source has to
    // outlive the dialog.
    m_windows.onDialog = [&](Audio::Plugin::SSettingsDialogRequest& request) {
        messages = request.messages;
        return false;
    };
    // The action runs the dialog before it returns, which is why the pointer can be checked on the
    // next line.
    m_editor.FindAction("Global Settings...")->Execute();
    ASSERT_NE(messages, nullptr);
    int received = 0;
    TestSupport::CFunctionCommand onReceived([&] { ++received; });
    messages->GetReceivedEventProvider()->AddListenerRef(onReceived);
    System::CTimerSerializer& timers = m_editor.GetSkinWidget().GetTimerSerializer();
    // Stopped before the message is sent, so the message falls into the time without ticks.
    timers.SetEnabled(false);
    // Status 0xB0 is a control change on the first MIDI channel; here controller 7 goes to 100.
    controller.GetLastMessage().ReceiveEvent(Audio::Plugin::PluginTest::MakeEvent(0xB0, 7, 100));
    // The first wait is meant to run its full 200 ms, giving a timer on the window's own loop time
    // to fire. In the second wait the ten seconds are only an upper limit, since RunUntil ends as
    // soon as the message has arrived.
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return received > 0; }, std::chrono::milliseconds(200));
    EXPECT_EQ(received, 0) << "no tick while the skin's timers stand still";
    timers.SetEnabled(true);
    EXPECT_TRUE(loop.RunUntil([&] { return received > 0; }, std::chrono::seconds(10)));
    // The provider holds a reference to the local command, so the command has to be taken out
    // before it goes out of scope.
    messages->GetReceivedEventProvider()->RemoveListenerRef(onReceived);
    m_editor.SetConnections(nullptr);
}

TEST_F(EditorMenus, NavigationTogglesTheCycleAndOpensTheTriggerWindowsCentred)
{
    Audio::Plugin::CMIDIController controller(0, 0);
    // One trigger of the four is enabled, so exactly one of the four settings items shows a check
    // mark.
    controller.GetNextBankTrigger().SetMIDIEnabled(true);
    Core::TValue<bool> cycle;
    cycle.SetValue(true);
    m_connections.midiController = &controller;
    m_connections.cycleInBank = &cycle;
    m_connections.presets = &m_presets;
    ConnectAndOpen();
    // "(None)", a separator, then the navigation sub-menu (no program change connection).
    EXPECT_EQ(PresetsMenu({2, 0}), "(None) [off]\n---\nNext/Previous Navigation >\n"
                                   "  Next/Prev Preset Cycle In Current Bank [x]\n  ---\n"
                                   "  Next Preset MIDI Settings...\n  Previous Preset MIDI Settings...\n"
                                   "  Next Bank MIDI Settings... [x]\n  Previous Bank MIDI Settings...\n---\n");
    EXPECT_FALSE(cycle.GetValue());
    (void)PresetsMenu({2, 4});
    // The choice {2, 4} is Next Bank: the cycle item is 0, the separator 1, Next Preset 2 and
    // Previous Preset 3.
    ASSERT_EQ(m_windows.windows.size(), 1u);
    EXPECT_EQ(m_windows.windows[0]->name, "Next Bank");
    // The addresses are compared, so the window has to edit the controller's own trigger and not a
    // copy.
    EXPECT_EQ(m_windows.windows[0]->setting, &controller.GetNextBankTrigger());
    EXPECT_TRUE(m_windows.windows[0]->lastCentred);
    m_editor.SetConnections(nullptr);
}

TEST_F(EditorMenus, ChannelFiveSavesTheGlobalSettingsInTheApplicationOnly)
{
    struct SCase {
        const char* format;
        bool saved;
    };
    // Both formats run in one fixture, so each round has to undo what it stored before the next
    // begins.
    for (const SCase& c : {SCase{"App", true}, SCase{"VST3", false}}) {
        SCOPED_TRACE(c.format);
        m_connections.SetFormatName(c.format);
        WithPresets(-1);
        ConnectAndOpen();
        // The program change sub-menu follows "(None)" and a separator; channel 5 is its seventh item.
        (void)PresetsMenu({2, 6});
        // The connected channel changes in both formats. What differs is whether the choice also
        // reaches the global settings and their file.
        EXPECT_EQ(m_channel.GetValue(), 5);
        EXPECT_EQ(m_settings->GetProgramChangeChannel() == 5, c.saved);
        EXPECT_EQ(System::PathExists(m_paths.settingsFile.c_str()), c.saved);
        m_editor.SetConnections(nullptr);
        // Without this and the removal of the file, the second round would find channel 5 and the
        // saved file of the first and report a save that did not happen.
        m_settings->SetProgramChangeChannel(-1);
        (void)System::DeleteFile(m_paths.settingsFile.c_str());
    }
}

TEST_F(EditorMenus, RevealOpensTheCurrentPresetsFolder)
{
    m_folder.WriteFile("User/Presets/Mine.preset", "x");
    m_presets.currentPath = m_folder.Sub("User/Presets/Mine.preset");
    WithPresets(-1);
    ConnectAndOpen();
    // Entry 4 is Reveal In Finder: "(None)" is 0, a separator 1, the program change sub-menu 2 and
    // another separator 3.
    const std::string menu = PresetsMenu({4});
    EXPECT_NE(menu.find("---\nReveal In Finder\nLoad...\n"), std::string::npos) << menu;
    // The preset's folder is opened, not the file revealed, and the missing "|app" shows that no
    // application was named.
    EXPECT_EQ(m_opener.opened, std::vector<std::string>{m_folder.Sub("User/Presets")});
    EXPECT_TRUE(m_opener.revealed.empty());
}

// The desktop's opener as this test's PATH gives it: an "xdg-open" that notes what it was asked to
// open and ends with the status, or none at all.
struct SOpenerCase {
    const char* name;
    bool installed;
    // The exit status of the script that plays xdg-open. It means nothing in a row where no opener
    // is installed.
    int status;
    const char* reason; // the message's reason, empty when the opener opened
};

// The reasons are patterns; Reason puts the thing that could not be opened in the place of %s, so
// one row serves both commands.
const SOpenerCase kOpenerCases[] = {
    {"an opener that opens", true, 0, ""},
    {"no opener", false, 0, "this desktop has no program that opens %s (xdg-open, of the package xdg-utils, is not installed)."},
    {"an opener that fails", true, 4, "the desktop's opener (xdg-open) could not open %s."},
};

// The place of the item among the top level of a menu's snapshot; -1 when it is not there.
int TopLevelIndex(const std::string& snapshot, const std::string& title)
{
    // Counts entries the way a scripted choice does: separators have a place and indented sub-menu
    // lines do not. In "---\nPreset Settings...\nGlobal Settings...\n---\nAbout\n", About is at 4.
    int index = 0;
    size_t start = 0;
    while (start < snapshot.size()) {
        const size_t end = snapshot.find('\n', start);
        // On a last line without a newline, end is npos and the length is far too large; substr
        // cuts it to what is left.
        const std::string line = snapshot.substr(start, end - start);
        // The whole line has to match, so an entry with a suffix such as " [off]" or " >" is found
        // only if the title includes it.
        if (line == title)
            return index;
        if (line.rfind("  ", 0) != 0)
            ++index;
        start = end == std::string::npos ? snapshot.size() : end + 1;
    }
    return -1;
}

std::string Reason(const char* pattern, const std::string& what)
{
    // Replaces the first %s and no other. A pattern without one, such as the empty reason, comes
    // back unchanged.
    std::string text = pattern;
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, what);
}

// Reveal In Finder and Check for Updates go through the system's opener and say why nothing opened.
TEST_F(EditorMenus, RevealAndCheckForUpdatesOpenThroughTheDesktopsOpenerAndSayWhyWhenItCannot)
{
    m_folder.WriteFile("User/Presets/Mine.preset", "x");
    m_presets.currentPath = m_folder.Sub("User/Presets/Mine.preset");
    Audio::DSP::CFilterProductInfo product;
    product.SetName("Lumbra");
    product.SetVendor("Tarnwick Audio");
    m_connections.productInfo = &product;
    WithPresets(-1);
    // Takes away the recording opener the fixture set, so the editor goes to the system's opener,
    // which looks for xdg-open on the PATH.
    m_editor.SetDesktopOpener(nullptr);
    ConnectAndOpen();
    for (const SOpenerCase& c : kOpenerCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each round, so the log starts without earlier lines and no script is
        // left over for the round that has no opener.
        TestSupport::CTempFolder bin;
        const std::string log = bin.Sub("asked.txt");
        if (c.installed) {
            // The script appends its first argument as a line and then ends with the status of the
            // row, so the log lists the requests in order even when the opener fails.
            bin.WriteFile("xdg-open", "#!/bin/sh\necho \"$1\" >> '" + log + "'\nexit " + std::to_string(c.status) + "\n");
            ASSERT_EQ(::chmod(bin.Sub("xdg-open").c_str(), 0755), 0);
        }
        // The new folder stands first, so its xdg-open is found before one in /bin or /usr/bin.
        const TestSupport::CScopedEnvironment path("PATH", (bin.GetPath() + ":/bin:/usr/bin").c_str());
        if (!c.installed) {
            // Those two folders are still searched, so an xdg-open of the machine would spoil this
            // row; the test stops rather than run it.
            ASSERT_FALSE(System::HasDesktopOpener()) << "this machine has an xdg-open of its own";
        }
        // The boxes add up over the rounds, so each round counts from here.
        const size_t before = m_boxes.GetBoxes().size();
        const std::string presets = PresetsMenu({4});
        ASSERT_NE(presets.find("---\nReveal In Finder\n"), std::string::npos) << presets;
        // The first main menu is popped up without an answer, just to learn where the item stands;
        // the next one chooses it.
        const int updates = TopLevelIndex(MainMenu(), "Check for Updates");
        ASSERT_GE(updates, 0);
        (void)MainMenu({updates});
        const std::string page = "https://www.tarnwick.audio/lumbra?plugin=Lumbra";
        if (c.installed) {
            EXPECT_EQ(TestSupport::CTempFolder::ReadFile(log), m_folder.Sub("User/Presets") + "\n" + page + "\n");
        }
        // An empty reason means that the opener worked, and then neither command may show a box.
        if (c.reason[0] == '\0') {
            EXPECT_EQ(m_boxes.GetBoxes().size(), before) << m_boxes.GetText();
            continue;
        }
        // One box per command, in the order they were chosen: first the preset's folder, then the
        // update page.
        ASSERT_EQ(m_boxes.GetBoxes().size(), before + 2) << m_boxes.GetText();
        EXPECT_EQ(m_boxes.GetBoxes()[before].messageText, "Reveal In Finder");
        EXPECT_EQ(m_boxes.GetBoxes()[before].informativeText,
                  "The preset's folder could not be shown: " + Reason(c.reason, "folders") + "\n\nThe preset is in:\n" +
                      m_folder.Sub("User/Presets"));
        EXPECT_EQ(m_boxes.GetBoxes()[before + 1].messageText, "Check for Updates");
        EXPECT_EQ(m_boxes.GetBoxes()[before + 1].informativeText,
                  "Checking for updates is not available here: " + Reason(c.reason, "the product's page") +
                      "\n\nThe newest version is on the product's page:\n" + page);
    }
    m_editor.SetConnections(nullptr);
}

// Main menu and skins --------------------------------------------------------------------------

TEST_F(EditorMenus, TheMainMenuListsOnlyWhatTheConnectionsOffer)
{
    // With this option at 0 the "Preset Skin" sub-menu is gone, though the separator that follows
    // it stays at the top.
    m_connections.options.skinSelection = 0;
    ConnectAndOpen();
    EXPECT_EQ(MainMenu(), "---\nPreset Settings...\nGlobal Settings...\n---\nAbout\n");

    // The manual and the legal folder are made on disk as well as named in the paths. The product
    // gets a vendor and no name, and that is enough for Check for Updates to appear.
    m_folder.WriteFile("Manual.pdf", "x");
    m_folder.MakeFolder("Legal");
    m_paths.manual = m_folder.Sub("Manual.pdf");
    m_paths.legal = m_folder.Sub("Legal");
    Audio::DSP::CFilterProductInfo product;
    product.SetVendor("Tarnwick Audio");
    m_connections.productInfo = &product;
    ConnectAndOpen();
    EXPECT_EQ(MainMenu(), "---\nPreset Settings...\nGlobal Settings...\n---\nUser Manual\nCheck for Updates\n---\n"
                          "Legal Information\nAbout\n");
    m_editor.SetConnections(nullptr);
}

TEST_F(EditorMenus, AOneSkinUserFolderCollapsesAndCapitalExtensionsAreNotListed)
{
    // Four rules meet here: LOUD.XML is left out for its extension, Solo with one skin becomes a
    // plain item, Pair with two becomes a sub-menu, and Empty without a skin does not appear.
    m_folder.WriteFile("User/Skins/mine.xml", kSkin);
    m_folder.WriteFile("User/Skins/LOUD.XML", kSkin);
    m_folder.WriteFile("User/Skins/Solo/only.xml", kSkin);
    m_folder.WriteFile("User/Skins/Pair/a.xml", kSkin);
    m_folder.WriteFile("User/Skins/Pair/b.xml", kSkin);
    m_folder.WriteFile("User/Skins/Empty/readme.txt", "x");
    ConnectAndOpen();
    // Entries come in the order of their stems (capitals first).
    const std::string menu = MainMenu({0, 5});
    // Within "Preset Skin", Default is 0, Other 1, the separator 2, Pair 3, Solo 4 and Mine 5, so
    // the choice {0, 5} picks Mine.
    EXPECT_EQ(menu, "Preset Skin >\n  Default\n  Other\n  ---\n  Pair >\n    A\n    B\n  Solo\n  Mine\n  ---\n"
                    "  Use Global Skin [x] [off]\n  Load...\n  ---\n  Save As Global Skin [off]\n"
                    "---\n---\nPreset Settings...\nGlobal Settings...\n---\nAbout\n");
    // Choosing "Mine" loads it for the preset alone.
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), m_folder.Sub("User/Skins/mine.xml"));
    EXPECT_FALSE(m_editor.IsUsingDefault());
    EXPECT_TRUE(m_editor.IsChangedSincePresetLoaded());
}

TEST_F(EditorMenus, UseGlobalSkinWithTheSameSkinNeitherReloadsNorMarksAChange)
{
    m_settings->SetSkinFile(Skin("other.xml").c_str());
    ConnectAndOpen();
    // Only the flag changes. The global skin stays loaded, which is why going back to it needs no
    // new load.
    m_editor.SetUseDefault(false);
    const int loads = m_editor.GetLoadCount();
    // "Preset Skin" holds Default, Other, a separator, then "Use Global Skin".
    (void)MainMenu({0, 3});
    EXPECT_TRUE(m_editor.IsUsingDefault());
    EXPECT_EQ(m_editor.GetLoadCount(), loads);
    EXPECT_FALSE(m_editor.IsChangedSincePresetLoaded());

    // Another global skin is loaded and marks the preset changed.
    m_editor.SetUseDefault(false);
    m_settings->SetSkinFile(Skin("default.xml").c_str());
    (void)MainMenu({0, 3});
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("default.xml"));
    // Exactly one load more: the loaded skin now differs from the global one, so choosing the same
    // item has work to do.
    EXPECT_EQ(m_editor.GetLoadCount(), loads + 1);
    EXPECT_TRUE(m_editor.IsChangedSincePresetLoaded());
}

TEST_F(EditorMenus, LoadForThePresetKeepsAChosenSkinAndCancelRestoresTheGlobalOne)
{
    ConnectAndOpen();
    // "Preset Skin": Default, Other, a separator, "Use Global Skin", "Load...".
    (void)MainMenu({0, 4});
    // No choice is scripted yet, so the panel ends as cancelled, and the preset goes on using the
    // global skin.
    EXPECT_EQ(m_panels.seenTitle, "Choose skin for current preset");
    EXPECT_TRUE(m_editor.IsUsingDefault());
    EXPECT_FALSE(m_editor.IsChangedSincePresetLoaded());

    m_panels.choices = {Skin("other.xml")};
    (void)MainMenu({0, 4});
    EXPECT_EQ(m_editor.GetLoadedSkinFile(), Skin("other.xml"));
    EXPECT_FALSE(m_editor.IsUsingDefault());
    EXPECT_TRUE(m_editor.IsChangedSincePresetLoaded());

    // "Save As Global Skin" makes the preset's skin the global one.
    const std::string menu = MainMenu({0, 6});
    // Choice 6 follows Load... at 4 and a separator at 5. "Save As Global Skin" is enabled now
    // because the preset has a skin of its own.
    EXPECT_NE(menu.find("  Use Global Skin\n  Load...\n  ---\n  Save As Global Skin\n"), std::string::npos) << menu;
    EXPECT_TRUE(m_editor.IsUsingDefault());
    // GetSkinFile hands over a new array, which the caller has to release with delete[].
    char* global = nullptr;
    m_settings->GetSkinFile(global);
    EXPECT_STREQ(global, Skin("other.xml").c_str());
    delete[] global;
}

TEST_F(EditorMenus, SetSkinFileChangesThePresetsSkinWithoutReloading)
{
    ConnectAndOpen();
    const int loads = m_editor.GetLoadCount();
    // The trailing slash makes a different string for the same file, so a plain comparison of
    // strings would wrongly report a change.
    m_editor.SetSkinFile((Skin("default.xml") + "/").c_str());
    EXPECT_TRUE(m_editor.IsUsingDefault()) << "the same path, written differently, changes nothing";
    EXPECT_FALSE(m_editor.IsChangedSincePresetLoaded());
    m_editor.SetSkinFile(Skin("other.xml").c_str());
    EXPECT_FALSE(m_editor.IsUsingDefault());
    EXPECT_TRUE(m_editor.IsChangedSincePresetLoaded());
    // SetSkinFile records the preset's choice and leaves the loaded skin in place, so the count
    // stays the same.
    EXPECT_EQ(m_editor.GetLoadCount(), loads);
}

// Links, about and settings ---------------------------------------------------------------------

TEST_F(EditorMenus, LinksOpenOnlyHttpsAddressesAndFilesOfTheDataFolder)
{
    m_folder.WriteFile("Manual.pdf", "x");
    m_paths.manual = m_folder.Sub("Manual.pdf");
    ConnectAndOpen();
    m_editor.OpenManual();
    m_editor.OpenWebsite();
    ASSERT_EQ(m_opener.opened.size(), 2u);
    EXPECT_EQ(m_opener.opened[0], m_folder.Sub("Manual.pdf"));
    EXPECT_EQ(m_opener.opened[1].rfind("https://", 0), 0u);

    // A manual outside the data folder, or a legal folder that does not exist, opens nothing.
    TestSupport::CTempFolder elsewhere;
    elsewhere.WriteFile("Manual.pdf", "x");
    // The paths change with the editor still connected, so both calls below have to read m_paths
    // again.
    m_paths.manual = elsewhere.Sub("Manual.pdf");
    m_paths.legal = m_folder.Sub("Legal");
    m_editor.OpenManual();
    m_editor.OpenLegalInformation();
    EXPECT_EQ(m_opener.opened.size(), 2u);
}

TEST(EditorLinks, OnlyHttpsAddressesAndDataFolderFilesAreOpened)
{
    TestSupport::CTempFolder data;
    data.WriteFile("Manual.pdf", "x");
    TestSupport::CTempFolder other;
    other.WriteFile("Manual.pdf", "x");
    CRecordingOpener opener;
    struct SCase {
        std::string target;
        bool opened;
    };
    // An address needs the https scheme, in either case, and no space. A file has to lie below the
    // data folder, so a folder, a relative name, an option or an empty target is refused. The row
    // with "../" starts with the data folder's path but leads to the neighbouring folder: /tmp/a
    // and /tmp/b would give /tmp/a/../b/Manual.pdf.
    const SCase cases[] = {
        {"https://www.tarnwick.audio/lumbra?plugin=Mixer", true},
        {"HTTPS://tarnwick.audio", true},
        {"http://tarnwick.audio", false},
        {"file:///etc/passwd", false},
        {"https://tarnwick.audio/a b", false},
        {"mailto:someone@tarnwick.audio", false},
        {data.Sub("Manual.pdf"), true},
        {data.GetPath(), false},
        {data.Sub("../") + other.Sub("Manual.pdf").substr(other.GetPath().rfind('/') + 1), false},
        {other.Sub("Manual.pdf"), false},
        {"Manual.pdf", false},
        {"-n", false},
        {"", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.target);
        const std::size_t before = opener.opened.size();
        EXPECT_EQ(Audio::Plugin::OpenEditorLink(opener, c.target.c_str(), data.GetPath().c_str()), c.opened);
        // The return value and the recorder have to agree, so a refused target must not reach the
        // opener at all.
        EXPECT_EQ(opener.opened.size(), before + (c.opened ? 1 : 0));
    }
}

TEST_F(EditorMenus, AboutWithoutAnAboutSkinShowsTheProductAndSkinText)
{
    Audio::DSP::CFilterProductInfo product;
    product.SetName("Lumbra");
    product.SetVersion("1.2");
    product.SetVendor("Tarnwick Audio");
    m_connections.productInfo = &product;
    ConnectAndOpen();
    m_editor.DisplayAbout();
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].messageText, "About Lumbra");
    const std::string text = m_boxes.GetBoxes()[0].informativeText;
    EXPECT_EQ(text.rfind("Lumbra (v1.2), by Tarnwick Audio\n", 0), 0u) << text;
    // Looks for the label alone, since the number of the engine version may change.
    EXPECT_NE(text.find("\nVSML engine version: "), std::string::npos) << text;

    // An about skin that fails to load falls back to the same box.
    m_folder.WriteFile("About/about.xml", "<SKIN><MODEL><PARAM_LINK from=\"missing\" to=\"gone\"/></MODEL></SKIN>");
    m_paths.about = m_folder.Sub("About/about.xml");
    m_editor.DisplayAbout();
    // Takes the last box, because a failed skin load can put boxes of its own before it.
    EXPECT_EQ(m_boxes.GetBoxes().back().messageText, "About Lumbra");
    m_editor.SetConnections(nullptr);
}

TEST_F(EditorMenus, PresetSettingsRunOnlyWithAMIDIControllerAndWriteBackOnOK)
{
    ConnectAndOpen();
    m_editor.OpenPresetSettings(-1);
    // Without a MIDI controller the call ends before a dialog is made.
    EXPECT_EQ(m_windows.dialogRuns, 0);

    Audio::Plugin::CMIDIController controller(2, 1);
    Core::TValue<bool> useGlobalInput;
    useGlobalInput.SetValue(true);
    m_connections.midiController = &controller;
    m_connections.useGlobalInputCCSettings = &useGlobalInput;
    ConnectAndOpen();
    // Cancel changes nothing.
    m_editor.OpenPresetSettings(1);
    // No handler is set yet, so this dialog counts as cancelled; the title and the tab show that
    // it did run.
    EXPECT_EQ(m_windows.lastTitle, "Current Preset Settings");
    EXPECT_EQ(m_windows.lastTab, 1);
    EXPECT_FALSE(m_editor.IsChangedSincePresetLoaded());

    // The handler edits the data carried by the request, and returning true stands for OK. The
    // controller and the connected value are checked after the dialog, when the edits have been
    // written back.
    m_windows.onDialog = [](Audio::Plugin::SSettingsDialogRequest& request) {
        request.inputSettings->GetAt(1).SetNumber(42);
        *request.useGlobalInput = false;
        return true;
    };
    m_editor.OpenPresetSettings(-1);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetNumber(), 42);
    EXPECT_FALSE(useGlobalInput.GetValue());
    EXPECT_TRUE(m_editor.IsChangedSincePresetLoaded());
    m_editor.SetConnections(nullptr);
}

TEST_F(EditorMenus, GlobalSettingsAreStoredAndSavedOnOKOnly)
{
    ConnectAndOpen();
    m_editor.FindAction("Global Settings...")->Execute();
    EXPECT_EQ(m_windows.lastTitle, "Global Settings");
    // The first dialog has no handler and counts as cancelled, so no settings file may have been
    // written.
    EXPECT_FALSE(System::PathExists(m_paths.settingsFile.c_str()));

    m_windows.onDialog = [](Audio::Plugin::SSettingsDialogRequest& request) {
        *request.refreshRate = 12.0;
        return true;
    };
    m_editor.FindAction("Global Settings...")->Execute();
    EXPECT_DOUBLE_EQ(m_settings->GetOutputRefreshRate(), 12.0);
    EXPECT_TRUE(System::PathExists(m_paths.settingsFile.c_str()));
}

// The settings dialog is modal, but the editor's window still takes the clicks that ask for it
// again: while one shows, neither settings dialog opens a second time.
TEST_F(EditorMenus, OneSettingsDialogShowsAtATime)
{
    Audio::Plugin::CMIDIController controller(2, 1);
    m_connections.midiController = &controller;
    ConnectAndOpen();
    const int before = m_windows.dialogRuns;
    // Runs while the dialog is showing and asks for both dialogs again. If one of them opened,
    // this handler would be called from inside itself without end.
    m_windows.onDialog = [&](Audio::Plugin::SSettingsDialogRequest&) {
        m_editor.FindAction("Global Settings...")->Execute();
        m_editor.FindAction("Preset Settings...")->Execute();
        return false;
    };
    m_editor.FindAction("Global Settings...")->Execute();
    EXPECT_EQ(m_windows.dialogRuns, before + 1);
    m_editor.FindAction("Preset Settings...")->Execute();
    // The handler is still set, so it asks again during the second dialog too; the total of two
    // shows that those requests were refused as well.
    EXPECT_EQ(m_windows.dialogRuns, before + 2) << "the next dialog shows once the first has closed";
    m_editor.SetConnections(nullptr);
}

} // namespace
