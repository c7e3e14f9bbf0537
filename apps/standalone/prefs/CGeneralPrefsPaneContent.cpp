// The General pane's controls: built from the engine at every opening of the window, one column
// of labelled rows, and taken down when the pane's view goes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/standalone/prefs/CGeneralPrefsPane.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/core/core/Align.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using DataModel::GUIWidgets::CGUIParamTextWidget;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Layout::CGroupLayoutCell;

namespace {

// Builds the pane's column, keeps its problem rows current and takes it all down again.
// CreateContent runs the Add methods from top to bottom; they make cells in the column, widgets
// held through Own, and plain pointers to the parts that change later. The lists are then filled,
// the rows shown or hidden, and the size measured. DestroyContent clears the plain pointers before
// it frees what they point to, so the inspection methods at the end read null as "no content".
// Each change of visible rows has to end in Relayout, which also renews m_contentSize.
constexpr int kLabelWidth = 120;
constexpr int kListWidth = 200;
constexpr int kSettingsButtonWidth = 40;
constexpr int kRowHeight = 20;
constexpr int kNarrowRowWidth = 320;
constexpr int kProblemLineWidth = 440;

Layout::CLayoutOptions LeftAligned()
{
    Layout::CLayoutOptions options;
    options.SetHAlign(Core::Align::kLeft);
    return options;
}

CGroupLayoutCell* NewGap(int height)
{
    return new CGroupLayoutCell(0, height, 0, 0, 0, Layout::kVertical);
}

// "Stereo (2 in-2 out)", or "2 in-2 out" for an unnamed configuration.
std::string ConfigurationText(const Audio::DSP::IIOConfiguration& configuration)
{
    const std::string counts = std::to_string(configuration.GetInputs().GetCount()) + " in-" +
                               std::to_string(configuration.GetOutputs().GetCount()) + " out";
    const char* name = configuration.GetName();
    if (name == nullptr || *name == '\0')
        return counts;
    return std::string(name) + " (" + counts + ")";
}

} // namespace

// Keeps a widget made for the content alive until DestroyContent. The returned reference stays
// valid as m_ownedWidgets grows, because the vector moves the pointers and not the widgets.
template <class Widget>
Widget& CGeneralPrefsPane::Own(std::unique_ptr<Widget> widget)
{
    Widget& owned = *widget;
    m_ownedWidgets.push_back(std::move(widget));
    return owned;
}

// Wraps a text widget in an adapter, since a layout cell takes a widget and the text is only a
// light one. The adapter is held by Own and the returned cell is for the caller to insert. The
// pointer written to widget is good only until DestroyContent, so a member that receives it must
// be cleared there.
GUI::CWidgetLayoutCell* CGeneralPrefsPane::NewLabel(const char* text, int width, GUI::LightWidgets::CTextLightWidget** widget)
{
    auto* label = new GUI::LightWidgets::CTextLightWidget(true, width == 0);
    label->GetTextValue().SetValue(text);
    Graphics::TextPlacement placement;
    placement.horizontalAlignment = 0;
    label->GetGraphics().SetTextPlacement(placement);
    if (width != 0)
        label->SetSize({width, kRowHeight});
    auto& adapter = Own(std::make_unique<GUI::CLightWidgetAdapter>(label, 1));
    (void)adapter.CreateInWidget(this);
    if (widget != nullptr)
        *widget = label;
    return new GUI::CWidgetLayoutCell(&adapter, 0, 0, 0, Layout::kVertical);
}

GUI::CWidgetLayoutCell* CGeneralPrefsPane::NewWidgetCell(GUI::IWidget& widget, int width)
{
    // Member lists and buttons outlive the content and have lost their view since the last build,
    // so the view is made here when needed. The cast to a reference throws std::bad_cast for a
    // widget that is no IChildCreate.
    if (!widget.IsCreated())
        (void)dynamic_cast<GUI::IChildCreate&>(widget).CreateInWidget(this);
    // A height the widget already has is kept; otherwise it gets 22, so a list of width 200
    // without a height becomes 200 x 22. A width of 0 or less leaves the size alone.
    if (width > 0)
        widget.SetSize({width, widget.GetSize().height > 0 ? widget.GetSize().height : kRowHeight + 2});
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
}

// The row is in the column already when it is returned, so callers only fill it and must not
// insert it again. A maxWidth of 0 or less sets no limit.
CGroupLayoutCell* CGeneralPrefsPane::NewRow(CGroupLayoutCell& column, int spacing, int maxWidth)
{
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, spacing, Layout::kHorizontal);
    if (maxWidth > 0)
        row->SetMaxSize({maxWidth, -1});
    (void)column.InsertChild(row, LeftAligned(), 1);
    return row;
}

CGroupLayoutCell* CGeneralPrefsPane::AddLabelledRow(CGroupLayoutCell& column, const char* label)
{
    CGroupLayoutCell* row = NewRow(column, 4);
    (void)row->InsertChild(NewLabel(label, kLabelWidth), Layout::CLayoutOptions(), 1);
    return row;
}

void CGeneralPrefsPane::CreateContent()
{
    // Starting from nothing lets this be called while content exists: no row is built twice and no
    // listener stays registered from the build before.
    DestroyContent();
    m_column = std::make_unique<CGroupLayoutCell>(0, 0, 15, 10, 4, Layout::kVertical);
    CGroupLayoutCell& column = *m_column;
    AddConfigurationRow(column);
    AddDriverRow(column);
    AddDeviceRows(column);
    AddSampleRateRow(column);
    AddBufferSizeRow(column);
    AddChannelMaps(column);
    AddTempoRows(column);
    (void)column.InsertChild(NewGap(10), LeftAligned(), 1);
    AddStatusRows(column);
    // These steps need every row in place. The channel lists are filled only once they have a
    // view, and the measuring comes after the other rows have their final visibility, so that its
    // result counts just those in use. UpdateProblemRows comes last because measuring leaves all
    // problem rows showing.
    RefreshDeviceLists();
    UpdateChannelRowsVisibility();
    RefreshChannelMaps();
    MeasureWithEveryProblemRow();
    UpdateProblemRows();
}

// The content is measured once with every line of a device problem and the rate's button shown:
// the window is sized at its opening, and a problem that comes later must not push "Restart Audio
// Engine" below its edge.
void CGeneralPrefsPane::MeasureWithEveryProblemRow()
{
    // AddStatusRows must have run, as the cells are used without a null check. The lines may be
    // empty here, but NewLabel gave them a fixed 440 x 20, so each takes its full room.
    for (GUI::CWidgetLayoutCell* cell : m_problemCells)
        cell->Show(true);
    m_useOfferedRateCell->Show(true);
    Relayout();
    // Kept apart from m_contentSize, which shrinks again when the rows are hidden; GetContentSize
    // takes the larger of the two in each direction.
    m_problemRoom = m_contentSize;
}

void CGeneralPrefsPane::Relayout()
{
    // Without a column there is nothing to lay out, and m_contentSize keeps its value.
    if (m_column == nullptr)
        return;
    // Shown and hidden rows lay the column out again from then on.
    if (!m_column->IsAutoLayout())
        m_column->SetAutoLayout(true, false);
    // The size is read after the request, so that it follows the rows shown now and not those of
    // the previous layout.
    m_column->RequestLayout();
    m_contentSize = m_column->GetSize();
    // Rows that went leave their place to be painted again, not only where widgets now stand.
    InvalidateAll();
}

void CGeneralPrefsPane::AddConfigurationRow(CGroupLayoutCell& column)
{
    const auto& configurations = m_engine.GetProcessor().GetIOConfigurations();
    // With one configuration or none there is no choice to offer; the row is left out and
    // m_configList stays null.
    if (configurations.GetCount() <= 1)
        return;
    CGroupLayoutCell* row = AddLabelledRow(column, "Configuration:");
    auto& list = Own(std::make_unique<CGUISysParamDropDownList>(nullptr, false));
    (void)row->InsertChild(NewWidgetCell(list, kListWidth), Layout::CLayoutOptions(), 1);
    for (int i = 0; i < configurations.GetCount(); ++i)
        (void)list.AddItem(ConfigurationText(configurations.GetAt(i)).c_str());
    // The entries go in before the parameter is connected, so UpdateFromParam has them to select
    // from.
    list.GetControl().Connect(&m_configIndex);
    list.UpdateFromParam();
    m_configList = &list;
}

void CGeneralPrefsPane::AddDriverRow(CGroupLayoutCell& column)
{
    auto& subSystems = m_engine.GetAudioSystem().GetSubSystems();
    if (subSystems.GetCount() <= 1)
        return;
    CGroupLayoutCell* row = AddLabelledRow(column, "Driver Type:");
    (void)row->InsertChild(NewWidgetCell(m_driverList, kListWidth), Layout::CLayoutOptions(), 1);
    FillDriverList();
    // Registered after FillDriverList, so the selection made while building does not reach
    // OnDriverTypeChanged as if the user had changed the driver.
    m_driverList.GetSelectionChangedEvent().AddListenerRef(m_driverCommand);
}

void CGeneralPrefsPane::FillDriverList()
{
    auto& subSystems = m_engine.GetAudioSystem().GetSubSystems();
    m_driverList.RemoveAllItems();
    // Translates a list entry to a subsystem index, which differ once a driver without devices is
    // skipped. With three subsystems of which the second has no device, the map is {-1, 0, 2}:
    // entry 2 means subsystem 2, and entry 0 ("None") means -1.
    m_driverMap.assign(1, -1);
    (void)m_driverList.AddItem("None");
    // "None" stays selected when the engine has no subsystem or one that was skipped for lack of
    // devices.
    int selected = 0;
    for (int i = 0; i < subSystems.GetCount(); ++i) {
        if (subSystems.GetAt(i).GetDevices().GetCount() < 1)
            continue;
        // Read before the push below, the map's size is the number of the entry about to be added.
        if (i == m_engine.GetSubSystemIndex())
            selected = static_cast<int>(m_driverMap.size());
        (void)m_driverList.AddItem(subSystems.GetAt(i).GetName());
        m_driverMap.push_back(i);
    }
    m_driverList.SelectItem(selected);
}

void CGeneralPrefsPane::AddDeviceRows(CGroupLayoutCell& column)
{
    CGroupLayoutCell* inputRow = NewRow(column, 4);
    (void)inputRow->InsertChild(NewLabel("Audio Input:", kLabelWidth, &m_inputLabel), Layout::CLayoutOptions(), 1);
    (void)inputRow->InsertChild(NewWidgetCell(m_inputList, kListWidth), Layout::CLayoutOptions(), 1);
    m_inputSettings.SetText("...");
    // The cell is kept, not only the button, because hiding the cell is what takes the button out
    // of the row's layout.
    m_inputSettingsCell = NewWidgetCell(m_inputSettings, kSettingsButtonWidth);
    (void)inputRow->InsertChild(m_inputSettingsCell, Layout::CLayoutOptions(), 1);
    m_inputSettingsCell->Show(false);

    m_outputRow = AddLabelledRow(column, "Audio Output:");
    (void)m_outputRow->InsertChild(NewWidgetCell(m_outputList, kListWidth), Layout::CLayoutOptions(), 1);
    m_outputSettings.SetText("...");
    m_outputSettingsCell = NewWidgetCell(m_outputSettings, kSettingsButtonWidth);
    (void)m_outputRow->InsertChild(m_outputSettingsCell, Layout::CLayoutOptions(), 1);
    m_outputSettingsCell->Show(false);

    // Both lists share one command, so a change in either runs ApplyDeviceSelection. It is
    // registered before CreateContent fills the lists through RefreshDeviceLists, unlike the
    // driver and sample-rate lists, which are filled first.
    m_inputList.GetSelectionChangedEvent().AddListenerRef(m_deviceCommand);
    m_outputList.GetSelectionChangedEvent().AddListenerRef(m_deviceCommand);
}

void CGeneralPrefsPane::AddSampleRateRow(CGroupLayoutCell& column)
{
    CGroupLayoutCell* row = AddLabelledRow(column, "Sample Rate:");
    (void)row->InsertChild(NewWidgetCell(m_sampleRateList, kListWidth), Layout::CLayoutOptions(), 1);
    // The list is a member and lives through several builds, so it is emptied before the rates go
    // in. Entry i is kSampleRates[i], which SelectEngineSampleRate relies on.
    m_sampleRateList.RemoveAllItems();
    for (double rate : kSampleRates) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.0f Hz", rate);
        (void)m_sampleRateList.AddItem(text);
    }
    SelectEngineSampleRate();
    m_sampleRateList.GetSelectionChangedEvent().AddListenerRef(m_sampleRateCommand);
}

void CGeneralPrefsPane::SelectEngineSampleRate()
{
    // The rates are compared exactly, so an engine rate that is not one of those offered leaves
    // -1, no entry, and not the nearest one.
    int selected = -1;
    for (size_t i = 0; i < std::size(kSampleRates); ++i)
        if (kSampleRates[i] == m_engine.GetSampleRate())
            selected = static_cast<int>(i);
    m_sampleRateList.SelectItem(selected);
}

CGUISysParamTextEditBox& CGeneralPrefsPane::AddParamBox(CGroupLayoutCell& row, DataModel::ICaptureParam& param, int width)
{
    auto& box = Own(std::make_unique<CGUISysParamTextEditBox>(&param));
    // Only the number goes into the box; a unit such as "samples" or "bpm" is a label beside it.
    box.GetTextControl().GetConverter().SetTemplate("{value}");
    (void)row.InsertChild(NewWidgetCell(box, width), Layout::CLayoutOptions(), 1);
    return box;
}

void CGeneralPrefsPane::AddBufferSizeRow(CGroupLayoutCell& column)
{
    CGroupLayoutCell* row = AddLabelledRow(column, "Buffer Size:");
    row->SetMaxSize({kNarrowRowWidth, -1});
    m_bufferBox = &AddParamBox(*row, m_bufferSize, 100);
    (void)row->InsertChild(NewLabel("samples", 0), Layout::CLayoutOptions(), 1);
}

void CGeneralPrefsPane::AddTempoRows(CGroupLayoutCell& column)
{
    (void)column.InsertChild(NewGap(4), LeftAligned(), 1);
    CGroupLayoutCell* tempo = AddLabelledRow(column, "Tempo:");
    tempo->SetMaxSize({kNarrowRowWidth, -1});
    auto* tempoGroup = new CGroupLayoutCell(0, 0, 0, 0, 8, Layout::kHorizontal);
    (void)tempo->InsertChild(tempoGroup, Layout::CLayoutOptions(), 1);
    // The box is bound to the timer proxy and not to m_tempo itself, so m_tempoProxy has to exist
    // before the content is created.
    m_tempoBox = &AddParamBox(*tempoGroup, *m_tempoProxy, 100);
    (void)tempoGroup->InsertChild(NewLabel("bpm", 0), Layout::CLayoutOptions(), 1);

    CGroupLayoutCell* signature = AddLabelledRow(column, "Time Signature:");
    signature->SetMaxSize({kNarrowRowWidth, -1});
    auto* signatureGroup = new CGroupLayoutCell(0, 0, 0, 0, 8, Layout::kHorizontal);
    (void)signature->InsertChild(signatureGroup, Layout::CLayoutOptions(), 1);
    m_numeratorBox = &AddParamBox(*signatureGroup, m_numerator, 50);
    (void)signatureGroup->InsertChild(NewLabel("/", 0), Layout::CLayoutOptions(), 1);
    m_denominatorBox = &AddParamBox(*signatureGroup, m_denominator, 50);

    m_tapTempo.SetText("Tap Tempo Setup...");
    (void)column.InsertChild(NewWidgetCell(m_tapTempo, 180), LeftAligned(), 1);
}

// Makes a text line that follows a parameter: textTemplate places the value in the sentence and
// format sets its digits, so "%.2f" prints 5.8 as 5.80. The returned pointer is valid until
// DestroyContent.
CGUIParamTextWidget* CGeneralPrefsPane::AddParamText(CGroupLayoutCell& column, const DataModel::IConstCaptureParam& param,
                                                     const char* textTemplate, const char* format)
{
    auto* text = new CGUIParamTextWidget(&param, true, false);
    text->GetViewer().GetConverter().SetTemplate(textTemplate);
    text->GetViewer().GetConverter().GetConverter().SetFormat(format);
    // Comes after the template and the format, so that the first text is already made with both.
    text->GetViewer().UpdateText();
    Graphics::TextPlacement placement;
    placement.horizontalAlignment = 0;
    text->GetGraphics().SetTextPlacement(placement);
    text->SetSize({kNarrowRowWidth, kRowHeight});
    auto& adapter = Own(std::make_unique<GUI::CLightWidgetAdapter>(text, 1));
    (void)adapter.CreateInWidget(this);
    (void)column.InsertChild(new GUI::CWidgetLayoutCell(&adapter, 0, 0, 0, Layout::kVertical), LeftAligned(), 1);
    return text;
}

void CGeneralPrefsPane::AddStatusRows(CGroupLayoutCell& column)
{
    m_statusText = AddParamText(column, m_running, "Audio Engine Is {text_value}", "%.0f");
    m_latencyText = AddParamText(column, m_latency, "Estimated I/O Latency: {value} {unit}", "%.2f");
    // The lines are made empty and always all of them; UpdateProblemRows later only changes their
    // text and visibility, so a new problem needs no rebuilding.
    for (int i = 0; i < kProblemLines; ++i) {
        m_problemCells[static_cast<size_t>(i)] = NewLabel("", kProblemLineWidth, &m_problemLines[static_cast<size_t>(i)]);
        (void)column.InsertChild(m_problemCells[static_cast<size_t>(i)], LeftAligned(), 1);
    }
    // Set after the problem cells on purpose: UpdateProblemRows takes this pointer alone as the
    // sign that all the problem rows exist.
    m_useOfferedRateCell = NewWidgetCell(m_useOfferedRate, 180);
    (void)column.InsertChild(m_useOfferedRateCell, LeftAligned(), 1);
    m_useOfferedRate.GetClickEvent().AddListenerRef(m_useOfferedRateCommand);
    m_restart.SetText("Restart Audio Engine");
    (void)column.InsertChild(NewWidgetCell(m_restart, 180), LeftAligned(), 1);
    UpdateProblemRows();
}

namespace {

// The text cut at spaces into lines of at most length characters (a longer word is cut).
std::vector<std::string> WrapText(const std::string& text, size_t length)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // For "no such rate here" and a length of 7 the lines are "no such", "rate" and "here".
        // The search for a space includes position end itself, so "no such" may fill all 7
        // characters when the space comes right after it.
        size_t end = std::min(text.size(), start + length);
        if (end < text.size()) {
            const size_t space = text.rfind(' ', end);
            // A space at or before start belongs to an earlier line or would give an empty one;
            // the word is then longer than a line and is cut at the full length.
            if (space != std::string::npos && space > start)
                end = space;
        }
        lines.push_back(text.substr(start, end - start));
        // The space at the cut is dropped, but just that one. After a cut inside a word nothing is
        // skipped, so no character is lost.
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return lines;
}

} // namespace

void CGeneralPrefsPane::UpdateProblemRows()
{
    // Without content there are no rows to update; the next CreateContent reads the problem from
    // the engine anyway.
    if (m_useOfferedRateCell == nullptr)
        return;
    // No problem gives no lines, which hides every row. Text beyond kProblemLines lines is not
    // shown.
    const std::vector<std::string> lines = WrapText(m_engine.GetDeviceProblem(), kProblemLineLength);
    for (size_t i = 0; i < m_problemLines.size(); ++i) {
        const bool shown = i < lines.size();
        m_problemLines[i]->GetTextValue().SetValue(shown ? lines[i].c_str() : "");
        m_problemCells[i]->Show(shown);
    }
    const double offered = m_engine.GetOfferedSampleRate();
    char text[32];
    std::snprintf(text, sizeof(text), "Use %.0f Hz", offered);
    m_useOfferedRate.SetText(text);
    // An offered rate of 0 means there is none; the button then carries "Use 0 Hz", but its cell
    // is hidden.
    m_useOfferedRateCell->Show(offered > 0.0);
    Relayout();
}

void CGeneralPrefsPane::DestroyContent()
{
    // CreateContent calls this before the first build too, and the driver row may have been left
    // out, so these removals also run for listeners that were not registered.
    m_driverList.GetSelectionChangedEvent().RemoveListenerRef(m_driverCommand);
    m_inputList.GetSelectionChangedEvent().RemoveListenerRef(m_deviceCommand);
    m_outputList.GetSelectionChangedEvent().RemoveListenerRef(m_deviceCommand);
    m_sampleRateList.GetSelectionChangedEvent().RemoveListenerRef(m_sampleRateCommand);
    m_inputLabel = nullptr;
    m_outputRow = nullptr;
    m_inputSettingsCell = nullptr;
    m_outputSettingsCell = nullptr;
    m_channelGroups[0] = m_channelGroups[1] = nullptr;
    m_channelRows[0].clear();
    m_channelRows[1].clear();
    m_configList = nullptr;
    m_bufferBox = m_tempoBox = m_numeratorBox = m_denominatorBox = nullptr;
    m_statusText = m_latencyText = nullptr;
    m_useOfferedRate.GetClickEvent().RemoveListenerRef(m_useOfferedRateCommand);
    m_problemLines.fill(nullptr);
    m_problemCells.fill(nullptr);
    m_useOfferedRateCell = nullptr;
    // The column goes before the widgets, because its cells hold pointers to them.
    m_column.reset();
    // Every view is destroyed while all the widget objects still exist; only then are the objects
    // freed.
    for (auto& widget : m_ownedWidgets)
        widget->Destroy();
    m_ownedWidgets.clear();
    // These are members, so they lose just their view and NewWidgetCell makes a new one at the
    // next build.
    for (GUI::CWidget* widget :
         std::initializer_list<GUI::CWidget*>{&m_sampleRateList, &m_driverList, &m_inputList, &m_inputSettings, &m_outputList,
                                              &m_outputSettings, &m_restart, &m_tapTempo, &m_useOfferedRate})
        widget->Destroy();
    // The channel lists keep their selection listeners here, unlike the lists above;
    // DisconnectChannelLists is what removes those.
    for (auto& list : m_inputMaps)
        list->Destroy();
    for (auto& list : m_outputMaps)
        list->Destroy();
    // GetContentSize takes the larger of both sizes, so both must be cleared for it to report 0 x
    // 0.
    m_contentSize = {0, 0};
    m_problemRoom = {0, 0};
}

// ---------------------------------------------------------------------------------------------
// Inspection.

namespace {

std::string TextOf(const CGUIParamTextWidget* text)
{
    if (text == nullptr)
        return "";
    // The const_cast is needed to reach the viewer from a const widget; the text is only read.
    const char* value = const_cast<CGUIParamTextWidget*>(text)->GetViewer().GetValue();
    return value != nullptr ? value : "";
}

// A null cell counts as hidden, which lets callers pass the pointers that DestroyContent has
// cleared.
bool IsCellShown(const Layout::ILayoutCell* cell)
{
    return cell != nullptr && cell->IsShownInTree();
}

} // namespace

std::string CGeneralPrefsPane::GetStatusText() const
{
    return TextOf(m_statusText);
}

std::string CGeneralPrefsPane::GetLatencyText() const
{
    return TextOf(m_latencyText);
}

// Puts the lines WrapText cut back together from the rows, not from the engine, so text that did
// not fit into the rows is missing. "no such" and "rate" give "no such rate"; a word cut for its
// length comes back with a space inside.
std::string CGeneralPrefsPane::GetProblemText() const
{
    std::string text;
    for (size_t i = 0; i < m_problemLines.size(); ++i) {
        if (m_problemLines[i] == nullptr || !IsCellShown(m_problemCells[i]))
            continue;
        const char* line = m_problemLines[i]->GetTextValue().GetValue();
        text += (text.empty() ? "" : " ") + std::string(line != nullptr ? line : "");
    }
    return text;
}

bool CGeneralPrefsPane::IsUseOfferedRateShown() const
{
    return IsCellShown(m_useOfferedRateCell);
}

std::string CGeneralPrefsPane::GetInputLabel() const
{
    if (m_inputLabel == nullptr)
        return "";
    const char* text = m_inputLabel->GetTextValue().GetValue();
    return text != nullptr ? text : "";
}

bool CGeneralPrefsPane::IsOutputRowShown() const
{
    return IsCellShown(m_outputRow);
}

bool CGeneralPrefsPane::IsChannelGroupShown(bool inputs) const
{
    return IsCellShown(m_channelGroups[inputs ? 0 : 1]);
}

bool CGeneralPrefsPane::IsChannelRowShown(bool inputs, int row) const
{
    const auto& rows = m_channelRows[inputs ? 0 : 1];
    // Any row number may be asked for: one out of range counts as hidden, and without content
    // m_channelRows is empty, so all are.
    return row >= 0 && row < static_cast<int>(rows.size()) && IsCellShown(rows[static_cast<size_t>(row)]);
}

} // namespace VeskExt::StandAlonePlugin
