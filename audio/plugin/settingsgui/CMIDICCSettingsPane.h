#pragma once
// One page of the settings dialog's "Control Input" or "Control Output" tabs: a scrollable table
// with a row per parameter of the page's range, whose controls edit that parameter's MIDI control
// setting in place (enable, message type, channel, number, learn, response curve, min and max; on
// output pages also the automation switch). An "All Parameters " row writes one column into
// every row of this page; a row's "Learn" takes type, channel and number from the messages that
// follow until it is turned off. An optional "Use global setting" switch disables everything
// else, and on input pages an optional switch sends MIDI when parameter values change. The
// contents are built when the scroll view is created and torn down when it is destroyed; opening
// the page writes nothing. Main thread; the borrowed objects must outlive the pane.
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/midicontrol/CMIDILearner.h"
#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "audio/plugin/settingsgui/CSettingsControlKit.h"
#include "audio/plugin/settingsgui/SettingsValueKinds.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/layout/IGroupLayoutCell.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"

namespace Vesk::DataModel::Objects {
class CMultipleCaptureParamLink;
}

namespace Vesk::Layout {
class CTableLayoutCell;
}

namespace Vesk::Audio::Plugin {

class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    static constexpr const char* kAllParametersText = "All Parameters ";
    static constexpr const char* kUseGlobalText = "Use global setting";
    static constexpr const char* kSendMIDIOutText = "Send MIDI events when parameters values change";

    // The range is clamped to the parameters: firstRow into [0, count], a negative rowCount means
    // every row to the end, and the count into what remains. useGlobal may be null.
    CMIDICCSettingsPane(IConstMIDICCMessage& message, const SettingsValues::CConstParamList& parameters,
                        SettingsValues::CSettingList& settings, SettingsValues::CBoolValue* useGlobal, int firstRow,
                        int rowCount);
    ~CMIDICCSettingsPane() override;
    CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
    CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;

    // Called by the dialog right after construction.
    void SetOutputPage() { m_outputPage = true; }
    void SetSendMIDIOutValue(SettingsValues::CBoolValue* value) { m_sendMIDIOut = value; }

    // Makes the scroll view, then builds the contents in it.
    bool CreateInWidget(GUI::IWidget* parent) override;
    [[nodiscard]] GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }

    [[nodiscard]] bool IsOutputPage() const { return m_outputPage; }
    [[nodiscard]] int GetFirstRow() const { return m_firstRow; }
    [[nodiscard]] int GetRowCount() const { return m_rowCount; }

    // What tests and the dialog read of a built page.
    [[nodiscard]] GUI::CLightWidgetAdapter& GetContent() { return m_content; }
    [[nodiscard]] const std::vector<GUI::IObject*>& GetControls() const { return m_kit.GetControls(); }
    // The "Use global setting" check box (null without the value or before creation).
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return m_useGlobalBox; }
    // The master parameter of a column of the "All Parameters " row (null when the page lacks it).
    enum EColumn : int { kAutomation, kMIDIEnabled, kType, kChannel, kCurve, kColumnCount };
    [[nodiscard]] DataModel::ICaptureParam* GetMaster(EColumn column) const { return m_masters[column]; }
    // The controls of one parameter row, left to right (empty outside the page).
    [[nodiscard]] std::vector<GUI::IObject*> GetRowControls(int row) const;

protected:
    void OnDestroy() override;

private:
    struct SRow {
        int index;
        std::vector<GUI::IObject*> controls;
        DataModel::ICaptureParam* targets[kColumnCount] = {};
    };

    void Build();
    void Teardown();
    void BuildSwitchRows(Layout::IGroupLayoutCell& column);
    void BuildHeader(Layout::CTableLayoutCell& table);
    void BuildMasterRow(Layout::CTableLayoutCell& table);
    void BuildParameterRow(Layout::CTableLayoutCell& table, int index);
    void BuildResponseColumns(Layout::CTableLayoutCell& table, SRow& row, IMIDICCSetting& setting);
    // Greys the control, counts it in the row and gives the cell to the table.
    void Place(Layout::CTableLayoutCell& table, SRow& row, GUI::IObject& control, Layout::ILayoutCell* cell);
    // Keeps the wrapper, as the row's target of the column's master unless column is kColumnCount.
    DataModel::ICaptureParam& Bind(SRow& row, EColumn column, std::unique_ptr<DataModel::ICaptureParam> wrapper);
    void BuildMasterLinks();
    // Takes over the wrapper and answers it.
    DataModel::ICaptureParam& Keep(std::unique_ptr<DataModel::ICaptureParam> wrapper);
    // Makes the object a target of the use-global link (greyed while the switch is on).
    void Grey(GUI::IObject& object);
    SettingsValues::CParamInfo ChannelInfo(const char* name) const;

    IConstMIDICCMessage& m_message;
    const SettingsValues::CConstParamList& m_parameters;
    SettingsValues::CSettingList& m_settings;
    bool m_outputPage = false;
    SettingsValues::CBoolValue* m_useGlobal;
    SettingsValues::CBoolValue* m_sendMIDIOut = nullptr;
    Graphics::C2DEmptyGraphics m_rootGraphics{true, false};
    GUI::LightWidgets::CGraphicsLightWidget m_root{&m_rootGraphics, 0};
    GUI::CLightWidgetAdapter m_content{&m_root, 0};
    CSettingsControlKit m_kit;
    std::vector<std::unique_ptr<DataModel::ICaptureParam>> m_wrappers;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_links;
    std::vector<std::unique_ptr<CMIDILearner>> m_learners;
    DataModel::Objects::CMultipleCaptureParamLink* m_useGlobalLink = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_useGlobalBox = nullptr;
    DataModel::ICaptureParam* m_masters[kColumnCount] = {};
    std::vector<SRow> m_rows;
    int m_firstRow;
    int m_rowCount;
    bool m_built = false;
};

} // namespace Vesk::Audio::Plugin
