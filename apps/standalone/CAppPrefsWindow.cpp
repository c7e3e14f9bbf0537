/*
 * Puts the preferences window behind the IPrefsWindow interface and serves that window as the
 * maker of its trigger set-up dialog.
 */
#include "apps/standalone/CAppPrefsWindow.h"

#include "audio/plugin/settingsgui/CGUIActionTriggerSetupDialog.h"

namespace VeskExt::StandAlonePlugin {

CAppPrefsWindow::CAppPrefsWindow(CAudioMIDIEngine& engine, const Vesk::Audio::Plugin::IPackageInfo* package,
                                 Vesk::Audio::Plugin::IConstMIDICCMessage* messages)
    : m_window(engine, package, messages)
{
    // The factory base is private, so this conversion works only inside the class. With copying
    // deleted, the pointer handed over stays good as long as this object lives.
    m_window.SetTriggerSetupDialogFactory(this);
}

void CAppPrefsWindow::Close()
{
    // A window that is not created is left alone, so Close may come before any Open.
    if (m_window.IsCreated())
        m_window.Destroy();
}

std::unique_ptr<Vesk::GUI::CWindow>
CAppPrefsWindow::CreateTriggerSetupDialog(Vesk::Audio::Plugin::IMIDIActionTriggerSetting& setting,
                                          Vesk::Audio::Plugin::IConstMIDICCMessage* messages, const char* name,
                                          Vesk::Core::ICapture& capture)
{
    // The dialog learns from the last message received; without one there is nothing to learn.
    if (messages == nullptr)
        return nullptr;
    return std::make_unique<Vesk::Audio::Plugin::CGUIActionTriggerSetupDialog>(setting, *messages, name, capture);
}

} // namespace VeskExt::StandAlonePlugin
