#pragma once
// The modal window in which the user edits the plug-in's settings: the "General" page (skin and
// output data refresh rate) and the MIDI control of every input and output parameter on pages of
// about 32 rows ("Control Input", "In (2/3)" ... and "Control Output", "Out (2/2)" ...), eight
// tabs of MIDI pages at most. It edits the working copies the opener hands in and never the
// plug-in: the opener copies them back only when Run answers true (Ok). Escape, Cancel and the
// close button answer false. The selected tab is the dialog's own small state ("v", "tab"),
// which the opener keeps between openings.
//
// How an opener uses it: construct; SetSkinSelectionEnabled; Show(false); CreateInWindow (or
// CreateNative) under the editor's window; SetTitle; CenterOnScreen; DeSerialize the kept state;
// SelectInitialTab when a tab is asked for; Show(true); Run; on true copy the values back; Serialize
// into a cleared state object; destroy the dialog. Main thread; everything the constructor gets is
// borrowed and must outlive the dialog.
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/settingsgui/CGeneralSettingsPane.h"
#include "audio/plugin/settingsgui/CMIDICCSettingsPane.h"
#include "audio/plugin/settingsgui/SettingsValueKinds.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CTabWidget.h"
#include "framework/gui/dialogs/CToolkitDialog.h"

namespace Vesk::Audio::Plugin {

class CPluginSettingsDialog : public virtual Serialization::ISerializable, public GUI::Dialogs::CToolkitDialog {
public:
    static constexpr int kPageWidth = 730;
    static constexpr int kPageHeight = 600;
    static constexpr int kRowsPerPage = 32;
    static constexpr int kMaxMIDITabs = 8;

    struct SPaging {
        int inputPages = 0;
        int outputPages = 0;
    };
    // The pages of one tab for count settings: about one per 32 rows, at least one when there
    // are any, none without.
    [[nodiscard]] static int PagesFor(int count);
    // Both tabs' pages, scaled down together to eight at most, each non-empty tab keeping one.
    [[nodiscard]] static SPaging CountPages(int inputCount, int outputCount);
    // "Control Input" for the first page, then "In (2/3)" ...; the same with "Control Output" and
    // "Out" for output pages. page counts from 0.
    [[nodiscard]] static std::string TabLabel(bool output, int page, int pageCount);

    // refreshRate, useGlobalSkin, useGlobalInputs, useGlobalOutputs and sendMIDIOut may be null.
    CPluginSettingsDialog(IConstMIDICCMessage& message, DataModel::CCaptureText& skinPath,
                          const SettingsValues::CConstParamList& inputParams, SettingsValues::CSettingList& inputSettings,
                          const SettingsValues::CConstParamList& outputParams, SettingsValues::CSettingList& outputSettings,
                          SettingsValues::CDoubleValue* refreshRate, SettingsValues::CBoolValue* useGlobalSkin,
                          SettingsValues::CBoolValue* useGlobalInputs, SettingsValues::CBoolValue* useGlobalOutputs,
                          SettingsValues::CBoolValue* sendMIDIOut);
    ~CPluginSettingsDialog() override;
    CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
    CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;

    // Shows the skin path on the General page (on until set); call before the window is made.
    void SetSkinSelectionEnabled(bool enabled) { m_general.SetShowSkinPath(enabled); }
    // The General tab exists with a refresh rate or while skin selection is enabled.
    [[nodiscard]] bool HasGeneralTab() const { return m_hasRefreshRate || m_general.GetShowSkinPath(); }
    // index counts the tabs as if "General" were always tab 0; negative does nothing.
    void SelectInitialTab(int index);
    // Runs the created window modally until it closes; true only when Ok closed it.
    [[nodiscard]] bool Run();

    // Writes "v" = 0 and "tab" = the selected tab.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "v" and "tab"; selects the tab only when both are there.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    [[nodiscard]] GUI::Widgets::CTabWidget& GetTabs() { return m_tabs; }
    [[nodiscard]] const std::vector<std::string>& GetTabLabels() const { return m_labels; }
    [[nodiscard]] GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    [[nodiscard]] GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }
    [[nodiscard]] CGeneralSettingsPane& GetGeneralPage() { return m_general; }
    [[nodiscard]] const std::vector<std::unique_ptr<CMIDICCSettingsPane>>& GetInputPages() const { return m_inputPages; }
    [[nodiscard]] const std::vector<std::unique_ptr<CMIDICCSettingsPane>>& GetOutputPages() const { return m_outputPages; }

private:
    void MakePages(bool output, int pageCount, IConstMIDICCMessage& message, const SettingsValues::CConstParamList& params,
                   SettingsValues::CSettingList& settings, SettingsValues::CBoolValue* useGlobal,
                   SettingsValues::CBoolValue* sendMIDIOut);
    void AddTabs();
    void LayOut(GUI::IWidget& content);
    void OnOk() { Close(true); }
    void OnCancel() { Close(false); }
    void Close(bool accepted);

    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_okCommand;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_cancelCommand;
    GUI::Widgets::CTabWidget m_tabs;
    CGeneralSettingsPane m_general;
    std::vector<std::unique_ptr<CMIDICCSettingsPane>> m_inputPages;
    std::vector<std::unique_ptr<CMIDICCSettingsPane>> m_outputPages;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    std::vector<std::string> m_labels;
    bool m_hasRefreshRate;
    bool m_accepted = false;
};

} // namespace Vesk::Audio::Plugin
