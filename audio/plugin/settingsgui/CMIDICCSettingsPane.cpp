#include "audio/plugin/settingsgui/CMIDICCSettingsPane.h"

#include <algorithm>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"
#include "framework/graphics/C2DRectangleGraphics.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace SettingsValues;
using DataModel::ICaptureParam;
using DataModel::Objects::EParamValueCurve;
using S = IMIDICCSetting;

constexpr int kTypeWidth = 100;
constexpr int kChannelWidth = 30;
constexpr int kNumberWidth = 42;
constexpr int kLearnWidth = 60;
constexpr int kCurveWidth = 72;
constexpr int kValueFieldWidth = 75;
constexpr int kSeparatorMinWidth = 10;
constexpr int kSpacerHeight = 5;

Layout::ILayoutCell* EmptyCell()
{
    return new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
}

Layout::CLayoutOptions LeftAligned()
{
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

// A horizontal line across the page in the system text colour.
Graphics::C2DRectangleGraphics* MakeLineGraphics()
{
    auto* line = new Graphics::C2DRectangleGraphics();
    const uint32_t color = GUI::GetSystemColor(0);
    line->SetColor(Core::CColor{static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
                                static_cast<uint8_t>((color >> 16) & 0xFF)});
    return line;
}

class CSeparatorLine : public GUI::LightWidgets::CGraphicsLightWidget {
public:
    CSeparatorLine() : CGraphicsLightWidget(MakeLineGraphics(), 1) { SetSize({kSeparatorMinWidth, 1}); }
    ~CSeparatorLine() override = default;
};

} // namespace

CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage& message, const CConstParamList& parameters, CSettingList& settings,
                                         CBoolValue* useGlobal, int firstRow, int rowCount)
    : GUI::CWidgetEventsTarget(QuietEventsTarget()), m_message(message), m_parameters(parameters), m_settings(settings),
      m_useGlobal(useGlobal)
{
    const int count = parameters.GetCount();
    m_firstRow = std::max(0, std::min(firstRow, count));
    if (rowCount < 0)
        rowCount = count - m_firstRow;
    m_rowCount = std::clamp(rowCount, 0, count - m_firstRow);
    SetHorizontalLineScroll(5);
    SetVerticalLineScroll(20);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    Teardown();
    Destroy();
}

bool CMIDICCSettingsPane::CreateInWidget(GUI::IWidget* parent)
{
    if (!CScrollablePane::CreateInWidget(parent))
        return false;
    SetHorizontalLineScroll(5);
    SetVerticalLineScroll(20);
    Build();
    return true;
}

void CMIDICCSettingsPane::OnDestroy()
{
    Teardown();
    CScrollablePane::OnDestroy();
}

std::vector<GUI::IObject*> CMIDICCSettingsPane::GetRowControls(int row) const
{
    for (const SRow& built : m_rows)
        if (built.index == row)
            return built.controls;
    return {};
}

ICaptureParam& CMIDICCSettingsPane::Keep(std::unique_ptr<ICaptureParam> wrapper)
{
    m_wrappers.push_back(std::move(wrapper));
    return *m_wrappers.back();
}

void CMIDICCSettingsPane::Grey(GUI::IObject& object)
{
    m_useGlobalLink->AddTarget(&Keep(MakeEnableField(object, "Enabled")));
}

CParamInfo CMIDICCSettingsPane::ChannelInfo(const char* name) const
{
    const double first = m_outputPage ? 1.0 : 0.0;
    return WholeNumberInfo(name, first, 16.0, first);
}

void CMIDICCSettingsPane::Build()
{
    Teardown();
    m_built = true;
    (void)m_content.CreateInWidget(this);
    m_kit.Attach(m_root, m_content, &GetTimerProvider());
    auto& link = m_links.emplace_back(std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>());
    m_useGlobalLink = link.get();
    m_useGlobalLink->SetReverse(true);
    m_useGlobalLink->SetEnabled(true);

    GUI::CWidgetLayoutCell column(&m_content, 15, 5, 6, Layout::kVertical);
    BuildSwitchRows(column);
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 3, 3);
    BuildHeader(*table);
    (void)table->AddRow({});
    (void)table->InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    BuildMasterRow(*table);
    Layout::CTableLayoutCell::CRowOptions spacer;
    spacer.height = kSpacerHeight;
    (void)table->AddRow(spacer);
    (void)table->InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    const int end = std::min({m_firstRow + m_rowCount, m_settings.GetCount(), m_parameters.GetCount()});
    for (int index = m_firstRow; index < end; ++index)
        BuildParameterRow(*table, index);
    BuildMasterLinks();
    (void)column.InsertChild(table, LeftAligned(), 1);

    column.SetAutoWidth(true);
    column.SetAutoHeight(true);
    column.UpdateSize();
    column.Arrange({0.0, 0.0}, {0, 0});
    m_root.SetSize(m_content.GetSize());
    SetContent(&m_content, false);
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    m_kit.ShowNativeControls();
    m_content.Show(true);
}

void CMIDICCSettingsPane::BuildSwitchRows(Layout::IGroupLayoutCell& group)
{
    bool added = false;
    if (m_useGlobal != nullptr) {
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
        ICaptureParam& value = Keep(MakeField<bool>(*m_useGlobal, &CBoolValue::GetValue, &CBoolValue::SetValue,
                                                    &m_useGlobal->GetValueChangedEventProvider(), SwitchInfo(kUseGlobalText)));
        m_useGlobalBox = &m_kit.AddCheckBox(value, false, "", 0);
        (void)row->InsertChild(CSettingsControlKit::CellOf(*m_useGlobalBox), Layout::CLayoutOptions(), 1);
        (void)row->InsertChild(CSettingsControlKit::CellOf(m_kit.AddText(kUseGlobalText, m_kit.GetRegularFont())),
                               Layout::CLayoutOptions(), 1);
        m_useGlobalLink->AddSource(&value);
        (void)group.InsertChild(row, LeftAligned(), 1);
        added = true;
    }
    if (!m_outputPage && m_sendMIDIOut != nullptr) {
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
        ICaptureParam& value =
            Keep(MakeField<bool>(*m_sendMIDIOut, &CBoolValue::GetValue, &CBoolValue::SetValue,
                                 &m_sendMIDIOut->GetValueChangedEventProvider(), SwitchInfo(kSendMIDIOutText)));
        auto& box = m_kit.AddCheckBox(value, false, "", 0);
        auto& text = m_kit.AddText(kSendMIDIOutText, m_kit.GetRegularFont());
        Grey(box);
        Grey(text);
        (void)row->InsertChild(CSettingsControlKit::CellOf(box), Layout::CLayoutOptions(), 1);
        (void)row->InsertChild(CSettingsControlKit::CellOf(text), Layout::CLayoutOptions(), 1);
        (void)group.InsertChild(row, LeftAligned(), 1);
        added = true;
    }
    if (added) {
        // Owned by the root: the light widgets' clearing deletes it.
        auto* line = new CSeparatorLine();
        m_root.AddChild(line, 1, nullptr);
        Layout::CLayoutOptions across;
        across.SetRelativeWidth(1.0);
        (void)group.InsertChild(CSettingsControlKit::CellOf(*line), across, 1);
    }
}

void CMIDICCSettingsPane::BuildHeader(Layout::CTableLayoutCell& table)
{
    struct SHeader {
        const char* first;
        const char* second;
        bool outputOnly;
    };
    const char* channelRange = m_outputPage ? "(1-16)" : "(0-16)";
    const SHeader headers[] = {{"Parameter Name", "", false},
                               {"", "", false},
                               {"Enable", "Autom.", true},
                               {"Enable", "MIDI", false},
                               {"MIDI Control", "Type", false},
                               {"Channel", channelRange, false},
                               {"MIDI", "Ctrl #", false},
                               {"", "", false},
                               {"", "", false},
                               {"", "", false},
                               {"Control", "Response", false},
                               {"Control", "Min", false},
                               {"Control", "Max", false}};
    (void)table.AddRow({});
    for (const SHeader& header : headers) {
        if (header.outputOnly && !m_outputPage)
            continue;
        std::vector<GUI::ILightWidget*> texts;
        const bool rangeLine = header.second == channelRange;
        (void)table.InsertChild(m_kit.AddHeader(header.first, header.second, !rangeLine, &texts), LeftAligned(), 1);
        for (GUI::ILightWidget* text : texts)
            Grey(*text);
    }
}

void CMIDICCSettingsPane::BuildMasterRow(Layout::CTableLayoutCell& table)
{
    (void)table.AddRow({});
    auto& title = m_kit.AddText(kAllParametersText, m_kit.GetBoldItalicFont());
    Grey(title);
    (void)table.InsertChild(CSettingsControlKit::CellOf(title), LeftAligned(), 1);
    (void)table.InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    auto master = [&](EColumn column, const CParamInfo& info) -> ICaptureParam& {
        auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
        param->GetInfoRecord().CopyFrom(info);
        param->SetValue(info.GetDefault());
        m_masters[column] = param.get();
        return Keep(std::move(param));
    };
    auto place = [&](GUI::IObject& control, GUI::IWidget& widget) {
        Grey(control);
        (void)table.InsertChild(CSettingsControlKit::CellOf(widget), LeftAligned(), 1);
    };
    if (m_outputPage) {
        auto& box = m_kit.AddCheckBox(master(kAutomation, SwitchInfo("Automation")), false, "", 0);
        place(box, box);
    }
    auto& midi = m_kit.AddCheckBox(master(kMIDIEnabled, SwitchInfo("MIDI")), false, "", 0);
    place(midi, midi);
    auto& type = m_kit.AddDropDown(master(kType, ListInfo("Type", ControlTypeItems(), 0.0)), kTypeWidth);
    place(type, type);
    auto& channel = m_kit.AddTextBox(master(kChannel, ChannelInfo("Channel")), kChannelWidth);
    place(channel, channel);
    for (int i = 0; i < 4; ++i)
        (void)table.InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    auto& curve = m_kit.AddDropDown(master(kCurve, ListInfo("Curve", CurveItems(m_outputPage), 6.0)), kCurveWidth);
    place(curve, curve);
}

void CMIDICCSettingsPane::Place(Layout::CTableLayoutCell& table, SRow& row, GUI::IObject& control, Layout::ILayoutCell* cell)
{
    Grey(control);
    row.controls.push_back(&control);
    (void)table.InsertChild(cell, LeftAligned(), 1);
}

ICaptureParam& CMIDICCSettingsPane::Bind(SRow& row, EColumn column, std::unique_ptr<ICaptureParam> wrapper)
{
    ICaptureParam& kept = Keep(std::move(wrapper));
    if (column != kColumnCount)
        row.targets[column] = &kept;
    return kept;
}

void CMIDICCSettingsPane::BuildParameterRow(Layout::CTableLayoutCell& table, int index)
{
    IMIDICCSetting& setting = m_settings.GetAt(index);
    Core::IEventProvider* changed = setting.GetChangedEventProvider();
    SRow row{index, {}, {}};
    (void)table.AddRow({});
    auto& name = m_kit.AddText(DisplayName(m_parameters.GetAt(index).GetInfo()).c_str(), m_kit.GetRegularFont());
    Place(table, row, name, CSettingsControlKit::CellOf(name));
    (void)table.InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    if (m_outputPage) {
        auto& box = m_kit.AddCheckBox(
            Bind(row, kAutomation,
                 MakeField<bool>(setting, &S::IsAutomationEnabled, &S::SetAutomationEnabled, changed, SwitchInfo("Automation"))),
            false, "", 0);
        Place(table, row, box, CSettingsControlKit::CellOf(box));
    }
    auto& midi = m_kit.AddCheckBox(
        Bind(row, kMIDIEnabled, MakeField<bool>(setting, &S::IsMIDIEnabled, &S::SetMIDIEnabled, changed, SwitchInfo("MIDI"))),
        false, "", 0);
    Place(table, row, midi, CSettingsControlKit::CellOf(midi));
    auto& type = m_kit.AddDropDown(
        Bind(row, kType,
             MakeField<S::EEventTrigger>(setting, &S::GetType, &S::SetType, changed, ListInfo("Type", ControlTypeItems(), 0.0))),
        kTypeWidth);
    Place(table, row, type, CSettingsControlKit::CellOf(type));
    auto& channel = m_kit.AddTextBox(
        Bind(row, kChannel, MakeField<int>(setting, &S::GetChannel, &S::SetChannel, changed, ChannelInfo("Channel"))),
        kChannelWidth);
    Place(table, row, channel, CSettingsControlKit::CellOf(channel));
    auto& number = m_kit.AddTextBox(
        Bind(row, kColumnCount,
             MakeField<int>(setting, &S::GetNumber, &S::SetNumber, changed, WholeNumberInfo("Number", 0.0, 16383.0, 0.0))),
        kNumberWidth);
    Place(table, row, number, CSettingsControlKit::CellOf(number));
    auto& learner = m_learners.emplace_back(std::make_unique<CMIDILearner>(m_message, setting, false));
    auto& learn = m_kit.AddCheckBox(Bind(row, kColumnCount, MakeEnableField(*learner, "Learn")), true, "Learn", kLearnWidth);
    Place(table, row, learn, CSettingsControlKit::CellOf(learn));
    (void)table.InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    (void)table.InsertChild(EmptyCell(), Layout::CLayoutOptions(), 1);
    BuildResponseColumns(table, row, setting);
    m_rows.push_back(std::move(row));
}

// The response curve and the two ends of the parameter's range the MIDI range maps onto.
void CMIDICCSettingsPane::BuildResponseColumns(Layout::CTableLayoutCell& table, SRow& row, IMIDICCSetting& setting)
{
    Core::IEventProvider* changed = setting.GetChangedEventProvider();
    const DataModel::Objects::IConstParamInfo& info = m_parameters.GetAt(row.index).GetInfo();
    auto& curve = m_kit.AddDropDown(Bind(row, kCurve,
                                         MakeField<EParamValueCurve>(setting, &S::GetCurve, &S::SetCurve, changed,
                                                                     ListInfo("Curve", CurveItems(m_outputPage), 6.0))),
                                    kCurveWidth);
    Place(table, row, curve, CSettingsControlKit::CellOf(curve));
    auto& min = m_kit.AddValueField(
        Bind(row, kColumnCount, MakeField<double>(setting, &S::GetMin, &S::SetMin, changed, RangeEndInfo(info, "Min ", true))),
        kValueFieldWidth);
    Place(table, row, min, CSettingsControlKit::CellOf(min));
    auto& max = m_kit.AddValueField(
        Bind(row, kColumnCount, MakeField<double>(setting, &S::GetMax, &S::SetMax, changed, RangeEndInfo(info, "Max ", false))),
        kValueFieldWidth);
    Place(table, row, max, CSettingsControlKit::CellOf(max));
}

// Each master writes its column into every row of this page when it changes; adding the rows
// writes nothing, so opening the page leaves the settings as they are.
void CMIDICCSettingsPane::BuildMasterLinks()
{
    for (int column = 0; column < kColumnCount; ++column) {
        if (m_masters[column] == nullptr)
            continue;
        auto& link = m_links.emplace_back(std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>());
        link->SetTriggerOnModify(true);
        link->SetEnabled(true);
        link->AddSource(m_masters[column]);
        for (const SRow& row : m_rows)
            link->AddTarget(row.targets[column]);
    }
}

void CMIDICCSettingsPane::Teardown()
{
    if (!m_built)
        return;
    m_built = false;
    for (const auto& link : m_links)
        link->Disconnect();
    m_links.clear();
    m_useGlobalLink = nullptr;
    m_kit.Clear();
    m_useGlobalBox = nullptr;
    m_content.ClearLightWidgets();
    SetContent(nullptr, false);
    m_content.Destroy();
    m_wrappers.clear();
    std::fill(std::begin(m_masters), std::end(m_masters), nullptr);
    m_learners.clear();
    m_rows.clear();
}

} // namespace Vesk::Audio::Plugin
