// The standalone application's start-up and shutdown on the offscreen back end, with fake audio and
// MIDI systems: the first-run question, the preferences it opens, the set-up file read before the
// engine starts and written before it stops, the Edit menu and opening preset files. With the
// data folder's splash image the splash screen says the steps and the editor opens after the
// engine runs; without it the editor opens first.
#include "apps/standalone/CPluginApplication.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/standalone/CAppPrefsWindow.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "apps/standalone/prefs/CPrefsWindow.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/paths/DataFolders.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/dialogs/CSplashScreen.h"
#include "framework/gui/menus/IMenu.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/plugin/CFixtureDefaultSkin.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CPluginApplication;
using VeskExt::StandAlonePlugin::CPrefsWindow;
using VeskExt::StandAlonePlugin::IPrefsWindow;

// Answers are button indexes in the order of the box's titles. The rate question lists "Use 48000
// Hz" first, so 0 accepts there too.
constexpr int kOk = 0;
constexpr int kCancel = 1;

// The preferences window with its set-up file at a chosen path, recording each call and whether
// the engine was running then.
class CRecordingPrefs : public IPrefsWindow {
public:
    // The log is held by reference, so a test declares it before the application that owns this
    // window. The wrapped CPrefsWindow does the real reading and writing at path.
    CRecordingPrefs(CAudioMIDIEngine& engine, std::string path, std::vector<std::string>& log)
        : m_engine(engine), m_window(engine, std::move(path), nullptr), m_log(log)
    {
    }
    // Records the request without opening anything, so tests with a log see the decision to open
    // the preferences but no window.
    void Open() override { m_log.push_back("open"); }
    bool LoadSetupFile() override
    {
        m_log.push_back(Running("load"));
        return m_window.LoadSetupFile();
    }
    void SaveSetupFile() override
    {
        // The engine's state is taken before the file is written. "save (running)" in a log
        // therefore shows that saving came before the engine stopped.
        m_log.push_back(Running("save"));
        (void)m_window.SaveSetupFile();
    }
    // A plain "close" without the suffix shows that the engine had already stopped by then.
    void Close() override { m_log.push_back(Running("close")); }

private:
    std::string Running(const char* call) const { return std::string(call) + (m_engine.IsAudioRunning() ? " (running)" : ""); }

    CAudioMIDIEngine& m_engine;
    CPrefsWindow m_window;
    std::vector<std::string>& m_log;
};

// The data folder's splash image put aside while alive, and back after.
class CWithoutSplashImage {
public:
    CWithoutSplashImage()
        : m_path(std::string(Audio::Plugin::GetModuleDataFolder().GetString()) + "/Resources/splash.png"),
          m_aside(m_path + ".aside")
    {
        // Stays false when the image is missing or cannot be renamed. The destructor then moves
        // nothing back, and IsAside lets the test fail early instead of running with the wrong
        // folder content.
        m_moved = std::rename(m_path.c_str(), m_aside.c_str()) == 0;
    }
    ~CWithoutSplashImage()
    {
        if (m_moved)
            (void)std::rename(m_aside.c_str(), m_path.c_str());
        // The process's picture cache keeps a picture it could not find as nothing: the later
        // tests of this process would start without a splash screen.
        GUI::CResourcesManager::GetInstance().ReleaseResources(true);
    }
    // A copy would move the image back a second time, and too early, when the first of the two
    // objects went.
    CWithoutSplashImage(const CWithoutSplashImage&) = delete;
    CWithoutSplashImage& operator=(const CWithoutSplashImage&) = delete;
    [[nodiscard]] bool IsAside() const { return m_moved; }

private:
    // Must stay declared before m_aside, whose initialiser is built from it.
    std::string m_path;
    std::string m_aside;
    bool m_moved = false;
};

// The boxes recorded, each also written into a log with what the application is doing then.
class CLoggingMessageBoxes : public TestSupport::CRecordingMessageBoxes {
public:
    CLoggingMessageBoxes(int answer, std::function<void(const std::string&)> log)
        : CRecordingMessageBoxes(answer), m_log(std::move(log))
    {
    }
    int OnMessageBox(const GUI::MessageBoxDescription& description) override
    {
        // Logged before the answer is returned, so the entry shows the application as it is while
        // the question is being asked. A missing text is logged as an empty one.
        m_log(description.messageText != nullptr ? description.messageText : "");
        return CRecordingMessageBoxes::OnMessageBox(description);
    }

private:
    std::function<void(const std::string&)> m_log;
};

// Gives each test an offscreen toolkit, fake audio and MIDI, and a temporary folder standing in
// for the user's configuration and documents. A test builds an application with Make, drives it
// through OnStart and ends it with Quit; the fixture's services are passed by pointer, so the
// application has to go before the fixture does.
class PluginApplicationTest : public testing::Test {
protected:
    PluginApplicationTest()
        : m_config("XDG_CONFIG_HOME", m_folder.Sub("config").c_str()),
          m_documents("XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str())
    {
    }

    // An application on the fakes; with a log, its preferences are the recording ones.
    std::unique_ptr<CPluginApplication> Make(std::vector<std::string>* log, CPluginApplication::CServices services = {})
    {
        // Filled in only when the test brought none, so a test can run on the real audio system;
        // the MIDI system is replaced in either case.
        if (services.audioSystem == nullptr)
            services.audioSystem = &m_audio;
        services.midiSystem = &m_midiSystem;
        // Someone answers the questions (the message boxes are recorded).
        services.unattended = false;
        if (log != nullptr) {
            // Copied into the factory below along with the log's address. The factory runs later,
            // when this local is gone, while the log itself must still exist.
            const std::string path = SetupPath();
            services.prefsWindow = [log, path](CAudioMIDIEngine& engine, const Audio::Plugin::CPackageInfo*,
                                               Audio::Plugin::IConstMIDICCMessage*) {
                return std::unique_ptr<IPrefsWindow>(new CRecordingPrefs(engine, path, *log));
            };
        }
        return std::make_unique<CPluginApplication>(std::move(services));
    }
    // The end of a run as the toolkit makes it: the quit listeners go, then the handler ends.
    int Quit(CPluginApplication& application)
    {
        // Removed first because OnQuit is called directly here: the application object stays alive
        // for the checks after it and no listener is left to be told of the quit again.
        m_application.RemoveQuitListeners();
        return application.OnQuit();
    }
    // A file directly in the temporary folder, used by the recording preferences. Tests without a
    // log use CPrefsWindow::MakeSetupFilePath instead, which leads below the config folder.
    std::string SetupPath() const { return m_folder.Sub("audio-midi-setup.xml"); }

    // The order of these members counts: both environment values are paths in this folder,
    // m_windows is built on m_backend and m_midiSystem on m_midi. Destruction runs in reverse, so
    // each user goes before what it refers to.
    TestSupport::CTempFolder m_folder;
    TestSupport::CScopedEnvironment m_config;
    TestSupport::CScopedEnvironment m_documents;
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::CBackendWindows m_windows{m_backend, GUI::Native::CNativeLoop::Main()};
    TestSupport::Standalone::CFakeAudioSystem m_audio;
    TestMIDI::FakePortMidi m_midi;
    Audio::MIDIIO::CMIDISystem m_midiSystem{&m_midi};
    GUI::CApplication m_application{nullptr, nullptr};
};

TEST_F(PluginApplicationTest, WithoutASetupFileTheFirstRunQuestionDecidesWhetherThePreferencesOpen)
{
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> log;
    };
    // The two logs differ only in "open". Whatever the answer, the set-up is saved with the engine
    // running and the window is closed after it stopped.
    const std::vector<Case> cases = {
        {"Ok", kOk, {"load", "open", "save (running)", "close"}},
        {"Cancel", kCancel, {"load", "save (running)", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case saved a file at quit; left there, it would make this start a
        // configured one that asks nothing.
        std::remove(SetupPath().c_str());
        std::vector<std::string> log;
        auto application = Make(&log);
        {
            TestSupport::CRecordingMessageBoxes boxes(c.answer);
            EXPECT_TRUE(application->OnStart(m_application));
            ASSERT_EQ(boxes.GetBoxes().size(), 1u);
            const auto& box = boxes.GetBoxes()[0];
            EXPECT_EQ(box.messageText, "Configure Audio Interface?");
            EXPECT_EQ(box.informativeText, "The audio/MIDI interfaces have not been configured yet.\n"
                                           "Do you want to open the audio preferences to set them up now?");
            EXPECT_EQ(box.buttonTitles, (std::vector<std::string>{"Ok", "Cancel"}));
        }
        // Holds for both answers: asking for the preferences to open does not count as having a
        // set-up.
        EXPECT_FALSE(application->IsConfigured());
        EXPECT_TRUE(application->GetEngine().IsAudioRunning()) << "the engine runs with its defaults";
        EXPECT_EQ(Quit(*application), 0);
        EXPECT_FALSE(application->GetEngine().IsAudioRunning());
        EXPECT_EQ(log, c.log) << "the file is written before the engine stops, the window closes after";
    }
}

TEST_F(PluginApplicationTest, TheFileWrittenAtQuitIsReadAtTheNextStartWithoutAQuestion)
{
    // The preferences folder of the vendor and the program, made when missing.
    {
        TestSupport::CRecordingMessageBoxes boxes(kCancel);
        // Without a log the application keeps its own preferences window, so the file goes to the
        // real place below XDG_CONFIG_HOME, which the fixture points into the temporary folder.
        auto first = Make(nullptr);
        first->OnStart(m_application);
        EXPECT_EQ(boxes.GetBoxes().size(), 1u);
        // Changed after the start, so only the save at quit can carry 512 into the file that the
        // second application reads.
        first->GetEngine().SetBufferSize(512);
        EXPECT_EQ(Quit(*first), 0);
    }
    const std::string path = CPrefsWindow::MakeSetupFilePath(&ProductEntry::GetPackageInfo());
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(path.rfind(m_folder.Sub("config/Tarnwick Audio/"), 0), 0u) << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    {
        // Answering Ok is deliberate: a question asked by mistake would be recorded and would also
        // open the preferences.
        TestSupport::CRecordingMessageBoxes boxes(kOk);
        auto second = Make(nullptr);
        second->OnStart(m_application);
        EXPECT_TRUE(boxes.GetBoxes().empty());
        EXPECT_TRUE(second->IsConfigured());
        // Shows that the file was applied to the engine, beyond merely being found.
        EXPECT_EQ(second->GetEngine().GetBufferSize(), 512);
        EXPECT_EQ(Quit(*second), 0);
    }
}

TEST_F(PluginApplicationTest, OkAtTheFirstRunQuestionOpensTheAudioMIDIPreferencesWindow)
{
    auto application = Make(nullptr);
    TestSupport::CRecordingMessageBoxes boxes(kOk);
    application->OnStart(m_application);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    // The cast succeeds only for the application's own window type, so it also shows that no
    // recording window was put in.
    auto* prefs = dynamic_cast<VeskExt::StandAlonePlugin::CAppPrefsWindow*>(application->GetPrefsWindow());
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->GetWindow().IsCreated());
    EXPECT_STREQ(prefs->GetWindow().GetTitle(), "Audio/MIDI Preferences");
    EXPECT_EQ(Quit(*application), 0);
    // The pointer is still valid, since the window object belongs to the application, which lives
    // until the end of the test; only the native window has gone.
    EXPECT_FALSE(prefs->GetWindow().IsCreated()) << "quitting closes it";
}

// When the run command could not start a JACK server, the program says so at start and what to do.
TEST_F(PluginApplicationTest, ARunWhoseJackServerCouldNotStartSaysSoAndWhatToDo)
{
    // Set before OnStart, which is where the message is expected, and put back at the end of the
    // test so that later starts do not show it.
    const TestSupport::CScopedEnvironment failed("LUMBRA_JACK_FAILED", "1");
    auto application = Make(nullptr);
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    application->OnStart(m_application);
    // Only the first box is examined. This run has no set-up file either, so the first-run
    // question may come after it.
    ASSERT_FALSE(boxes.GetBoxes().empty());
    EXPECT_EQ(boxes.GetBoxes().front().messageText, "No JACK Server");
    EXPECT_EQ(boxes.GetBoxes().front().informativeText,
              "No JACK server could be started for this run, so Lumbra runs without an audio device: nothing is heard and "
              "nothing comes in.\n\nTo hear it, start a JACK server (for example \"jackd -d alsa\", or with QjackCtl), then "
              "choose JACK as the driver and press \"Restart Audio Engine\" in Audio/MIDI Preferences (Ctrl+P).");
    EXPECT_EQ(Quit(*application), 0);
}

// The menu bar's About box says the product's version and maker.
TEST_F(PluginApplicationTest, TheMenuBarsAboutBoxSaysTheVersion)
{
    auto application = Make(nullptr);
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    application->OnStart(m_application);
    auto& native = *static_cast<GUI::Native::CNativeMenu*>(application->GetMainMenu()->GetNativeHandle());
    // The bar's first item is the application menu; File and Edit follow at 1 and 2.
    GUI::Native::CNativeMenu* app = native.GetItem(0)->submenu;
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->GetItem(0)->title.rfind("About", 0), 0u) << app->GetItem(0)->title;
    // The start has already asked its first-run question, so the About box is counted from here
    // and read from the back of the list.
    const size_t before = boxes.GetBoxes().size();
    EXPECT_TRUE(app->ChooseItem(0));
    ASSERT_EQ(boxes.GetBoxes().size(), before + 1);
    const Audio::DSP::IConstFilterProductInfo& info = ProductEntry::GetProductInfo();
    EXPECT_EQ(boxes.GetBoxes().back().messageText, std::string("About ") + info.GetName());
    const std::string text = boxes.GetBoxes().back().informativeText;
    EXPECT_EQ(text.rfind(std::string(info.GetName()) + " version " + info.GetVersion(), 0), 0u) << text;
    // An empty version would still pass the prefix check above, so it is ruled out on its own.
    EXPECT_NE(std::string(info.GetVersion()), "");
    EXPECT_EQ(Quit(*application), 0);
}

TEST_F(PluginApplicationTest, TheFileAndEditMenusCarrySaveUndoRedoAndThePreferences)
{
    std::vector<std::string> log;
    auto application = Make(&log);
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    application->OnStart(m_application);
    GUI::IMenu* main = application->GetMainMenu();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(m_application.GetMainMenu(), main);
    auto& native = *static_cast<GUI::Native::CNativeMenu*>(main->GetNativeHandle());
    // The application menu, File and Edit. The loop below depends on this, reading table row m
    // from bar item m + 1.
    ASSERT_EQ(native.GetItemCount(), 3);
    struct Row {
        const char* title;
        const char* key;
    };
    // Titles and keys are compared with their case: "s" against "S" is what tells the keys of Save
    // and Save As... apart.
    const struct {
        const char* title;
        std::vector<Row> rows;
    } menus[] = {
        {"File", {{"Save", "s"}, {"Save As...", "S"}}},
        {"Edit", {{"Undo", "z"}, {"Redo", "Z"}, {"Audio/MIDI Preferences", "p"}}},
    };
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(menus[m].title);
        GUI::Native::CNativeMenu* menu = native.GetItem(m + 1)->submenu;
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(native.GetItem(m + 1)->title, menus[m].title);
        ASSERT_EQ(menu->GetItemCount(), static_cast<int>(menus[m].rows.size()));
        for (size_t i = 0; i < menus[m].rows.size(); ++i) {
            EXPECT_EQ(menu->GetItem(static_cast<int>(i))->title, menus[m].rows[i].title);
            EXPECT_EQ(menu->GetItem(static_cast<int>(i))->keyEquivalent, menus[m].rows[i].key);
        }
    }
    GUI::Native::CNativeMenu* edit = native.GetItem(2)->submenu;
    EXPECT_FALSE(edit->GetItem(0)->enabled) << "nothing to undo yet";
    // Item 2 of Edit is the preferences entry. The first-run question was answered with Cancel, so
    // the "open" found at the end of the log comes from this choice.
    EXPECT_TRUE(edit->ChooseItem(2));
    EXPECT_EQ(log.back(), "open");
    EXPECT_EQ(Quit(*application), 0);
    // m_application outlives the application object that made the menu, so quitting has to take
    // the menu off it or a dead pointer would stay behind.
    EXPECT_EQ(m_application.GetMainMenu(), nullptr);
}

TEST_F(PluginApplicationTest, OnlyFilesEndingInDotPresetOpenAsPresets)
{
    std::vector<std::string> log;
    auto application = Make(&log);
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    application->OnStart(m_application);
    const std::string preset = m_folder.Sub("Mix.preset");
    // Written by the core itself, so the content is known to load and the refusal below can only
    // come from the file's name.
    ASSERT_TRUE(application->GetCore().GetInternals().SavePresetFile(preset.c_str(), "Init"));
    const std::string upper = m_folder.Sub("Mix.Preset");
    ASSERT_EQ(std::rename(preset.c_str(), upper.c_str()), 0);
    EXPECT_FALSE(application->OpenFile(upper.c_str())) << "the extension is compared exactly";
    // The same file under its first name again: opening it now succeeds with nothing changed but
    // the case of one letter.
    ASSERT_EQ(std::rename(upper.c_str(), preset.c_str()), 0);
    EXPECT_TRUE(application->OpenFile(preset.c_str()));
    // The extension is right here but there is no file; the null path below is refused as well,
    // without a crash.
    EXPECT_FALSE(application->OpenFile(m_folder.Sub("Missing.preset").c_str()));
    EXPECT_FALSE(application->OpenFile(nullptr));
    EXPECT_STREQ(application->GetName(), "Tarnwick's Lumbra");
    EXPECT_EQ(Quit(*application), 0);
}

TEST_F(PluginApplicationTest, WithASkinTheMainWindowShowsTheCoresEditorAndClosingItQuits)
{
    // Made before the application so that the skin is in place when the start looks for one, and
    // removed after the application has gone.
    const TestSupport::CFixtureDefaultSkin skin;
    std::vector<std::string> log;
    auto application = Make(&log);
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    application->OnStart(m_application);
    auto& window = application->GetEditorWindow();
    ASSERT_TRUE(window.IsCreated());
    EXPECT_TRUE(window.IsShown());
    EXPECT_STREQ(window.GetTitle(), "Tarnwick's Lumbra");
    EXPECT_GT(window.GetSize().width, 0);
    // Checked just before the window is destroyed, so the stop seen afterwards is the work of
    // closing it.
    EXPECT_FALSE(m_application.IsStopped());
    window.Destroy();
    EXPECT_TRUE(m_application.IsStopped()) << "closing the main window ends the run";
    // Closing the window only asks the run to end; the handler's own shutdown still has to follow,
    // and it must cope with a window that is already gone.
    EXPECT_EQ(Quit(*application), 0);
}

// The start with a JACK server at another rate than the set-up's: the engine does not run, and
// the program says why in a box that offers the server's rate; taking it runs the engine.
TEST_F(PluginApplicationTest, AnEngineStoppedByARateTheServerDoesNotRunIsSaidWithTheServersRateOffered)
{
    TestSupport::Standalone::CFakeSubSystem& jack = m_audio.AddSubSystem("JACK Audio Connection Kit");
    jack.AddDevice("system", 2, 2);
    // The fake device now runs at 48000 Hz alone, while the file below asks for 44100 Hz. That
    // mismatch is what keeps the engine from starting.
    jack.onlyRate = 48000.0;
    (void)m_audio.AddSubSystem("Network Audio");
    const std::string path = CPrefsWindow::MakeSetupFilePath(&ProductEntry::GetPackageInfo());
    // WriteFile takes a path relative to the temporary folder, so the folder's length and one more
    // character for the slash are cut off the full path.
    m_folder.WriteFile(
        path.substr(m_folder.GetPath().size() + 1),
        R"(<Config configIndex="0" subSystemName="JACK" inputDeviceName="system" outputDeviceName="system")"
        R"( bufferSize="256" sampleRate="44100" tempo="120" timeSigTop="4" timeSigBottom="4">)"
        R"(<audioInputsMap itemCount="2" item0="0" item1="1"/><audioOutputsMap itemCount="2" item0="0" item1="1"/>)"
        R"(</Config>)");
    // Refusing comes first because each run saves its set-up at quit. The refused run leaves the
    // rate at 44100 Hz, so the second start meets the same mismatch; with the order reversed it
    // could find 48000 Hz already in the file.
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer == kOk ? "taken" : "refused");
        auto application = Make(nullptr);
        TestSupport::CRecordingMessageBoxes boxes(answer == kOk ? 0 : 1);
        // The reason must reach the standard error as well as the box, so that stream is captured
        // around the start alone.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(application->OnStart(m_application));
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes.GetBoxes().size(), 1u) << "configured: no first-run question";
        const auto& box = boxes.GetBoxes()[0];
        EXPECT_EQ(box.messageText, "Audio Engine Is NOT Running");
        EXPECT_EQ(box.informativeText, "The audio device \"system\" cannot run at 44100 Hz: it runs at 48000 Hz.");
        EXPECT_EQ(box.buttonTitles, (std::vector<std::string>{"Use 48000 Hz", "Cancel"}));
        EXPECT_NE(log.find("Lumbra: Audio Engine Is NOT Running: The audio device"), std::string::npos) << log;
        // Taking the offer changes the rate and starts the engine within the same OnStart.
        // Refusing leaves the engine stopped and the chosen 44100 Hz untouched.
        EXPECT_EQ(application->GetEngine().IsAudioRunning(), answer == kOk);
        EXPECT_EQ(application->GetEngine().GetSampleRate(), answer == kOk ? 48000.0 : 44100.0);
        EXPECT_EQ(Quit(*application), 0);
    }
}

// A set-up file that is there but cannot be read is said before the first-run question, kept as
// ".bad", and not replaced by the defaults at quit.
TEST_F(PluginApplicationTest, AnUnreadableSetupIsSaidBeforeTheFirstRunQuestionAndNotReplacedByTheDefaults)
{
    const std::string path = CPrefsWindow::MakeSetupFilePath(&ProductEntry::GetPackageInfo());
    const std::string relative = path.substr(m_folder.GetPath().size() + 1);
    // Well-formed XML whose rate is not a usable number, so the file is found and parsed but its
    // value is refused.
    m_folder.WriteFile(relative, R"(<Config sampleRate="nan"/>)");
    auto application = Make(nullptr);
    {
        TestSupport::CRecordingMessageBoxes boxes(kCancel);
        EXPECT_TRUE(application->OnStart(m_application));
        // The reading error and the first-run question share one box: the error opens the
        // informative text, and the usual question follows after a blank line.
        ASSERT_EQ(boxes.GetBoxes().size(), 1u);
        const auto& box = boxes.GetBoxes()[0];
        EXPECT_EQ(box.messageText, "Configure Audio Interface?");
        EXPECT_EQ(
            box.informativeText.rfind("The audio/MIDI set-up file \"" + path + "\" could not be read: \"sampleRate\" is nan", 0),
            0u)
            << box.informativeText;
        EXPECT_NE(box.informativeText.find("\n\nThe audio/MIDI interfaces have not been configured yet."), std::string::npos);
    }
    EXPECT_FALSE(application->IsConfigured());
    EXPECT_EQ(Quit(*application), 0);
    struct stat info {};
    // The set-up's own path is empty after quitting: the bad file was moved away and no defaults
    // were written in its place.
    EXPECT_NE(::stat(path.c_str(), &info), 0) << "nothing the user chose to write";
    // The kept copy holds exactly what was written above, so the user can still repair it by hand.
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(path + ".bad"), R"(<Config sampleRate="nan"/>)");
}

// Nobody answers a box on windows nobody sees: a run on the offscreen windows of a program without
// a display asks nothing and says the question on the standard error.
TEST_F(PluginApplicationTest, ARunWithoutADisplayAsksNothing)
{
    // Built without Make, which would set unattended to false; here that setting keeps its
    // default, which is what the test is about.
    CPluginApplication::CServices services;
    services.audioSystem = &m_audio;
    services.midiSystem = &m_midiSystem;
    auto application = std::make_unique<CPluginApplication>(std::move(services));
    // Would answer Ok if a box did appear, so a question asked by mistake would also show as an
    // open preferences window further down.
    TestSupport::CRecordingMessageBoxes boxes(kOk);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(application->OnStart(m_application));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_NE(log.find("Lumbra: Configure Audio Interface? The audio/MIDI interfaces have not been configured yet."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("taken as \"Cancel\""), std::string::npos) << log;
    auto* prefs = dynamic_cast<VeskExt::StandAlonePlugin::CAppPrefsWindow*>(application->GetPrefsWindow());
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->GetWindow().IsCreated());
    EXPECT_EQ(Quit(*application), 0);
}

// What the application does at a moment of its start: the engine running or not, the core's
// editor open in the main window or not.
std::string StartState(CPluginApplication& application)
{
    // The editor is looked up in the main window instead of asking whether the window is shown, so
    // a window still without its editor reads as "no editor".
    return std::string(application.GetEngine().IsAudioRunning() ? "engine running" : "engine stopped") +
           (application.GetEditorWindow().GetEditor() != nullptr ? ", editor open" : ", no editor");
}

// The start in its two orders, on the first run (the question answered "Cancel"): with the data
// folder's splash image the splash screen says each step, and the editor opens after the engine
// started and after the question; without the image the editor opens first and nothing is said.
TEST_F(PluginApplicationTest, TheSplashImageMovesTheUserInterfaceAfterTheEngineStartAndTheQuestion)
{
    struct Case {
        const char* name;
        bool withImage;
        std::vector<std::string> log;
    };
    // With the image, the question finds the engine running and no editor yet; without it, the
    // editor is already open at that point and no step is logged. Loading, saving and closing keep
    // their order in both rows.
    const std::vector<Case> cases = {
        {"with the splash image",
         true,
         {"Loading application...: engine stopped, no editor", "Loading audio engine...: engine stopped, no editor", "load",
          "Starting audio engine...: engine stopped, no editor", "Configure Audio Interface?: engine running, no editor",
          "Loading user interface...: engine running, no editor", "save (running)", "close"}},
        {"without it", false, {"load", "Configure Audio Interface?: engine running, editor open", "save (running)", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the application, so it is destroyed after it: the image comes back and
        // the picture cache is emptied at the end of each case, once nothing uses them.
        std::optional<CWithoutSplashImage> noImage;
        if (!c.withImage) {
            noImage.emplace();
            ASSERT_TRUE(noImage->IsAside()) << "the data folder ships the splash image";
        }
        std::remove(SetupPath().c_str());
        std::vector<std::string> log;
        // The callbacks need the application before it exists, so they capture this pointer by
        // reference. It is filled in after Make and before OnStart, the call in which they run.
        CPluginApplication* started = nullptr;
        CPluginApplication::CServices services;
        services.startSteps = [&](const char* step) {
            ASSERT_NE(started->GetSplashScreen(), nullptr);
            // The step must already be on the splash screen when it is announced, so the widget's
            // text is compared with the callback's argument.
            EXPECT_STREQ(started->GetSplashScreen()->GetMessageWidget().GetTextValue().GetValue(), step);
            log.push_back(std::string(step) + ": " + StartState(*started));
        };
        auto application = Make(&log, std::move(services));
        started = application.get();
        {
            CLoggingMessageBoxes boxes(kCancel,
                                       [&](const std::string& title) { log.push_back(title + ": " + StartState(*started)); });
            EXPECT_TRUE(application->OnStart(m_application));
        }
        EXPECT_EQ(application->GetSplashScreen(), nullptr) << "the splash screen goes at the end of the start";
        EXPECT_NE(application->GetEditorWindow().GetEditor(), nullptr);
        EXPECT_TRUE(application->GetEditorWindow().IsShown());
        EXPECT_EQ(Quit(*application), 0);
        // Compared after Quit, because the last two entries, the save and the close, are made
        // there.
        EXPECT_EQ(log, c.log);
    }
}

// With the splash image the engine runs on its own before the user interface loads: on the
// device-less driver its first block is processed while the main window has no editor yet.
TEST_F(PluginApplicationTest, WithTheSplashImageTheFirstBlockIsProcessedBeforeTheEditorOpens)
{
    const std::string path = CPrefsWindow::MakeSetupFilePath(&ProductEntry::GetPackageInfo());
    m_folder.WriteFile(
        path.substr(m_folder.GetPath().size() + 1),
        R"(<Config configIndex="0" subSystemName="None" inputDeviceName="Input" outputDeviceName="Output")"
        R"( bufferSize="256" sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4">)"
        R"(<audioInputsMap itemCount="2" item0="0" item1="1"/><audioOutputsMap itemCount="2" item0="0" item1="1"/>)"
        R"(</Config>)");
    CPluginApplication* started = nullptr;
    bool processedBeforeEditor = false;
    CPluginApplication::CServices services;
    // The real audio system in place of the fake one, as this test needs a driver that processes
    // blocks by itself. Make leaves it alone because it is not null.
    services.audioSystem = &Audio::IOPortAudioImpl::GetAudioSystem();
    services.startSteps = [&](const char* step) {
        if (std::string(step) != "Loading user interface...")
            return;
        // An engine that never processes a block ends the wait after 20 seconds and fails the
        // test, instead of hanging it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The start waits for this callback to return, so the editor cannot open meanwhile. The
        // count can rise here only if the engine already runs on a thread of its own.
        while (started->GetEngine().GetAudioCallback().GetProcessedFrames() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        // Both conditions are read again after the loop, since it may have ended by running out of
        // time.
        processedBeforeEditor =
            started->GetEngine().GetAudioCallback().GetProcessedFrames() > 0 && started->GetEditorWindow().GetEditor() == nullptr;
    };
    auto application = Make(nullptr, std::move(services));
    started = application.get();
    TestSupport::CRecordingMessageBoxes boxes(kCancel);
    EXPECT_TRUE(application->OnStart(m_application));
    // The file was accepted, so no first-run question is expected; on failure the recorded boxes'
    // text tells what was wrong.
    EXPECT_TRUE(application->IsConfigured()) << boxes.GetText();
    // Also fails when the step was not announced at all, since the flag starts as false.
    EXPECT_TRUE(processedBeforeEditor);
    EXPECT_NE(application->GetEditorWindow().GetEditor(), nullptr);
    EXPECT_EQ(Quit(*application), 0);
}

} // namespace
