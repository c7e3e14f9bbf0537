#pragma once
// The audio/MIDI preferences window as the application holds it: the window with its set-up file,
// and the source of the tap-tempo trigger's set-up dialog that the window's General pane opens
// (the plug-in core's action trigger set-up dialog). Main thread.
#include "apps/standalone/IPrefsWindow.h"
#include "apps/standalone/prefs/CPrefsWindow.h"
#include "apps/standalone/prefs/ITriggerSetupDialogFactory.h"

namespace VeskExt::StandAlonePlugin {

class CAppPrefsWindow : public IPrefsWindow, private ITriggerSetupDialogFactory {
public:
    // The engine (not owned) outlives the window; package and messages may be null.
    CAppPrefsWindow(CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::IPackageInfo* package,
                    Vesk::Audio::Plugin::IConstMIDICCMessage* messages);
    CAppPrefsWindow(const CAppPrefsWindow&) = delete;
    CAppPrefsWindow& operator=(const CAppPrefsWindow&) = delete;

    void Open() override { m_window.Open(); }
    [[nodiscard]] bool LoadSetupFile() override { return m_window.LoadSetupFile(); }
    void SaveSetupFile() override { (void)m_window.SaveSetupFile(); }
    [[nodiscard]] std::string GetSetupProblem() const override { return m_window.GetSetupFile().GetProblem(); }
    void NoteStartSettings() override { m_window.GetSetupFile().NoteStartSettings(); }
    void SetProblemReporter(std::function<void(const std::string&)> reporter) override
    {
        m_window.GetSetupFile().SetProblemReporter(std::move(reporter));
    }
    void Close() override;
    [[nodiscard]] CPrefsWindow& GetWindow() { return m_window; }

private:
    std::unique_ptr<Vesk::GUI::CWindow> CreateTriggerSetupDialog(Vesk::Audio::Plugin::IMIDIActionTriggerSetting& setting,
                                                                 Vesk::Audio::Plugin::IConstMIDICCMessage* messages,
                                                                 const char* name, Vesk::Core::ICapture& capture) override;

    CPrefsWindow m_window;
};

} // namespace VeskExt::StandAlonePlugin
