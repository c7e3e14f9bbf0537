/*
 * Builds the set-up windows and runs the settings dialog behind the editor's window interface. One
 * template holds either set-up dialog by value and forwards the editor's calls to it, so the
 * dialogs themselves need not know that interface. The settings dialog works on a request
 * structure of its own, which is filled from the editor's request before the run.
 */
#include "audio/plugin/settingsgui/CEditorWindows.h"

#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/settingsgui/CGUIActionTriggerSetupDialog.h"
#include "audio/plugin/settingsgui/CGUIControlSetupDialog.h"
#include "audio/plugin/settingsgui/CPluginSettingsRun.h"

namespace Vesk::Audio::Plugin {

namespace {

// One set-up dialog seen as the editor's set-up window.
template <class TDialog>
class TSetupWindow final : public IEditorSetupWindow {
public:
    template <class... TArgs>
    explicit TSetupWindow(TArgs&&... args) : m_dialog(std::forward<TArgs>(args)...)
    {
    }
    // The interface returns nothing, so the dialog's success flag ends here.
    void ShowOver(GUI::IWidget* parent, const Core::C2DPoint* screenPoint) override
    {
        (void)m_dialog.ShowOver(parent, screenPoint);
    }
    Core::IEventProvider& GetChangeEvents() override { return m_dialog.GetChangeEvents(); }

private:
    TDialog m_dialog;
};

} // namespace

std::unique_ptr<IEditorSetupWindow> CEditorWindows::MakeControlSetupWindow(IMIDICCSetting& setting,
                                                                           CConstMIDICCMessageTimerProxy& messages,
                                                                           const DataModel::Objects::IConstParamInfo& param,
                                                                           Core::ICapture& capture, bool output)
{
    // The dialog keeps references to the setting and the parameter, not copies, so they have to
    // live as long as the returned window.
    return std::make_unique<TSetupWindow<CGUIControlSetupDialog>>(setting, messages, param, capture, output);
}

std::unique_ptr<IEditorSetupWindow> CEditorWindows::MakeTriggerSetupWindow(IMIDIActionTriggerSetting& setting,
                                                                           CConstMIDICCMessageTimerProxy& messages,
                                                                           const char* name, Core::ICapture& capture)
{
    // The name is copied into the dialog, so the caller's string is needed only during this call.
    return std::make_unique<TSetupWindow<CGUIActionTriggerSetupDialog>>(setting, messages, name, capture);
}

bool CEditorWindows::RunSettingsDialog(SSettingsDialogRequest& request)
{
    SPluginSettingsRequest run;
    // The two requests are separate types: a field added to both reaches the dialog only if it is
    // copied here too.
    run.title = request.title;
    run.owner = request.owner;
    run.messages = request.messages;
    run.skinFile = request.skinFile;
    run.skinSelection = request.skinSelection;
    run.inputParams = request.inputParams;
    run.inputSettings = request.inputSettings;
    run.outputParams = request.outputParams;
    run.outputSettings = request.outputSettings;
    run.refreshRate = request.refreshRate;
    run.useGlobalSkin = request.useGlobalSkin;
    run.useGlobalInput = request.useGlobalInput;
    run.useGlobalOutput = request.useGlobalOutput;
    run.midiOutForInputs = request.midiOutForInputs;
    run.tab = request.tab;
    run.layout = request.layout;
    const bool ok = CPluginSettingsRun(run).Run();
    // A false result leaves the caller's skin file as it was.
    if (ok)
        request.skinFile = run.skinFile;
    return ok;
}

} // namespace Vesk::Audio::Plugin
