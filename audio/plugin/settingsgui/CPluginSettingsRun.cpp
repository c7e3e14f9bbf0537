#include "audio/plugin/settingsgui/CPluginSettingsRun.h"

namespace Vesk::Audio::Plugin {

namespace {

// Loads the member with the caller's value and hands its address to the dialog. A null source
// gives null, which tells the dialog that there is no such value.
template <class V, class T>
V* ValueOf(T* given, V& value)
{
    if (given == nullptr)
        return nullptr;
    value.SetValueQuietly(*given);
    return &value;
}

// The counterpart of ValueOf: a value that was never given is not written either.
template <class V, class T>
void WriteValue(T* given, const V& value)
{
    if (given != nullptr)
        *given = value.GetValue();
}

} // namespace

CPluginSettingsRun::CPluginSettingsRun(SPluginSettingsRequest& request) : m_request(request), m_skinFile(request.skinFile.c_str())
{
    if (request.inputParams != nullptr)
        m_inputParams = std::make_unique<SettingsValues::TConstParamListView<DataModel::ICaptureParam>>(*request.inputParams);
    const SettingsValues::CConstParamList& inputs =
        m_inputParams ? static_cast<const SettingsValues::CConstParamList&>(*m_inputParams) : m_noParams;
    // The casts here and below give both branches of the conditional one common type, so that a
    // reference is bound and no list is copied.
    const SettingsValues::CConstParamList& outputs =
        request.outputParams != nullptr ? *request.outputParams : static_cast<const SettingsValues::CConstParamList&>(m_noParams);
    m_dialog = std::make_unique<CPluginSettingsDialog>(
        request.messages != nullptr ? *request.messages : static_cast<IConstMIDICCMessage&>(m_idleMessage), m_skinFile, inputs,
        request.inputSettings != nullptr ? *request.inputSettings : static_cast<SettingsValues::CSettingList&>(m_noSettings),
        outputs,
        request.outputSettings != nullptr ? *request.outputSettings : static_cast<SettingsValues::CSettingList&>(m_noSettings),
        ValueOf(request.refreshRate, m_refreshRate), ValueOf(request.useGlobalSkin, m_useGlobalSkin),
        ValueOf(request.useGlobalInput, m_useGlobalInput), ValueOf(request.useGlobalOutput, m_useGlobalOutput),
        ValueOf(request.midiOutForInputs, m_midiOut));
    // Must come before Open, because the dialog decides on its General tab while the window is
    // created.
    m_dialog->SetSkinSelectionEnabled(request.skinSelection);
}

CPluginSettingsRun::~CPluginSettingsRun()
{
    // The dialog borrows the lists and values held in this object, so it goes before them.
    m_dialog.reset();
}

bool CPluginSettingsRun::Run()
{
    Open();
    const bool accepted = m_dialog->IsCreated() && m_dialog->Run();
    if (accepted)
        WriteBack();
    if (m_request.layout != nullptr) {
        m_request.layout->Clear();
        (void)m_dialog->Serialize(*m_request.layout);
    }
    return accepted;
}

void CPluginSettingsRun::Open()
{
    CPluginSettingsDialog& dialog = *m_dialog;
    dialog.Show(false);
    const bool created = m_request.owner != nullptr ? dialog.CreateInWidget(m_request.owner) : dialog.CreateNative(nullptr);
    if (!created)
        return;
    dialog.SetTitle(m_request.title.c_str());
    dialog.CenterOnScreen();
    // The saved layout is applied first, so a tab asked for by the request overrides the restored
    // one.
    if (m_request.layout != nullptr)
        (void)dialog.DeSerialize(*m_request.layout);
    SelectAskedTab();
    dialog.Show(true);
}

// The first output page comes after every input page: the tab index of the request names a kind
// of page, not a position.
void CPluginSettingsRun::SelectAskedTab()
{
    CPluginSettingsDialog& dialog = *m_dialog;
    // With 3 input pages the index is 4: General counts as 0 and the inputs as 1 to 3. If there
    // are no output pages, the request falls back to the first input tab.
    if (m_request.tab == kFirstOutputTab && !dialog.GetOutputPages().empty())
        dialog.SelectInitialTab(1 + static_cast<int>(dialog.GetInputPages().size()));
    else if (m_request.tab == kFirstOutputTab)
        dialog.SelectInitialTab(kFirstInputTab);
    else
        dialog.SelectInitialTab(m_request.tab);
}

void CPluginSettingsRun::WriteBack()
{
    const char* skinFile = m_skinFile.GetValue();
    // A string must not be assigned from a null pointer, so no skin path becomes an empty one.
    m_request.skinFile = skinFile != nullptr ? skinFile : "";
    WriteValue(m_request.refreshRate, m_refreshRate);
    WriteValue(m_request.useGlobalSkin, m_useGlobalSkin);
    WriteValue(m_request.useGlobalInput, m_useGlobalInput);
    WriteValue(m_request.useGlobalOutput, m_useGlobalOutput);
    WriteValue(m_request.midiOutForInputs, m_midiOut);
}

} // namespace Vesk::Audio::Plugin
