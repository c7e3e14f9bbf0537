#include "apps/standalone/CPluginApplication.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/standalone/CAppPrefsWindow.h"
#include "apps/standalone/MainWindowFit.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/gui/application/IApplication.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/dialogs/CSplashScreen.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/MessageBox.h"
#include "product/entry/CProductScanSupport.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/CNetMixer.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::Plugin::CAudioPluginCreationRecord;

namespace {

constexpr int kConfigureOk = 0;
constexpr const char* kProgramName = "Lumbra";
constexpr const char* kDeviceProblemTitle = "Audio Device Not Available";
constexpr const char* kEngineStoppedTitle = "Audio Engine Is NOT Running";
// The question at Quit with changed work, and its answers.
// What the run command says when no JACK server could be started for the run.
constexpr const char* kJackFailedVariable = "LUMBRA_JACK_FAILED";
constexpr const char* kNoJackTitle = "No JACK Server";
constexpr const char* kNoJackText =
    "No JACK server could be started for this run, so Lumbra runs without an audio device: nothing is heard and "
    "nothing comes in.\n\nTo hear it, start a JACK server (for example \"jackd -d alsa\", or with QjackCtl), then "
    "choose JACK as the driver and press \"Restart Audio Engine\" in Audio/MIDI Preferences (Ctrl+P).";
// The mixer's recorder of the master output.
constexpr int32_t kMasterRecorder = 16;
constexpr const char* kKeepWorkText = "Your changes are lost if you don't save them.";
enum EKeepWork { kSaveWork = 0, kDontSave = 1, kCancelQuit = 2 };

// The file name the program was started by ("Lumbra" when the arguments give none).
std::string ProgramName(const GUI::IApplication& application)
{
    const char* path = application.GetArguments().GetCount() > 0 ? application.GetArguments().GetAt(0) : nullptr;
    const std::string name = path != nullptr ? std::filesystem::path(path).filename().string() : std::string();
    return name.empty() ? kProgramName : name;
}

} // namespace

CAudioPluginCreationRecord CPluginApplication::MakeDescription(const Audio::Plugin::CPackageInfo& packageInfo,
                                                               CAudioMIDIEngine* engine,
                                                               std::unique_ptr<Audio::DSP::IFilter> dspCore)
{
    // Starting the product registers the built-in effects its slots create.
    (void)ProductEntry::RegisterProductFactory();
    CAudioPluginCreationRecord record;
    record.dspCore = dspCore ? dspCore.release() : ProductEntry::CreateDSPFilter();
    record.outputRefreshRate = ProductEntry::GetDefaultOutputRefreshRate();
    record.productInfo = &ProductEntry::GetProductInfo();
    record.packageInfo = &packageInfo;
    ProductEntry::InitIOFeatures(record.features);
    if (engine != nullptr)
        record.hostObject = static_cast<Audio::Plugin::IAudioEngineControl*>(&engine->GetEngineControl());
    const Audio::Plugin::CAudioPluginDllFilePaths paths(&packageInfo);
    std::error_code error;
    const std::filesystem::path skin = std::filesystem::path(paths.GetSkinsFolder()) / "default.xml";
    if (std::filesystem::is_regular_file(skin, error))
        record.customGUI = ProductEntry::CreatePluginGUI();
    return record;
}

namespace {

CPluginApplication::PrefsWindowFactory DefaultPrefsFactory()
{
    return [](CAudioMIDIEngine& engine, const Audio::Plugin::CPackageInfo* packageInfo,
              Audio::Plugin::IConstMIDICCMessage* messages) {
        return std::unique_ptr<IPrefsWindow>(new CAppPrefsWindow(engine, packageInfo, messages));
    };
}

// The gate is installed before the core exists: no document the core reads loads a plug-in
// without it. The program's window is always there to ask in.
std::unique_ptr<Audio::PluginHost::CProgramPluginGate> MakePluginGate(System::IThreadInvoker& mainThread)
{
    auto gate = std::make_unique<Audio::PluginHost::CProgramPluginGate>(mainThread, true);
    gate->SetVSTFolders(ProductEntry::CProductScanSupport::Get().GetVSTSearchPaths());
    gate->Install();
    return gate;
}

// The start's threads, begun here when the program began none before the application.
std::unique_ptr<CStartAhead> OwnStartAhead(CStartAhead* given)
{
    return given != nullptr ? nullptr : std::make_unique<CStartAhead>(ProductEntry::GetPackageInfo());
}

} // namespace

CPluginApplication::CPluginApplication() : CPluginApplication(CServices{}) {}

CPluginApplication::CPluginApplication(CServices services)
    : m_ownStartAhead(OwnStartAhead(services.startAhead)),
      m_startAhead(services.startAhead != nullptr ? *services.startAhead : *m_ownStartAhead),
      m_pluginGate(MakePluginGate(m_mainThread)),
      m_engine(services.audioSystem, services.midiSystem, services.mainThread != nullptr ? services.mainThread : &m_mainThread),
      m_packageInfo(ProductEntry::GetPackageInfo()),
      m_core(std::make_unique<Audio::Plugin::CAudioPluginFromCore>(new Audio::Plugin::CAudioPluginInternals(
          MakeDescription(m_packageInfo, &m_engine, m_startAhead.TakeDSPCore()), kInstanceName))),
      m_undo(&m_core->GetInternals().GetUndoHistory(), &Serialization::IHistoryManager::Undo,
             &Serialization::IHistoryManager::CanUndo, &Serialization::IHistoryManager::GetUndoStateEventProvider),
      m_redo(&m_core->GetInternals().GetUndoHistory(), &Serialization::IHistoryManager::Redo,
             &Serialization::IHistoryManager::CanRedo, &Serialization::IHistoryManager::GetRedoStateEventProvider),
      m_prefsFactory(services.prefsWindow ? std::move(services.prefsWindow) : DefaultPrefsFactory()),
      m_unattended(services.unattended), m_startSteps(std::move(services.startSteps))
{
    m_undo.GetInfoRecord().SetName("Undo");
    m_redo.GetInfoRecord().SetName("Redo");
    m_saveAction.GetInfoRecord().SetName("Save");
    m_saveAsAction.GetInfoRecord().SetName("Save As...");
    m_editorWindow.SetCloseQuestion([this] { return CanQuit(); });
    // The main window is the program: Escape gets its ordinary key handling there.
    m_editorWindow.SetCloseOnEscape(false);
}

CPluginApplication::~CPluginApplication()
{
    m_masterRecording.reset();
    // The menus go before the actions their items show.
    if (m_application != nullptr && m_mainMenu)
        InstallMainMenu(*m_application, nullptr);
    m_mainMenu.reset();
    m_engine.GetDeviceStoppedEvent()->RemoveListenerRef(m_deviceStoppedCommand);
    m_quitSignals.reset();
    m_prefsAction.reset();
    m_prefsWindow.reset();
    m_engine.SetProcessor(nullptr);
    // The editor window closes the core's editor before the core goes.
    (void)m_editorWindow.SetEditor(nullptr, nullptr, nullptr);
}

bool CPluginApplication::OnStart(GUI::IApplication& application)
{
    m_application = &application;
    // The main window's skin is pre-parsed beside the splash screen and the engine's start.
    if (Audio::Plugin::CAudioPluginSkinGUI* skin = GetSkinGUI())
        skin->StartPreParseAhead(m_startAhead.GetPreloads());
    // SIGTERM, SIGINT and SIGHUP end the run as Quit does, from the main loop.
    m_quitSignals = std::make_unique<CQuitSignals>(GUI::Native::CNativeLoop::Main(), [&application] { application.Quit(); });
    ReadRunOptions(application);
    StartAudioSystemAhead(application);
    const bool splashShown = ShowSplash();
    m_engine.SetProcessor(m_core->GetProcessor());
    m_engine.Init();
    m_engine.GetDeviceStoppedEvent()->AddListenerRef(m_deviceStoppedCommand);
    m_prefsWindow = m_prefsFactory(m_engine, &m_packageInfo, &m_core->GetInternals().GetMIDIController().GetLastMessage());
    m_prefsWindow->SetProblemReporter([this](const std::string& text) { m_notices.Tell("Settings Not Saved", text); });
    m_prefsAction = std::make_unique<CPrefsAction>(m_prefsWindow.get(), &IPrefsWindow::Open);
    m_prefsAction->GetInfoRecord().SetName("Audio/MIDI Preferences");
    application.SetMainWindow(&m_editorWindow);
    application.SetQuitOnMainWindowClose(true);
    BuildMenus(application);
    m_editorWindow.Show(false);
    if (!splashShown)
        LoadUserInterface();
    InstallMainMenu(application, m_mainMenu.get());
    m_configured = m_prefsWindow->LoadSetupFile();
    if (splashShown)
        SayStartStep("Starting audio engine...");
    m_engine.OpenAudio(false);
    m_engine.Start();
    m_prefsWindow->NoteStartSettings();
    TellDeviceProblem();
    const bool configureNow = !m_configured && AskToConfigure();
    if (splashShown) {
        SayStartStep("Loading user interface...");
        LoadUserInterface();
    }
    m_startAhead.EndStart();
    m_splash.reset();
    // The preferences open once the main window is up, as a window of its own that stays above it;
    // opened before, they came up behind it.
    if (configureNow)
        OpenPrefs();
    StartRunMonitor(application);
    StartMasterRecording();
    return true;
}

void CPluginApplication::StartMasterRecording()
{
    auto* mixer = dynamic_cast<PluginsFilters::CNetMixer*>(m_core->GetInternals().GetDSPCore());
    if (mixer == nullptr)
        return;
    Audio::Plugin::CAudioPluginSkinGUI* skinGUI = GetSkinGUI();
    m_masterRecording = std::make_unique<CMasterRecording>(
        mixer->GetRecorder(kMasterRecorder),
        [this]() -> AppEngine::IAppObjectsDictionary* {
            Audio::Plugin::CAudioPluginSkinGUI* skin = GetSkinGUI();
            if (skin == nullptr || !skin->GetSkinWidget().IsStarted())
                return nullptr;
            return &skin->GetSkinWidget().GetSkinUI().GetModel().GetObjects();
        },
        m_notices, skinGUI != nullptr ? &skinGUI->GetSkinWidget().GetLoadedChangedEventProvider() : nullptr);
}

void CPluginApplication::ReadRunOptions(GUI::IApplication& application)
{
    std::string error;
    if (!CRunMonitor::ParseOptions(application.GetArguments(), m_runOptions, error))
        std::fprintf(stderr, "Lumbra: %s\n", error.c_str());
    // Without a display nothing shows what the program does: it says so once a second.
    GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent();
    m_runOptions.report = windows == nullptr || dynamic_cast<GUI::Native::CX11Backend*>(&windows->GetBackend()) == nullptr;
    // Nobody answers a question on a window nobody sees, nor in a run that ends by itself: such a
    // run shows nothing modal.
    m_notices = CUserNotices(m_unattended.value_or(m_runOptions.report || m_runOptions.seconds > 0));
    if (m_notices.IsUnattended() && !m_unattendedBoxes)
        m_unattendedBoxes = std::make_unique<CUnattendedMessageBoxes>();
}

void CPluginApplication::StartRunMonitor(GUI::IApplication& application)
{
    m_runMonitor = std::make_unique<CRunMonitor>(application, m_engine, m_runOptions);
    for (const std::string& file : m_runOptions.files)
        if (!OpenFile(file.c_str()))
            std::fprintf(stderr, "Lumbra: \"%s\" is not a preset that could be opened\n", file.c_str());
}

// The program's JACK client (and so its ports) carries the program's name. PortAudio's start
// probes the host APIs (JACK's mostly waits): it runs beside the splash screen.
void CPluginApplication::StartAudioSystemAhead(GUI::IApplication& application)
{
    if (&m_engine.GetAudioSystem() != &Audio::IOPortAudioImpl::GetAudioSystem())
        return;
    Audio::IOPortAudioImpl::GetAudioSystem().SetClientName(ProgramName(application));
    Audio::IOPortAudioImpl::GetAudioSystem().InitializeAhead();
}

bool CPluginApplication::ShowSplash()
{
    auto splash = std::make_unique<GUI::Dialogs::CSplashScreen>();
    const Audio::Plugin::CAudioPluginDllFilePaths paths(&m_packageInfo);
    const std::string folder = paths.GetDataFolder() != nullptr ? paths.GetDataFolder() : "";
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    if (!splash->LoadImage((std::filesystem::path(folder) / CStartAhead::kSplashImage).c_str(), CStartAhead::kSplashScale))
        return false;
    splash->SetInfoText(ProductEntry::GetProductInfo().GetVersion());
    if (!splash->CreateNative(nullptr))
        return false;
    splash->Show(true);
    m_splash = std::move(splash);
    SayStartStep("Loading application...");
    SayStartStep("Loading audio engine...");
    return true;
}

void CPluginApplication::SayStartStep(const char* step)
{
    m_splash->SetMessage(step);
    if (m_startSteps)
        m_startSteps(step);
}

void CPluginApplication::BuildMenus(GUI::IApplication& application)
{
    m_mainMenu.reset(
        application.CreateDefaultMainMenu(new Core::TCommand<CPluginApplication>(this, &CPluginApplication::OpenPrefs),
                                          new Core::TCommand<CPluginApplication>(this, &CPluginApplication::ShowAbout), true));
    auto* file = new GUI::CMenu("File");
    (void)file->AddItem(&m_saveAction, false, "s");
    (void)file->AddItem(&m_saveAsAction, false, "S");
    (void)m_mainMenu->AddSubMenu(file, true);
    auto* edit = new GUI::CMenu("Edit");
    (void)edit->AddItem(&m_undo, false, "z");
    (void)edit->AddItem(&m_redo, false, "Z");
    (void)edit->AddItem(m_prefsAction.get(), false, "p");
    (void)m_mainMenu->AddSubMenu(edit, true);
}

void CPluginApplication::InstallMainMenu(GUI::IApplication& application, GUI::IMenu* menu)
{
    application.SetMainMenu(menu);
    if (GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent())
        windows->GetDispatcher().SetMainMenu(menu != nullptr ? static_cast<GUI::Native::CNativeMenu*>(menu->GetNativeHandle())
                                                             : nullptr);
}

void CPluginApplication::LoadUserInterface()
{
    auto* skin = dynamic_cast<Audio::Plugin::CAudioPluginSkinGUI*>(m_core->GetInternals().GetCustomGUI());
    if (skin != nullptr) {
        // A skin that fails in an unattended run falls back to the default one without a file dialog.
        skin->SetAsksNothing(m_notices.IsUnattended());
        // The undo history's first step serializes the whole state: the window is asked for first,
        // and the X server maps it while the step is taken.
        skin->LeaveNextOpenStep();
    }
    // The editor's open waits for the skin's pre-parse: the menu bar is laid out meanwhile, and the
    // window's bar, made once the skin is built, finds its font and titles laid out.
    MeasureMenuBarAhead();
    Audio::Plugin::IPluginEditor* editor = m_core->GetEditor();
    if (editor != nullptr && !m_scrolledEditor)
        m_scrolledEditor = std::make_unique<CScrolledEditor>(m_editorWindow, *editor,
                                                             [this](Core::CColor& color) { return GetSkinBackground(color); });
    (void)m_editorWindow.SetEditor(m_scrolledEditor.get(), &m_core->GetProductInfo(), nullptr);
    FitIntoWorkArea();
    ShowMenuBar();
    m_editorWindow.Show(true);
    if (skin != nullptr)
        skin->TakeOpenStep();
}

// The first window takes the editor's size where the screen's work area holds it, and opens
// smaller (scrolling the editor) on a small screen.
void CPluginApplication::FitIntoWorkArea()
{
    SScreenArea area{0, 0, GUI::Native::INativeBackend::kDefaultScreenWidth, GUI::Native::INativeBackend::kDefaultScreenHeight};
    if (GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent())
        area.known = windows->GetBackend().GetWorkArea(area.x, area.y, area.width, area.height);
    const int menuBar = m_mainMenu ? static_cast<int>(GUI::Native::CMenuBar::kHeight) : 0;
    const int scroller = static_cast<int>(GUI::Widgets::CScrollablePane::kScrollerWidth);
    const SWindowPlace place = FitMainWindow(m_editorWindow.GetSize(), menuBar, scroller, area);
    if (place.size.width != m_editorWindow.GetSize().width || place.size.height != m_editorWindow.GetSize().height)
        m_editorWindow.SetSize(place.size);
    (void)m_editorWindow.SetPosition({place.x, place.y});
}

bool CPluginApplication::GetSkinBackground(Core::CColor& color)
{
    auto* skin = dynamic_cast<Audio::Plugin::CAudioPluginSkinGUI*>(m_core->GetInternals().GetCustomGUI());
    return skin != nullptr && skin->GetSkinWidget().GetBackgroundColor(color);
}

// The application's menus show as a bar above the editor, and the editor's window is the one the
// dialogs belong to.
void CPluginApplication::ShowMenuBar()
{
    auto* native = static_cast<GUI::Native::CNativeWindow*>(m_editorWindow.GetNativeHandle());
    GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent();
    if (native == nullptr || windows == nullptr || !m_mainMenu)
        return;
    windows->SetMainWindow(native);
    native->SetMenuBar(static_cast<GUI::Native::CNativeMenu*>(m_mainMenu->GetNativeHandle()), GetName());
}

void CPluginApplication::MeasureMenuBarAhead()
{
    if (!m_mainMenu || GUI::Native::CBackendWindows::GetCurrent() == nullptr)
        return;
    if (auto* menu = static_cast<GUI::Native::CNativeMenu*>(m_mainMenu->GetNativeHandle()))
        GUI::Native::CMenuBar::MeasureAhead(*menu, GetName());
}

bool CPluginApplication::AskToConfigure()
{
    // A file that was there but unreadable is said first, then the first run's question.
    const std::string problem = m_prefsWindow->GetSetupProblem();
    const std::string text = problem.empty() ? kConfigureText : problem + "\n\n" + kConfigureText;
    return m_notices.Ask(kConfigureTitle, text, {"Ok", "Cancel"}, GUI::kMessageBoxNone) == kConfigureOk;
}

void CPluginApplication::TellDeviceProblem()
{
    // The run command found no JACK server and could not start one: the program runs on the
    // device-less driver it chose.
    if (const char* failed = std::getenv(kJackFailedVariable); failed != nullptr && failed[0] != '\0') {
        m_notices.Tell(kNoJackTitle, kNoJackText);
        return;
    }
    const std::string problem = m_engine.GetDeviceProblem();
    if (problem.empty())
        return;
    const double offered = m_engine.GetOfferedSampleRate();
    if (offered <= 0.0) {
        m_notices.Tell(kDeviceProblemTitle, problem);
        return;
    }
    char use[64];
    std::snprintf(use, sizeof(use), "Use %.0f Hz", offered);
    if (m_notices.Ask(kEngineStoppedTitle, problem, {use, "Cancel"}, GUI::kMessageBoxWarning) == 0)
        m_engine.SetSampleRate(offered);
}

void CPluginApplication::OpenPrefs()
{
    if (m_prefsWindow)
        m_prefsWindow->Open();
}

int CPluginApplication::OnQuit()
{
    m_runMonitor.reset();
    m_masterRecording.reset();
    if (m_prefsWindow)
        m_prefsWindow->SaveSetupFile();
    m_engine.Stop();
    // What the run processed in all, the stream now stopped (a run report's last line).
    if (m_runOptions.report || m_runOptions.seconds > 0)
        CRunMonitor::ReportEnd(m_engine);
    if (m_prefsWindow)
        m_prefsWindow->Close();
    m_editorWindow.Destroy();
    if (m_application != nullptr)
        InstallMainMenu(*m_application, nullptr);
    m_mainMenu.reset();
    return 0;
}

Audio::Plugin::CAudioPluginSkinGUI* CPluginApplication::GetSkinGUI()
{
    return dynamic_cast<Audio::Plugin::CAudioPluginSkinGUI*>(m_core->GetInternals().GetCustomGUI());
}

bool CPluginApplication::CanQuit()
{
    Audio::Plugin::CAudioPluginSkinGUI* skin = GetSkinGUI();
    if (skin == nullptr || !skin->IsChangedSincePresetLoaded() || m_notices.IsUnattended())
        return true;
    char* current = m_core->GetInternals().GetCurrentPresetName();
    const std::string name = current != nullptr ? current : "";
    delete[] current;
    const std::string question = "Do you want to save the changes to \"" + name + "\" before quitting?";
    switch (m_notices.Ask(question, kKeepWorkText, {"Save", "Don't Save", "Cancel"}, GUI::kMessageBoxWarning)) {
    case kSaveWork: return skin->SaveChanges();
    case kDontSave: return true;
    default: return false;
    }
}

std::string CPluginApplication::GetAboutText()
{
    const Audio::DSP::IConstFilterProductInfo& info = m_core->GetProductInfo();
    std::string text = std::string(info.GetName()) + " version " + info.GetVersion();
    if (info.GetVendor() != nullptr && info.GetVendor()[0] != '\0')
        text += "\nby " + std::string(info.GetVendor());
    if (info.GetCopyright() != nullptr && info.GetCopyright()[0] != '\0')
        text += "\n" + std::string(info.GetCopyright());
    return text;
}

void CPluginApplication::ShowAbout()
{
    const std::string title = std::string("About ") + GetName();
    GUI::ShowInfoMessage(m_editorWindow.GetNativeHandle(), GetAboutText().c_str(), title.c_str());
}

void CPluginApplication::SaveWork()
{
    if (Audio::Plugin::CAudioPluginSkinGUI* skin = GetSkinGUI())
        (void)skin->SaveChanges();
}

void CPluginApplication::SaveWorkAs()
{
    if (Audio::Plugin::CAudioPluginSkinGUI* skin = GetSkinGUI())
        skin->SavePresetAs();
}

const char* CPluginApplication::GetName()
{
    return m_core->GetProductInfo().GetName();
}

bool CPluginApplication::OpenFile(const char* utf8Path)
{
    if (utf8Path == nullptr)
        return false;
    const std::string path = utf8Path;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.compare(dot, std::string::npos, kPresetExtension) != 0)
        return false;
    return m_core->GetInternals().LoadPresetFile(utf8Path, kPresetContext);
}

} // namespace VeskExt::StandAlonePlugin
