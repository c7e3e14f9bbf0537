/*
 * Runs the plug-in internals against real preset files in a temporary folder and checks scanning,
 * stepping, loading, saving and the default preset. Factory and user presets share one global
 * index, with the user presets after the factory ones, and are grouped into banks. SetUp writes
 * the files and Build creates the internals, so a test changes files or paths between the two, or
 * rescans afterwards. Parameter 1 shows which file was really loaded, while index, name and path
 * show what the internals believe is current. MIDI requests are stored first and carried out by a
 * timer that the tests tick by hand.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/system/Paths.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFullDisk.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeDSPCore.h"
#include "tests/support/plugin/CInternalsHarness.h"

namespace Vesk::Audio::Plugin {
namespace {

// A preset file that sets "Gain" (input parameter 1) to gain: the value tells which file loaded.
std::string PresetText(double gain)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset version=\"4\"><inputParams count=\"3\" p1=\"" +
           std::to_string(gain) + "\"/></Preset>\n";
}

// Five factory presets (F0 to F4, gains 0.00 to 0.04); user presets in "A" (a1, a2), "B" (b1) and
// one at the top (top), gains 0.05 to 0.08 in scan order; files that are no presets beside them.
struct PresetsManagerTest : ::testing::Test {
    // Declared before the plug-in, so it is destroyed after it and the folders outlast the
    // internals that use them.
    PluginTest::CUserFoldersFixture folders;
    TestSupport::CInternalsHarness plugin;

    void SetUp() override
    {
        plugin.config.paths.presets = folders.temp.Sub("factory");
        plugin.config.paths.userPresets = folders.temp.Sub("user");
        // The gain is the global index divided by 100, here and for the user presets below: a1
        // comes sixth, has index 5 and holds 0.05. The tests use this to work out the expected
        // value from an index.
        for (int i = 0; i < 5; ++i)
            folders.temp.WriteFile("factory/F" + std::to_string(i) + ".preset", PresetText(i / 100.0));
        folders.temp.WriteFile("user/A/a1.preset", PresetText(0.05));
        folders.temp.WriteFile("user/A/a2.preset", PresetText(0.06));
        folders.temp.WriteFile("user/B/b1.preset", PresetText(0.07));
        folders.temp.WriteFile("user/top.preset", PresetText(0.08));
        // The scan must list neither this file nor the text file, so an extension in capitals does
        // not count as a preset.
        folders.temp.WriteFile("user/Upper.PRESET", PresetText(0.5));
        folders.temp.WriteFile("user/notes.txt", "x");
    }
    // Kept out of SetUp so that a test can still add files or change paths before the first scan.
    // The accessors below need it to have run.
    CAudioPluginInternalsBase& Build()
    {
        CAudioPluginCreationRecord record;
        record.dspCore = new TestSupport::CFakeDSPCore(2);
        return plugin.Build(record);
    }
    CAudioPluginInternalsBase& Internals() { return *plugin.internals; }
    // The getter returns an array that the caller owns. The temporary pointer frees it after the
    // string has copied the text.
    std::string Name() { return std::unique_ptr<char[]>(Internals().GetCurrentPresetName()).get(); }
    std::string Path() { return std::unique_ptr<char[]>(Internals().GetCurrentPresetPath()).get(); }
    std::string User(const std::string& file) { return plugin.config.paths.userPresets + "/" + file; }
    // Names of a list in order.
    static std::vector<std::string> Names(const Containers::IVector<IPreset>& list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i).GetName());
        return names;
    }
};

TEST_F(PresetsManagerTest, ScanNumbersUserPresetsAfterTheFactoryOnesBankByBank)
{
    Build();
    EXPECT_EQ(Names(Internals().GetPresets()), (std::vector<std::string>{"F0", "F1", "F2", "F3", "F4"}));
    EXPECT_EQ(Names(Internals().GetUserPresets()), (std::vector<std::string>{"a1", "a2", "b1", "top"}));
    // Folder A starts at 5 with two presets, B at 7 with one, and the presets at the top form the
    // last bank at 8. The factory bank is number 0 and is not in this list.
    EXPECT_EQ(Internals().GetPluginPresets().GetBankStarts(), (std::vector<int>{5, 7, 8}));

    const auto& tree = Internals().GetUserPresetsTree();
    EXPECT_STREQ(tree.GetName(), "User Presets");
    ASSERT_EQ(tree.GetSubFolders().GetCount(), 2);
    EXPECT_STREQ(tree.GetSubFolders().GetAt(0).GetName(), "A");
    EXPECT_EQ(tree.GetSubFolders().GetAt(0).GetItems().GetCount(), 2);
    // The tree holds positions in the user list and not global indices: b1 is 2 here and 7
    // globally.
    EXPECT_EQ(tree.GetSubFolders().GetAt(1).GetItems().GetAt(0), 2);
    ASSERT_EQ(tree.GetItems().GetCount(), 1);
    EXPECT_EQ(tree.GetItems().GetAt(0), 3);
    EXPECT_STREQ(Internals().GetFactoryPresetsTree().GetName(), "Factory Presets");
    EXPECT_EQ(Internals().GetFactoryPresetsTree().GetItems().GetCount(), 5);

    // Global index, bank and index within the bank of each user preset.
    const int expected[][3] = {{5, 1, 0}, {6, 1, 1}, {7, 2, 0}, {8, 3, 0}};
    // Index 6, for instance, is a2: the second preset of bank 1, so 1 within the bank.
    for (const auto& [index, bank, inBank] : expected) {
        Internals().GetPluginPresets().LoadPresetAtIndex(index);
        EXPECT_EQ(Internals().GetCurrentPresetIndex(), index);
        EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetBank(), bank) << index;
        EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetIndexInBank(), inBank) << index;
        // The index alone could move without a load, so the gain confirms that the right file was
        // read.
        EXPECT_DOUBLE_EQ(plugin.Param(1), index / 100.0);
    }
    Internals().GetPluginPresets().LoadPresetAtIndex(3);
    EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetBank(), 0);
    EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetIndexInBank(), 3);
    EXPECT_EQ(Name(), "F3");
    // A preset of the list loads itself, with its own index.
    ASSERT_TRUE(Internals().GetUserPresets().GetAt(2).Load());
    // Position 2 in the user list comes after five factory presets, which gives the global index
    // 7.
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 7);
    EXPECT_DOUBLE_EQ(plugin.Param(1), 0.07);
}

// Walks a table of single steps over the nine presets, from a known start to an expected end.
TEST_F(PresetsManagerTest, StepsWrapAtTheEndsOrInsideTheBank)
{
    Build();
    enum Action { kNext, kPrevious, kNextBank, kPreviousBank };
    struct Row {
        bool cycleInBank;
        int from;
        Action action;
        int to;
    };
    // Free steps wrap over all presets, so 8 goes on to 0. Inside a bank they wrap within it: bank
    // A spans 5 and 6, so 6 goes to 5, and bank B holds 7 alone, so 7 stays. A bank step lands on
    // the first preset of the neighbouring bank, so 6 goes forward to 7 and 7 goes back to 5, and
    // it wraps as well: back from 0 gives 8.
    const Row rows[] = {
        {false, 8, kNext, 0},     {false, 0, kPrevious, 8},     {false, 4, kNext, 5},         {true, 6, kNext, 5},
        {true, 7, kNext, 7},      {true, 5, kPrevious, 6},      {true, 4, kNext, 0},          {true, 8, kNext, 8},
        {false, 8, kNextBank, 0}, {false, 0, kNextBank, 5},     {false, 5, kPreviousBank, 0}, {false, 0, kPreviousBank, 8},
        {false, 6, kNextBank, 7}, {false, 7, kPreviousBank, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " action " + std::to_string(row.action));
        // Set again for each row because all rows share the same internals and the switch would
        // carry over.
        Internals().SetCycleInBankEnabled(row.cycleInBank);
        Internals().GetPluginPresets().LoadPresetAtIndex(row.from);
        // Stops the test when the start is wrong, since the step below would then prove nothing.
        ASSERT_EQ(Internals().GetCurrentPresetIndex(), row.from);
        switch (row.action) {
        case kNext: Internals().LoadNextPreset(); break;
        case kPrevious: Internals().LoadPreviousPreset(); break;
        case kNextBank: Internals().GetPluginPresets().StepBank(Internals().GetCurrentPresetIndex(), 1); break;
        case kPreviousBank: Internals().GetPluginPresets().StepBank(Internals().GetCurrentPresetIndex(), -1); break;
        }
        EXPECT_EQ(Internals().GetCurrentPresetIndex(), row.to);
        EXPECT_DOUBLE_EQ(plugin.Param(1), row.to / 100.0);
    }
}

// An empty sub-folder is an empty bank: its start is the next bank's, and a bank step that would
// land on the current preset goes one bank further.
TEST_F(PresetsManagerTest, AnEmptyFolderIsAnEmptyBankThatStepsPassOver)
{
    // The name sorts between A and B, so the empty bank is number 2. The folder has to exist
    // before Build scans.
    folders.temp.MakeFolder("user/AB");
    Build();
    // A starts at 5, the empty AB and then B both at 7, and the top at 8.
    EXPECT_EQ(Internals().GetPluginPresets().GetBankStarts(), (std::vector<int>{5, 7, 7, 8}));
    Internals().GetPluginPresets().LoadPresetAtIndex(7);
    // Two banks start at 7, and the preset belongs to the one that holds it, bank 3.
    EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetBank(), 3);
    // One bank back is the empty one, whose start is 7 again, the current preset. The step
    // therefore goes on to bank 1 and lands on 5.
    Internals().GetPluginPresets().StepBank(7, -1);
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 5);
    // From 5 the empty bank's start is already another preset, so the first step forward reaches
    // 7.
    Internals().GetPluginPresets().StepBank(5, 1);
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 7);
}

TEST_F(PresetsManagerTest, UserDefaultAtTheTopWinsOverTheFactoryDefault)
{
    folders.temp.WriteFile("factory/Default.preset", PresetText(0.3));
    // A default inside a sub-folder is an ordinary preset. Its gain of 0.4 must not turn up below.
    folders.temp.WriteFile("user/A/Default.preset", PresetText(0.4));
    Build();
    EXPECT_TRUE(Internals().LoadInitPreset());
    EXPECT_DOUBLE_EQ(plugin.Param(1), 0.3);

    folders.temp.WriteFile("user/Default.preset", PresetText(0.2));
    // The new file was written after the scan in Build, so the test rescans before it expects the
    // file to win.
    Internals().RescanPresets();
    EXPECT_TRUE(Internals().LoadInitPreset());
    EXPECT_DOUBLE_EQ(plugin.Param(1), 0.2);

    // Removes the file itself, and the next init load falls back to the factory default without a
    // rescan by the test.
    Internals().ClearUserDefault();
    EXPECT_FALSE(System::PathExists(User("Default.preset").c_str()));
    EXPECT_TRUE(Internals().LoadInitPreset());
    EXPECT_DOUBLE_EQ(plugin.Param(1), 0.3);
}

TEST_F(PresetsManagerTest, WithoutADefaultTheInitPresetIsTheDefaults)
{
    Build();
    // Moves the parameter away first, so that 0.5, its default, can only come from the init
    // preset.
    plugin.SetParam(1, 0.9);
    EXPECT_TRUE(Internals().LoadInitPreset());
    EXPECT_EQ(plugin.Param(1), 0.5);
}

// The path decides the kind of document: an ordinary save to the user default path has to write
// the same extra values as SaveUserDefault.
TEST_F(PresetsManagerTest, SavingToTheUserDefaultWritesTheInitDocument)
{
    Build();
    Internals().SetProgramChangeChannel(9);
    for (const bool throughSaveUserDefault : {false, true}) {
        SCOPED_TRACE(throughSaveUserDefault);
        const std::string path = User("Default.preset");
        ASSERT_TRUE(throughSaveUserDefault ? Internals().SaveUserDefault() : Internals().SavePresetFile(path.c_str(), nullptr));
        const std::string text = TestSupport::CTempFolder::ReadFile(path);
        EXPECT_NE(text.find("progName=\"Default\""), std::string::npos) << text;
        EXPECT_NE(text.find("MIDIProgramChangeChannel=\"9\""), std::string::npos) << text;
        EXPECT_EQ(text.find("selectedIOConfig"), std::string::npos) << text;
        EXPECT_EQ(Name(), "Default");
        EXPECT_EQ(Path(), path);
    }
    // An ordinary preset holds neither.
    ASSERT_TRUE(Internals().SavePresetFile(User("Plain.preset").c_str(), nullptr));
    const std::string plain = TestSupport::CTempFolder::ReadFile(User("Plain.preset"));
    EXPECT_EQ(plain.find("progName"), std::string::npos) << plain;
    // Saving brings the new files into the numbering without a rescan by the test. The top bank
    // now holds Default at 8, Plain at 9 and top at 10.
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 9);
}

// Loads a2, changes a parameter, and then lets saves and loads fail in different ways. Name, path
// and parameter values have to stay as they were.
TEST_F(PresetsManagerTest, AFailedSaveOrLoadLeavesTheCurrentPresetAlone)
{
    Build();
    int changes = 0;
    TestSupport::CFunctionCommand counter([&] { ++changes; });
    Internals().GetPresetChangedEvents().AddListenerRef(counter);
    Internals().GetPluginPresets().LoadPresetAtIndex(6);
    // One load may raise more than one event, so the check asks for at least one.
    EXPECT_GE(changes, 1);
    // Differs from the gain of a2, so a failed load that reset or reloaded anything would show in
    // the value.
    plugin.SetParam(1, 0.9);

    EXPECT_FALSE(Internals().SavePresetFile(folders.temp.Sub("missing/folder/New.preset").c_str(), nullptr));
    EXPECT_EQ(Name(), "a2");
    EXPECT_EQ(Path(), User("A/a2.preset"));
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 6);

    // A disk that fills midway through the save over a preset: the preset stays as it was, whole.
    const std::string before = TestSupport::CTempFolder::ReadFile(User("B/b1.preset"));
    ASSERT_FALSE(before.empty());
    bool saved = true;
    {
        // The full disk lasts for this scope only, so the result is carried out in saved and the
        // file is read back under normal conditions.
        TestSupport::CFullDisk full(64);
        // Makes sure that the disk really is full, as a failed save would otherwise say nothing
        // about this case.
        ASSERT_TRUE(full.IsFull());
        saved = Internals().SavePresetFile(User("B/b1.preset").c_str(), nullptr);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(User("B/b1.preset")), before);
    EXPECT_EQ(Name(), "a2");
    EXPECT_EQ(Path(), User("A/a2.preset"));

    // The text breaks off inside a tag, so the file exists but cannot be parsed. The second path
    // in the loop below has no file at all.
    folders.temp.WriteFile("user/Broken.preset", "<Preset version=\"4\"><inputParams");
    for (const std::string& bad : {User("Broken.preset"), User("Nowhere.preset")}) {
        EXPECT_FALSE(Internals().LoadPresetFile(bad.c_str(), nullptr)) << bad;
        EXPECT_EQ(Path(), User("A/a2.preset"));
        EXPECT_EQ(plugin.Param(1), 0.9);
    }
    // The listener is a local held by reference, so it is taken out before it goes out of scope.
    Internals().GetPresetChangedEvents().RemoveListenerRef(counter);
}

TEST_F(PresetsManagerTest, WithNoPresetsStepsKeepTheCurrentPresetValid)
{
    plugin.config.paths.presets = folders.temp.Sub("none");
    plugin.config.paths.userPresets = folders.temp.Sub("none either");
    Build();
    ASSERT_EQ(Internals().GetPresets().GetCount() + Internals().GetUserPresets().GetCount(), 0);
    // With cycling on, a step has to cope with a bank of no presets, where there is nothing to
    // wrap around to.
    Internals().SetCycleInBankEnabled(true);
    Internals().LoadNextPreset();
    Internals().LoadPreviousPreset();
    // An index of -1 means that the current preset is not in the list. The name then falls back to
    // a fixed text.
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), -1);
    EXPECT_EQ(Name(), "Default Settings");
    // The step starts from -1, an index outside the list, and must still leave a valid bank
    // number.
    Internals().GetPluginPresets().StepBank(-1, 1);
    EXPECT_EQ(Internals().GetPluginPresets().GetCurrentPresetBank(), 0);
}

TEST_F(PresetsManagerTest, APathSetByHandFindsItsIndex)
{
    Build();
    // Sets the path without asking for a load: the index is looked up from it and the name follows
    // from the file name.
    Internals().SetCurrentPresetPath(User("B/b1.preset").c_str());
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 7);
    EXPECT_EQ(Name(), "b1");
    Internals().SetCurrentPresetPath(User("B/gone.preset").c_str());
    // A path that matches no scanned preset is still accepted. It has a name but no index.
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), -1);
    EXPECT_EQ(Name(), "gone");
}

// MIDI program changes and triggers reach the presets through the preset-request timer.
TEST_F(PresetsManagerTest, TheRequestTimerLoadsWhatMIDIAskedFor)
{
    Build();
    Internals().SetProgramChangeChannel(0);
    CMIDIControl& control = *Internals().GetMIDIControl();
    MIDI::CMIDIEvent scratch;
    struct Row {
        int bank; // -1: no bank select
        int program;
        int expected; // -1: nothing loads
    };
    // With a bank select, the program counts from the start of that bank: bank 1 starts at 5, so
    // program 1 is 6. Bank 2 holds a single preset, so its program 1 loads nothing, and neither
    // does bank 9, which does not exist. The row without a bank select comes first, before any
    // bank has been chosen.
    for (const Row& row : {Row{-1, 2, 2}, Row{1, 1, 6}, Row{3, 0, 8}, Row{2, 1, -1}, Row{9, 0, -1}, Row{0, 4, 4}}) {
        SCOPED_TRACE(std::to_string(row.bank) + "/" + std::to_string(row.program));
        // Starts each row from 3, which no row expects to load, so a request that loads nothing
        // can be told from one that does.
        Internals().GetPluginPresets().LoadPresetAtIndex(3);
        if (row.bank >= 0)
            (void)control.HandleMIDIInputEvent(PluginTest::MakeEvent(0xB0, 0, static_cast<unsigned char>(row.bank)), scratch);
        (void)control.HandleMIDIInputEvent(PluginTest::MakeEvent(0xC0, static_cast<unsigned char>(row.program), 0, 0.0, 2),
                                           scratch);
        // Handling the event merely records the request. The load belongs to the timer, which the
        // test runs by hand.
        EXPECT_EQ(Internals().GetCurrentPresetIndex(), 3) << "nothing loads before the timer runs";
        plugin.timers.Tick();
        EXPECT_EQ(Internals().GetCurrentPresetIndex(), row.expected >= 0 ? row.expected : 3);
    }

    IMIDIActionTriggerSetting& next = Internals().GetMIDIController().GetNextPresetTrigger();
    next.SetMIDIEnabled(true);
    // Controller 20 now asks for the next preset, so the event below leads from 7 to 8, again
    // through the timer.
    next.SetNumber(20);
    Internals().GetPluginPresets().LoadPresetAtIndex(7);
    (void)control.HandleMIDIInputEvent(PluginTest::MakeEvent(0xB0, 20, 127), scratch);
    plugin.timers.Tick();
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 8);
}

// The request timer never waits for a state change running on another thread (which may itself
// wait for the timer's thread): the request stays pending until the change is over.
TEST_F(PresetsManagerTest, ARequestWaitsOutAStateChangeOnAnotherThread)
{
    Build();
    Internals().SetProgramChangeChannel(0);
    Internals().GetPluginPresets().LoadPresetAtIndex(3);
    MIDI::CMIDIEvent scratch;
    (void)Internals().GetMIDIControl()->HandleMIDIInputEvent(PluginTest::MakeEvent(0xC0, 1, 0, 0.0, 2), scratch);
    // The first promise tells the test that the state change is open, and the second keeps it open
    // until the test has looked. Without them the tick could run before or after the change and
    // the test would prove nothing.
    std::promise<void> begun;
    std::promise<void> release;
    std::thread editor([&] {
        // The change is begun and ended on the same thread, and the tick below comes from another
        // one.
        Internals().BeginStateChange();
        begun.set_value();
        release.get_future().wait();
        Internals().EndStateChange();
    });
    begun.get_future().wait();
    // If this tick waited for the change, the test would hang here, because the release comes
    // after it.
    plugin.timers.Tick();
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 3);
    release.set_value();
    // Once the thread has ended the change is surely over, so the next tick is free to load.
    editor.join();
    plugin.timers.Tick();
    // The program change was sent once, so this load shows that the first tick kept the request
    // and did not drop it.
    EXPECT_EQ(Internals().GetCurrentPresetIndex(), 1);
}

// Prepares twice with the same rate and block size, so that the reset flag is the one difference
// between the two calls.
TEST_F(PresetsManagerTest, APreparationThatResetsLoadsTheUserDefault)
{
    folders.temp.WriteFile("user/Default.preset", PresetText(0.25));
    Build();
    DSP::CProcessSetup setup;
    setup.maxBlockSize = 64;
    plugin.SetParam(1, 0.9);
    Internals().PrepareDSP(setup, 48000.0);
    // A preparation without the reset keeps the value the user has set.
    EXPECT_EQ(plugin.Param(1), 0.9);
    setup.resetToDefaults = true;
    Internals().PrepareDSP(setup, 48000.0);
    EXPECT_DOUBLE_EQ(plugin.Param(1), 0.25);
    // The reset goes through the default preset and not just the parameter values, so the current
    // name changes too.
    EXPECT_EQ(Name(), "Default");
}

} // namespace
} // namespace Vesk::Audio::Plugin
