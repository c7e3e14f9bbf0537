// The preferences window on the offscreen back end: its tabs and title, the set-up file written
// on every way of closing (whole, 0644, through a temporary file; a failed write keeps the old
// file and says so), the tab shown again after a reopening, an edit committed by "Ok", and the
// reading of the file at start-up.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "apps/standalone/prefs/CPrefsWindow.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CPrefsWindowFixture;
using TestSupport::Standalone::DrainLoop;
using TestSupport::Standalone::NativeOf;

constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kBackSpace = 0xff08;

// A file that cannot be opened gives an empty string, so a missing set-up file shows up as a
// failed search in the text and not as an exception.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts every entry directly in the folder, subfolders included but not their contents. A folder
// that does not exist makes the iterator throw.
int FilesIn(const std::string& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(PrefsWindow, OpensOnThreeTabsUnderItsTitleAndOpeningAgainOnlyBringsItToTheFront)
{
    CPrefsWindowFixture f;
    f.Create();
    f.window->Open();
    ASSERT_TRUE(f.window->IsCreated());
    EXPECT_STREQ(f.window->GetTitle(), "Audio/MIDI Preferences");
    auto& tabs = f.window->GetTabs();
    ASSERT_EQ(tabs.GetTabCount(), 3);
    EXPECT_STREQ(tabs.GetTabLabel(0), "General");
    EXPECT_STREQ(tabs.GetTabLabel(1), "MIDI In");
    EXPECT_STREQ(tabs.GetTabLabel(2), "MIDI Out");
    EXPECT_EQ(tabs.GetSelectedTab(), 0);
    EXPECT_TRUE(f.window->GetOkButton().IsDefault());
    EXPECT_STREQ(f.window->GetOkButton().GetText(), "Ok");
    // The window holds the whole General pane.
    EXPECT_GE(f.window->GetSize().height, f.window->GetGeneralPane().GetContentSize().height);

    tabs.SelectTab(1);
    // An unchanged handle proves that the second Open() made no new native window, and tab 1,
    // chosen just before, proves that the contents were not reset either.
    void* native = f.window->GetNativeHandle();
    f.window->Open();
    EXPECT_EQ(f.window->GetNativeHandle(), native);
    EXPECT_EQ(tabs.GetSelectedTab(), 1);
    EXPECT_FALSE(std::filesystem::exists(f.SetupFile())) << "nothing is written while the window is open";
}

TEST(PrefsWindow, EveryWayOfClosingWritesTheSetupFileAndReopeningShowsTheLastTab)
{
    // One way of closing: the name labels failures, the function performs it on an open window.
    struct Case {
        const char* name;
        std::function<void(VeskExt::StandAlonePlugin::CPrefsWindow&)> close;
    };
    const Case cases[] = {
        {"Ok", [](auto& window) { window.GetOkButton().Click(); }},
        {"Escape", [](auto& window) { TestSupport::Standalone::Stroke(window, kEscape); }},
        {"the close button", [](auto& window) { (void)NativeOf(window).PerformClose(); }},
    };
    CPrefsWindowFixture f;
    f.Create();
    // The tab the next opening must show. The passes open on 0, 1 and 2 and leave 1, 2 and 0
    // selected, so each reopening expects a tab different from the one before.
    int tab = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous pass, so that whatever is read below was written by
        // this way of closing.
        std::filesystem::remove(f.SetupFile());
        f.window->Open();
        ASSERT_TRUE(f.window->IsCreated());
        EXPECT_EQ(f.window->GetTabs().GetSelectedTab(), tab);
        tab = (tab + 1) % 3;
        f.window->GetTabs().SelectTab(tab);
        // Gives each pass its own tempo, 101, 102 and then 100, which is searched for in the file:
        // the save must hold the present settings.
        f.engine->SetTempo(100.0 + tab);
        c.close(*f.window);
        // The queued work of the close has to run before the window's state and the file are
        // looked at.
        DrainLoop();
        EXPECT_FALSE(f.window->IsCreated());
        const std::string text = ReadAll(f.SetupFile());
        EXPECT_NE(text.find("<Config"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(100 + tab)), std::string::npos) << text;
        struct stat status {};
        ASSERT_EQ(stat(f.SetupFile().c_str(), &status), 0);
        // The mask drops the file type bits of st_mode and leaves the permissions.
        EXPECT_EQ(status.st_mode & 0777, 0644u);
        // The single entry is the set-up file itself, so nothing else may be put in this folder
        // before the check.
        EXPECT_EQ(FilesIn(f.temp.GetPath()), 1) << "no temporary file is left";
    }
    f.window->Open();
    EXPECT_EQ(f.window->GetTabs().GetSelectedTab(), tab);
}

// A buffer size being typed is committed by Ok; Escape takes the typing back (the box shows the
// size again) and a second Escape closes the window with the size unchanged.
TEST(PrefsWindow, ABufferSizeBeingTypedIsCommittedByOkAndTakenBackByEscape)
{
    // Each way gets a fixture of its own, because the Ok pass leaves the engine at 512 and the
    // Escape pass must start from 256.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "Ok" : "Escape");
        CPrefsWindowFixture f;
        f.Create();
        f.window->Open();
        auto* box = f.window->GetGeneralPane().GetBufferSizeBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetFieldText(), "256");
        box->SetFocus(true);
        // End puts the caret behind "256" and three backspaces empty the field. Without them the
        // new digits would join the old ones instead of replacing them.
        TestSupport::Standalone::Stroke(*f.window, kEnd);
        for (int i = 0; i < 3; ++i)
            TestSupport::Standalone::Stroke(*f.window, kBackSpace);
        TestSupport::Standalone::Type(*f.window, "512");
        EXPECT_EQ(f.engine->GetBufferSize(), 256) << "nothing is set while the box is being edited";
        if (ok) {
            f.window->GetOkButton().Click();
        } else {
            // The first Escape is used up by the box being edited. The loop is drained before the
            // second one, which then finds no edit to take back and closes the window.
            TestSupport::Standalone::Stroke(*f.window, kEscape);
            DrainLoop();
            EXPECT_EQ(box->GetFieldText(), "256") << "the typing is taken back";
            EXPECT_TRUE(f.window->IsCreated());
            TestSupport::Standalone::Stroke(*f.window, kEscape);
        }
        DrainLoop();
        EXPECT_FALSE(f.window->IsCreated());
        EXPECT_EQ(f.engine->GetBufferSize(), ok ? 512 : 256);
        // Closing by Escape writes the file too, with the size the engine kept.
        EXPECT_NE(ReadAll(f.SetupFile()).find(ok ? "512" : "256"), std::string::npos);
    }
}

TEST(PrefsWindow, TheSetupFileIsReadBackAndAMissingOneIsRefused)
{
    CPrefsWindowFixture f;
    f.Create();
    EXPECT_FALSE(f.window->LoadSetupFile());
    f.engine->SetTempo(133.0);
    ASSERT_TRUE(f.window->SaveSetupFile());
    // Moves the engine off the saved tempo, so that 133 can only come back from the file.
    f.engine->SetTempo(90.0);
    EXPECT_TRUE(f.window->LoadSetupFile());
    EXPECT_EQ(f.engine->GetTempo(), 133.0);
}

TEST(PrefsWindow, AFailedWriteKeepsTheOldFileAndIsReported)
{
    CPrefsWindowFixture f;
    f.Create();
    f.temp.WriteFile("audio-midi-setup.xml", "old");
    // A folder where the temporary file would go cannot take it: a file stands in its place.
    f.temp.WriteFile("blocked");
    // A second window on the same engine with a path of its own, whose parent "blocked" is a plain
    // file. SaveSetupFile() is called directly, so this window need not be opened.
    VeskExt::StandAlonePlugin::CPrefsWindow blocked(*f.engine, f.temp.Sub("blocked/audio-midi-setup.xml"), nullptr);
    // The message goes to stderr, so the capture must begin before the save and end before the
    // text is searched.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.SaveSetupFile());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot write " + f.temp.Sub("blocked/audio-midi-setup.xml")), std::string::npos) << log;
    EXPECT_EQ(ReadAll(f.SetupFile()), "old");
}

TEST(PrefsWindow, TheDefaultPathLiesUnderTheVendorAndTheProgramInThePreferencesFolder)
{
    TestSupport::CTempFolder config;
    // The variable must be set before MakeSetupFilePath() is called. Declared after the folder,
    // this object is destroyed before it.
    TestSupport::CScopedEnvironment environment("XDG_CONFIG_HOME", config.GetPath().c_str());
    const std::string path = VeskExt::StandAlonePlugin::CPrefsWindow::MakeSetupFilePath(nullptr);
    const std::string folder = config.GetPath() + "/Tarnwick Audio/lumbra_standalone_prefs_tests";
    EXPECT_EQ(path, folder + "/audio-midi-setup.xml");
    // Building the path has a side effect: it creates both folder levels, though no file is
    // written yet.
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folders are made before the file is first read";
}

} // namespace
