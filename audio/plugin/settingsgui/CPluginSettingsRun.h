#pragma once
// One opening of the plug-in settings dialog from plain working values, in the order the dialog
// expects of its opener: the dialog is built over the request, created hidden under the owner's
// window, titled, centred, given its saved layout and the asked-for tab, shown and run modally;
// on Ok the skin file, refresh rate and switches are written back into the request (the setting
// collections are edited in place throughout); on Ok and on Cancel alike the layout is saved
// again. The editor's settings commands fill a request and call Run. Main thread.
#include <memory>
#include <string>

#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/settingsgui/CPluginSettingsDialog.h"
#include "framework/core/serialization/CMemDataObject.h"

namespace Vesk::Audio::Plugin {

struct SPluginSettingsRequest {
    // The dialog's title ("<product> Current Preset Settings").
    std::string title;
    // The editor's widget the dialog belongs to; may be null (a free window).
    GUI::IWidget* owner = nullptr;
    // The last control message, for the learn buttons; may be null (nothing is learnt).
    IConstMIDICCMessage* messages = nullptr;
    // Edited in place; written back on Ok.
    std::string skinFile;
    bool skinSelection = true;
    // Missing lists show no page.
    const CMIDIControl::CInputParams* inputParams = nullptr;
    Containers::IVector<IMIDICCSetting>* inputSettings = nullptr;
    const CMIDIControl::COutputParams* outputParams = nullptr;
    Containers::IVector<IMIDICCSetting>* outputSettings = nullptr;
    // Null when the dialog shows no such value; written back on Ok.
    double* refreshRate = nullptr;
    bool* useGlobalSkin = nullptr;
    bool* useGlobalInput = nullptr;
    bool* useGlobalOutput = nullptr;
    bool* midiOutForInputs = nullptr;
    // The tab to show first: kKeepTab keeps the restored one, kGeneralTab, kFirstInputTab or
    // kFirstOutputTab.
    int tab = -1;
    // Restored before the dialog shows, cleared and saved into when it closes. May be null.
    Serialization::CMemDataObject* layout = nullptr;
};

class CPluginSettingsRun {
public:
    static constexpr int kKeepTab = -1;
    static constexpr int kGeneralTab = 0;
    static constexpr int kFirstInputTab = 1;
    static constexpr int kFirstOutputTab = 2;

    explicit CPluginSettingsRun(SPluginSettingsRequest& request);
    ~CPluginSettingsRun();
    CPluginSettingsRun(const CPluginSettingsRun&) = delete;
    CPluginSettingsRun& operator=(const CPluginSettingsRun&) = delete;

    // True when Ok closed the dialog.
    [[nodiscard]] bool Run();
    [[nodiscard]] CPluginSettingsDialog& GetDialog() { return *m_dialog; }

private:
    void Open();
    void SelectAskedTab();
    void WriteBack();

    SPluginSettingsRequest& m_request;
    CMIDICCMessage m_idleMessage;
    SettingsValues::CEmptyParamList m_noParams;
    SettingsValues::CEmptySettingList m_noSettings;
    std::unique_ptr<SettingsValues::TConstParamListView<DataModel::ICaptureParam>> m_inputParams;
    DataModel::CCaptureText m_skinFile;
    SettingsValues::CDoubleValue m_refreshRate;
    SettingsValues::CBoolValue m_useGlobalSkin;
    SettingsValues::CBoolValue m_useGlobalInput;
    SettingsValues::CBoolValue m_useGlobalOutput;
    SettingsValues::CBoolValue m_midiOut;
    std::unique_ptr<CPluginSettingsDialog> m_dialog;
};

} // namespace Vesk::Audio::Plugin
