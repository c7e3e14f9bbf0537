#pragma once
// The standalone program's one preferences window, "Audio/MIDI Preferences": the engine's
// settings on three tabs, "General", "MIDI In" and "MIDI Out". Every control acts on the engine
// at once; the window applies nothing itself. The window owns the set-up file
// "audio-midi-setup.xml" in the user's preferences folder (vendor, then the program's name): the
// program reads it once at start-up (LoadSetupFile) and it is written whenever the window closes
// (by "Ok", Escape or the close button) and at quit (SaveSetupFile); CSetupFile says how.
//
// The window object lives from start-up to quit; its native window and the panes' controls only
// between Open and the next close. Main thread.
#include <memory>
#include <string>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/prefs/CGeneralPrefsPane.h"
#include "apps/standalone/prefs/CMIDIDevicesSelectPane.h"
#include "apps/standalone/prefs/CSetupFile.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/dialogs/CToolkitDialog.h"

namespace Vesk::Audio::Plugin {
class IConstMIDICCMessage;
class IPackageInfo;
} // namespace Vesk::Audio::Plugin
namespace Vesk::Layout {
class CGroupLayoutCell;
}

namespace VeskExt::StandAlonePlugin {

class CPrefsWindow : public Vesk::GUI::Dialogs::CToolkitDialog {
public:
    static constexpr const char* kTitle = "Audio/MIDI Preferences";
    static constexpr const char* kSetupFileName = CSetupFile::kFileName;

    // The engine (not owned) outlives the window. Without package information the vendor folder
    // is "Tarnwick Audio"; messages (may be null) is the core's last MIDI control message, for
    // the tap-tempo dialog. The set-up file's folders are created here when missing.
    CPrefsWindow(CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::IPackageInfo* package,
                 Vesk::Audio::Plugin::IConstMIDICCMessage* messages);
    // The same with the set-up file at a path of the caller's (its folder must exist).
    CPrefsWindow(CAudioMIDIEngine& engine, std::string setupFilePath, Vesk::Audio::Plugin::IConstMIDICCMessage* messages);
    ~CPrefsWindow() override;
    CPrefsWindow(const CPrefsWindow&) = delete;
    CPrefsWindow& operator=(const CPrefsWindow&) = delete;

    // Shows the window: creates, centres and shows it when it is not open, then brings it to the
    // front.
    void Open();
    // The set-up file (CSetupFile): reads it into the engine (true when the file was read and the
    // engine took it) and writes the engine's settings to it.
    [[nodiscard]] bool LoadSetupFile() { return m_setupFile.Load(); }
    bool SaveSetupFile() { return m_setupFile.Save(); }
    [[nodiscard]] CSetupFile& GetSetupFile() { return m_setupFile; }
    [[nodiscard]] const CSetupFile& GetSetupFile() const { return m_setupFile; }

    bool OnCreate(const Vesk::GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const Vesk::GUI::IEvent& event) override;

    [[nodiscard]] const std::string& GetSetupFilePath() const { return m_setupFilePath; }
    // Where the General pane's tap-tempo dialog comes from (not owned).
    void SetTriggerSetupDialogFactory(ITriggerSetupDialogFactory* factory) { m_general.SetTriggerSetupDialogFactory(factory); }
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    [[nodiscard]] Vesk::GUI::Widgets::CTabWidget& GetTabs() { return m_tabs; }
    [[nodiscard]] CGeneralPrefsPane& GetGeneralPane() { return m_general; }
    [[nodiscard]] CMIDIDevicesSelectPane& GetMIDIInputPane() { return m_midiInputs; }
    [[nodiscard]] CMIDIDevicesSelectPane& GetMIDIOutputPane() { return m_midiOutputs; }

    // The file's folder under the user's preferences folder: the vendor, then the program's name.
    [[nodiscard]] static std::string MakeSetupFilePath(const Vesk::Audio::Plugin::IPackageInfo* package);

private:
    class CPostedOk;

    void Construct();
    void CreateContent();
    void DestroyContent();
    void LayOut();
    void PostOk();
    void OnOk();

    CAudioMIDIEngine& m_engine;
    std::string m_setupFilePath;
    std::unique_ptr<Vesk::Layout::CGroupLayoutCell> m_rootCell;
    Vesk::Core::TCommand<CPrefsWindow> m_okCommand{this, &CPrefsWindow::PostOk};
    Vesk::GUI::Widgets::CButton m_okButton;
    Vesk::GUI::Widgets::CTabWidget m_tabs;
    CGeneralPrefsPane m_general;
    CMIDIDevicesSelectPane m_midiInputs;
    CMIDIDevicesSelectPane m_midiOutputs;
    CSetupFile m_setupFile{m_engine, m_setupFilePath};
    // Expires with the window: an "Ok" posted before the window went away then does nothing.
    std::shared_ptr<CPrefsWindow*> m_self = std::make_shared<CPrefsWindow*>(this);
};

} // namespace VeskExt::StandAlonePlugin
