#pragma once
// The standalone program's application object: it owns the audio/MIDI engine, builds the mixer's
// plug-in core as a plug-in format would, shows the core's editor in the main window, creates the
// preferences window and the menus, and runs start-up and shutdown in their order: the set-up
// file is read before the engine starts (a missing one brings the "Configure Audio Interface?"
// question) and written at quit before the engine stops. With the data folder's splash image the
// splash screen says the start's steps and the user interface loads after the engine starts (and
// after the question); without it the user interface loads first. Main thread (every operation).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/standalone/CMasterRecording.h"
#include "apps/standalone/CPicturesAhead.h"
#include "apps/standalone/CQuitSignals.h"
#include "apps/standalone/CRunMonitor.h"
#include "apps/standalone/CScrolledEditor.h"
#include "apps/standalone/CStartAhead.h"
#include "apps/standalone/CUnattendedMessageBoxes.h"
#include "apps/standalone/CUserNotices.h"
#include "apps/standalone/IPrefsWindow.h"
#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "audio/pluginhost/common/CProgramPluginGate.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/IHistoryManager.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/TActionWrapper.h"
#include "framework/gui/application/IApplicationHandler.h"
#include "framework/gui/native/CMainThreadInvoker.h"

namespace Vesk::Audio::Plugin {
class CAudioPluginSkinGUI;
class IConstMIDICCMessage;
} // namespace Vesk::Audio::Plugin
namespace Vesk::GUI {
class IApplication;
class IMenu;
namespace Dialogs {
class CSplashScreen;
}
} // namespace Vesk::GUI

namespace VeskExt::StandAlonePlugin {

class CPluginApplication : public Vesk::GUI::IApplicationHandler {
public:
    // Makes the preferences window from the engine, the package information and the core's last
    // MIDI control message (either may be null).
    using PrefsWindowFactory = std::function<std::unique_ptr<IPrefsWindow>(
        CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::CPackageInfo* packageInfo,
        Vesk::Audio::Plugin::IConstMIDICCMessage* midiMessages)>;

    // What the application runs on. Null systems are the process-wide PortAudio and MIDI ones;
    // without a factory the preferences are the "Audio/MIDI Preferences" window (CAppPrefsWindow).
    struct CServices {
        Vesk::Audio::IO::IAudioSystem* audioSystem = nullptr;
        Vesk::Audio::MIDIIO::IMIDISystem* midiSystem = nullptr;
        Vesk::System::IThreadInvoker* mainThread = nullptr;
        PrefsWindowFactory prefsWindow;
        // Whether nobody answers questions; unset: decided by the run (no window on a display, or
        // a timed run).
        std::optional<bool> unattended;
        // Hears each step of the start that the splash screen says, once it says it.
        std::function<void(const char* step)> startSteps;
        // What the start began before the application (it outlives the application); null: the
        // application begins it itself.
        CStartAhead* startAhead = nullptr;
    };

    static constexpr const char* kInstanceName = "App";
    static constexpr const char* kPresetExtension = ".preset";
    static constexpr const char* kPresetContext = "Init";
    static constexpr const char* kConfigureTitle = "Configure Audio Interface?";
    static constexpr const char* kConfigureText =
        "The audio/MIDI interfaces have not been configured yet.\nDo you want to open the audio preferences to set them up now?";

    // The record the product's entry fills, as a plug-in format builds it: the mixer (dspCore, or
    // one built here), the product
    // and package information, the features, the engine's control object (when an engine is
    // given), and the skinned editor when the data folder holds the default skin.
    [[nodiscard]] static Vesk::Audio::Plugin::CAudioPluginCreationRecord
    MakeDescription(const Vesk::Audio::Plugin::CPackageInfo& packageInfo, CAudioMIDIEngine* engine,
                    std::unique_ptr<Vesk::Audio::DSP::IFilter> dspCore = nullptr);

    CPluginApplication();
    explicit CPluginApplication(CServices services);
    ~CPluginApplication() override;
    CPluginApplication(const CPluginApplication&) = delete;
    CPluginApplication& operator=(const CPluginApplication&) = delete;

    // Start-up; always true.
    bool OnStart(Vesk::GUI::IApplication& application) override;
    // Shutdown: the set-up file, then the engine stops, then the windows close; answers 0.
    int OnQuit() override;
    // Quit and closing the main window ask first when the work changed since it was loaded or
    // saved: "Save" (then quits only once it is saved), "Don't Save" or "Cancel". A run nobody
    // answers does not ask.
    [[nodiscard]] bool CanQuit() override;
    [[nodiscard]] const char* GetName() override;
    // Loads a ".preset" file (the extension compared exactly) with the context "Init".
    bool OpenFile(const char* utf8Path) override;

    [[nodiscard]] CAudioMIDIEngine& GetEngine() { return m_engine; }
    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginFromCore& GetCore() { return *m_core; }
    [[nodiscard]] Vesk::Audio::PluginHost::CPluginEditorWindow& GetEditorWindow() { return m_editorWindow; }
    [[nodiscard]] IPrefsWindow* GetPrefsWindow() const { return m_prefsWindow.get(); }
    [[nodiscard]] Vesk::GUI::IMenu* GetMainMenu() const { return m_mainMenu.get(); }
    // The master recording's indicator once the program started (null before, and without one).
    [[nodiscard]] const CMasterRecording* GetMasterRecording() const { return m_masterRecording.get(); }
    // The splash screen while start-up shows it; null before and after, and in a start without
    // the data folder's splash image.
    [[nodiscard]] Vesk::GUI::Dialogs::CSplashScreen* GetSplashScreen() const { return m_splash.get(); }
    // Whether start-up read the set-up file.
    [[nodiscard]] bool IsConfigured() const { return m_configured; }

private:
    using CHistoryAction = Vesk::DataModel::Objects::TActionWrapper<Vesk::Serialization::IHistoryManager>;
    using CPrefsAction = Vesk::DataModel::Objects::TActionWrapper<IPrefsWindow>;

    // Names the program's JACK client and starts PortAudio ahead of the engine's set-up.
    void StartAudioSystemAhead(Vesk::GUI::IApplication& application);
    // False when the data folder has no splash image (nothing is shown then).
    bool ShowSplash();
    // Writes the step into the splash screen's status line.
    void SayStartStep(const char* step);
    void BuildMenus(Vesk::GUI::IApplication& application);
    // Null takes the menu away.
    static void InstallMainMenu(Vesk::GUI::IApplication& application, Vesk::GUI::IMenu* menu);
    void LoadUserInterface();
    void FitIntoWorkArea();
    // The colour of the skin's background, around the editor in a window larger than it.
    bool GetSkinBackground(Vesk::Core::CColor& color);
    void ShowMenuBar();
    // Lays the main window's menu bar out for this thread's text caches, ahead of the window.
    void MeasureMenuBarAhead();
    // Asks the first run's question; true when the user wants the preferences now.
    bool AskToConfigure();
    // Why the chosen audio device does not run, told at start (offering the rate it runs at) and
    // whenever the device stops under the running engine.
    void TellDeviceProblem();
    // The run options; whether the run is unattended.
    void ReadRunOptions(Vesk::GUI::IApplication& application);
    // The files of the command line, opened as the system's requests, and the run's clock.
    void StartRunMonitor(Vesk::GUI::IApplication& application);
    void OpenPrefs();
    // The core's skinned editor; null without one.
    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginSkinGUI* GetSkinGUI();
    // The File menu's Save (Ctrl+S): into the preset's file, or a file the user chooses.
    void SaveWork();
    void SaveWorkAs();
    // The menu bar's About box: the product's name and version, its maker and copyright.
    void ShowAbout();
    [[nodiscard]] std::string GetAboutText();
    // The MASTER strip's indicator and switch over the mixer's master recorder.
    void StartMasterRecording();

    // The mixer, the splash image and the default skin's pictures, begun first, beside the back end's open
    // and the core's build; the pictures are held until the main window is up.
    std::unique_ptr<CStartAhead> m_ownStartAhead;
    CStartAhead& m_startAhead;
    // The documents' plug-in gate and the invoker its questions run on, made before the core and
    // gone after it:
    // every slot value that checks a document's plug-in comes after it.
    Vesk::GUI::CMainThreadInvoker m_mainThread;
    std::unique_ptr<Vesk::Audio::PluginHost::CProgramPluginGate> m_pluginGate;
    CAudioMIDIEngine m_engine;
    Vesk::Audio::Plugin::CPackageInfo m_packageInfo;
    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> m_core;
    Vesk::Audio::PluginHost::CPluginEditorWindow m_editorWindow;
    // The core's editor as the main window shows it: scrolled in a window smaller than it.
    std::unique_ptr<CScrolledEditor> m_scrolledEditor;
    std::unique_ptr<IPrefsWindow> m_prefsWindow;
    std::unique_ptr<Vesk::GUI::IMenu> m_mainMenu;
    std::unique_ptr<CMasterRecording> m_masterRecording;
    CHistoryAction m_undo;
    CHistoryAction m_redo;
    Vesk::DataModel::Objects::CAction m_saveAction{
        new Vesk::Core::TCommand<CPluginApplication>(this, &CPluginApplication::SaveWork), true};
    Vesk::DataModel::Objects::CAction m_saveAsAction{
        new Vesk::Core::TCommand<CPluginApplication>(this, &CPluginApplication::SaveWorkAs), true};
    std::unique_ptr<CPrefsAction> m_prefsAction;
    PrefsWindowFactory m_prefsFactory;
    std::unique_ptr<CRunMonitor> m_runMonitor;
    std::unique_ptr<CQuitSignals> m_quitSignals;
    std::optional<bool> m_unattended;
    std::function<void(const char*)> m_startSteps;
    std::unique_ptr<Vesk::GUI::Dialogs::CSplashScreen> m_splash;
    CRunMonitor::COptions m_runOptions;
    CUserNotices m_notices{false};
    // An unattended run's message boxes, said on the standard error instead of shown.
    std::unique_ptr<CUnattendedMessageBoxes> m_unattendedBoxes;
    Vesk::GUI::IApplication* m_application = nullptr;
    bool m_configured = false;
    Vesk::Core::TCommand<CPluginApplication> m_deviceStoppedCommand{this, &CPluginApplication::TellDeviceProblem};
};

} // namespace VeskExt::StandAlonePlugin
