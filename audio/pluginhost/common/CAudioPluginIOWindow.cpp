/*
 * Edits an IO map through a dialog whose layout cells are rebuilt on each native window creation,
 * while the controls in them persist. A chosen count reaches the map through a value wrapper,
 * whose change event runs RefreshChannelRows to show the used rows and refill the choosers from
 * the map. A chosen channel takes the other way: its row command calls OnChannelChosen, which
 * writes the mapping. m_updating keeps a refill from being taken for a user's choice. OnOk and
 * OnCancel record the answer in m_accepted and destroy the window, after which RunModal returns
 * it.
 */
#include "audio/pluginhost/common/CAudioPluginIOWindow.h"

#include <cstdio>
#include <string>

#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/core/Align.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::Audio::PluginHost {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using Layout::CGroupLayoutCell;

namespace {

constexpr int kLabelWidth = 120;
constexpr int kCountListWidth = 140;
constexpr int kChannelRowWidth = 140;
constexpr int kRowsMaxHeight = 420;
constexpr int kRowHeight = 20;

Layout::CLayoutOptions Aligned(int hAlign, int vAlign = Core::Align::kVCenter)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    options.SetVAlign(vAlign);
    return options;
}

// An empty group used as a spacer. Automatic height is off so that the fixed height stands
// although no child fills it.
CGroupLayoutCell* NewGap(int height)
{
    auto* gap = new CGroupLayoutCell(0, height, 0, 0, 0, Layout::kVertical);
    gap->SetAutoHeight(false);
    return gap;
}

// Takes a plug-in's process info as well as its current configuration: the constructor uses the
// first to size the rows, AddCountRow the second to label the automatic item.
int32_t CountOf(const DSP::IIOConfiguration& configuration, bool input)
{
    return input ? configuration.GetInputs().GetCount() : configuration.GetOutputs().GetCount();
}

// The format must take exactly one int. Text beyond 47 characters is cut.
std::string Format(const char* format, int value)
{
    char text[48];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

CAudioPluginIOWindow::CAudioPluginIOWindow(DSP::CProcessorIOMap* ioMap, Plugin::IAudioProcessor* processor,
                                           int32_t slotInputChannels, int32_t slotOutputChannels)
    : CToolkitDialog(GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable, false), m_ioMap(ioMap), m_processor(processor),
      m_slotInputChannels(slotInputChannels), m_slotOutputChannels(slotOutputChannels),
      m_inputCount(ioMap, &DSP::CProcessorIOMap::GetInputsCount, &DSP::CProcessorIOMap::SetInputsCount, nullptr, nullptr),
      m_outputCount(ioMap, &DSP::CProcessorIOMap::GetOutputsCount, &DSP::CProcessorIOMap::SetOutputsCount, nullptr, nullptr),
      m_mute(ioMap, &DSP::CProcessorIOMap::GetMuteUnusedChannels, &DSP::CProcessorIOMap::SetMuteUnusedChannels, nullptr, nullptr),
      m_okCommand(this, &CAudioPluginIOWindow::OnOk, GetThreadInvoker()),
      m_cancelCommand(this, &CAudioPluginIOWindow::OnCancel, GetThreadInvoker()), m_inputCountList(&m_inputCount, false),
      m_outputCountList(&m_outputCount, false), m_muteBox(&m_mute)
{
    // Without a processor both sides have no channels, so no rows are made and each count list
    // offers just the automatic choice and 0.
    const DSP::IProcessInfo* info = processor != nullptr ? &processor->GetProcessInfo() : nullptr;
    const int32_t inputs = info != nullptr ? CountOf(*info, true) : 0;
    const int32_t outputs = info != nullptr ? CountOf(*info, false) : 0;
    // The range starts at -1, the automatic choice, to match the items of AddCountRow. A plug-in
    // with 2 inputs gives the four values -1, 0, 1 and 2 for the items "Automatic", "0 Inputs", "1
    // Input" and "2 Inputs".
    m_inputCount.GetInfoRecord().CopyFrom(CParamInfo(kParamInteger, "Inputs", nullptr, nullptr, nullptr, -1.0, inputs, -1.0));
    m_outputCount.GetInfoRecord().CopyFrom(CParamInfo(kParamInteger, "Outputs", nullptr, nullptr, nullptr, -1.0, outputs, -1.0));
    m_mute.GetInfoRecord().CopyFrom(CParamInfo(kParamBoolean, "Mute", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    m_inputCount.GetValueChangedEventProvider().AddListenerRef(m_inputCountListener);
    m_outputCount.GetValueChangedEventProvider().AddListenerRef(m_outputCountListener);
    // Every channel the plug-in has gets a chooser here, used or not; later count changes only
    // show or hide rows. The events refer to the commands themselves, so these sit behind
    // unique_ptr: a growing vector moves the pointers, not the commands.
    for (bool input : {true, false}) {
        CSide& side = Side(input);
        const int32_t count = input ? inputs : outputs;
        for (int32_t i = 0; i < count; ++i) {
            side.choosers.push_back(std::make_unique<GUI::Widgets::CDropDownList>());
            side.commands.push_back(std::make_unique<CRowCommand>(*this, input, i));
            side.choosers.back()->GetSelectionChangedEvent().AddListenerRef(*side.commands.back());
        }
        // Same length as the choosers, so one index serves both; the cells stay null until the
        // content is built.
        side.rows.assign(static_cast<size_t>(count), nullptr);
    }
    m_okButton.GetClickEvent().AddListenerRef(m_okCommand);
    m_cancelButton.GetClickEvent().AddListenerRef(m_cancelCommand);
    GetDefaultButtonManager().AddButton(&m_okButton);
}

// Destroy is called here, while the object still has this class's type, so that a resulting
// OnDestroy reaches this override. TearDownContent after it finds nothing left to do if OnDestroy
// already ran.
CAudioPluginIOWindow::~CAudioPluginIOWindow()
{
    GetDefaultButtonManager().RemoveAllButtons();
    Destroy();
    TearDownContent();
    m_okButton.GetClickEvent().RemoveListenerRef(m_okCommand);
    m_cancelButton.GetClickEvent().RemoveListenerRef(m_cancelCommand);
    // Members die in reverse order, so a side's commands would go before the choosers whose events
    // refer to them. The listeners have to come off first.
    for (bool input : {true, false}) {
        CSide& side = Side(input);
        for (size_t i = 0; i < side.choosers.size(); ++i)
            side.choosers[i]->GetSelectionChangedEvent().RemoveListenerRef(*side.commands[i]);
    }
    m_outputCount.GetValueChangedEventProvider().RemoveListenerRef(m_outputCountListener);
    m_inputCount.GetValueChangedEventProvider().RemoveListenerRef(m_inputCountListener);
}

bool CAudioPluginIOWindow::RunModal(GUI::IWidget* parent)
{
    // Each run answers for itself: an earlier "Ok" does not answer a later close button.
    m_accepted = false;
    if (parent != nullptr ? !CreateInWidget(parent) : !CreateNative(nullptr))
        return false;
    CenterOnScreen();
    Show(true);
    BringToFront();
    // Qualified because the RunModal of this class hides the one of the base. The object outlives
    // its native window, so m_accepted can still be read after the loop.
    CWindowBase::RunModal();
    return m_accepted;
}

// A row that does not exist throws std::out_of_range. A negative index does too, as the cast turns
// it into a huge one.
GUI::Widgets::CDropDownList& CAudioPluginIOWindow::GetChannelChooser(bool input, int index)
{
    return *Side(input).choosers.at(static_cast<size_t>(index));
}

int CAudioPluginIOWindow::GetChannelRowsCount(bool input) const
{
    return static_cast<int>(Side(input).choosers.size());
}

Layout::ILayoutCell* CAudioPluginIOWindow::GetRowCell(bool input, int index) const
{
    return Side(input).rows.at(static_cast<size_t>(index));
}

// Builds the whole content inside one layout change and measures it once at the end. Without a
// content widget the window still opens, but empty.
bool CAudioPluginIOWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    (void)CWidgetEventsTarget::OnCreate(event);
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr)
        return true;
    // Starts from empty lists, so that texts and widgets of an earlier build do not add up with
    // the new ones.
    TearDownContent();
    m_rootCell = std::make_unique<GUI::CWidgetLayoutCell>(content, 15, 10, 4, Layout::kVertical);
    GUI::CWidgetLayoutCell& column = *m_rootCell;
    column.BeginLayoutChange();
    AddCountRow(column, true);
    AddCountRow(column, false);
    (void)column.InsertChild(NewGap(8), Aligned(Core::Align::kHCenter), 1);
    AddChannelsArea(column);
    // Needs the row cells of AddChannelsArea, and runs before the column is measured so that
    // hidden rows are already hidden when the size is taken.
    RefreshChannelRows();
    AddMuteRow(column);
    (void)column.InsertChild(NewGap(4), Aligned(Core::Align::kHCenter), 1);
    AddButtonsRow(column);
    column.SetAutoWidth(true);
    column.SetAutoHeight(true);
    column.EndLayoutChange();
    column.UpdateSize();
    column.Arrange({0.0, 0.0}, {0, 0});
    // Shown and hidden rows lay the content out again from then on.
    column.SetAutoLayout(true, false);
    return true;
}

void CAudioPluginIOWindow::OnDestroy(const GUI::IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    TearDownContent();
}

// The cells go first because they refer to the widgets destroyed below. The header and row
// pointers lead into the same cell tree, so they are cleared with it. The lists, choosers and
// buttons are members, not in m_createdWidgets, and stay for the next run. Calling this twice is
// harmless.
void CAudioPluginIOWindow::TearDownContent()
{
    m_rootCell.reset();
    m_inputsHeader = nullptr;
    m_outputsHeader = nullptr;
    for (bool input : {true, false})
        for (Layout::ILayoutCell*& row : Side(input).rows)
            row = nullptr;
    for (std::unique_ptr<GUI::IWidget>& widget : m_createdWidgets)
        widget->Destroy();
    m_createdWidgets.clear();
    m_texts.clear();
}

// The content widget must exist already, as the adapter is created inside it.
GUI::CWidgetLayoutCell* CAudioPluginIOWindow::NewText(const char* text, int width)
{
    auto* label = new GUI::LightWidgets::CTextLightWidget(true, width == 0);
    label->GetTextValue().SetValue(text);
    Graphics::TextPlacement placement;
    placement.horizontalAlignment = 0;
    label->GetGraphics().SetTextPlacement(placement);
    if (width != 0)
        label->SetSize({width, kRowHeight});
    auto adapter = std::make_unique<GUI::CLightWidgetAdapter>(label, 1);
    (void)adapter->CreateInWidget(GetContent());
    // The cell gets a plain pointer while m_createdWidgets takes ownership, so the cell has to be
    // made before the adapter is moved away.
    auto* cell = new GUI::CWidgetLayoutCell(adapter.get(), 0, 0, 0, Layout::kVertical);
    m_createdWidgets.push_back(std::move(adapter));
    m_texts.emplace_back(text);
    return cell;
}

// For the controls that are members and so may meet a second build; one that is still created is
// not created again. A widget without IChildCreate makes the reference cast throw std::bad_cast.
GUI::CWidgetLayoutCell* CAudioPluginIOWindow::NewWidgetCell(GUI::IWidget& widget, int width)
{
    if (!widget.IsCreated())
        (void)dynamic_cast<GUI::IChildCreate&>(widget).CreateInWidget(GetContent());
    // Width 0 leaves the widget its own size. Otherwise its height is kept, or set to 22 when it
    // has none yet.
    if (width > 0)
        widget.SetSize({width, widget.GetSize().height > 0 ? widget.GetSize().height : kRowHeight + 2});
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
}

// The list belongs to the window object and keeps its items between runs, hence the clearing
// before they are added.
void CAudioPluginIOWindow::AddCountRow(CGroupLayoutCell& column, bool input)
{
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kHorizontal);
    (void)column.InsertChild(row, Aligned(Core::Align::kHCenter), 1);
    (void)row->InsertChild(NewText(input ? "Audio Inputs:" : "Audio Outputs:", kLabelWidth), Layout::CLayoutOptions(), 1);
    DataModel::GUIWidgets::CGUISysParamDropDownList& list = input ? m_inputCountList : m_outputCountList;
    (void)row->InsertChild(NewWidgetCell(list, kCountListWidth), Layout::CLayoutOptions(), 1);

    // Item j stands for the count j - 1: the automatic choice, then 0 to all of the plug-in's channels.
    list.RemoveAllItems();
    const int32_t count = input ? m_ioMap->GetInputsCount() : m_ioMap->GetOutputsCount();
    const int32_t current = m_processor != nullptr ? CountOf(m_processor->GetIOConfiguration(), input) : 0;
    (void)list.AddItem(count < 0 ? Format("Automatic (%d)", current).c_str() : "Automatic");
    const int32_t channels = static_cast<int32_t>(Side(input).choosers.size());
    for (int32_t k = 0; k <= channels; ++k) {
        // The plural is cut for one channel: "1 Inputs" becomes "1 Input".
        std::string item = Format(input ? "%d Inputs" : "%d Outputs", k);
        if (k == 1)
            item.pop_back();
        (void)list.AddItem(item.c_str());
    }
    // Comes last because the item for the current value must exist before it can be selected.
    list.UpdateFromParam();
}

void CAudioPluginIOWindow::AddChannelsArea(CGroupLayoutCell& column)
{
    auto* area = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kHorizontal);
    (void)column.InsertChild(area, Aligned(Core::Align::kHCenter), 1);
    (void)area->InsertChild(NewChannelsColumn(true), Aligned(Core::Align::kHCenter, Core::Align::kTop), 1);
    (void)area->InsertChild(NewChannelsColumn(false), Aligned(Core::Align::kHCenter, Core::Align::kTop), 1);
}

// Builds a row for every chooser of the side, including those beyond the current count, which
// RefreshChannelRows hides.
CGroupLayoutCell* CAudioPluginIOWindow::NewChannelsColumn(bool input)
{
    auto* group = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kVertical);
    GUI::CWidgetLayoutCell* header = NewText(input ? "Input Channels" : "Output Channels", 0);
    (void)group->InsertChild(header, Aligned(Core::Align::kHCenter), 1);
    (input ? m_inputsHeader : m_outputsHeader) = header;
    auto* rows = new CGroupLayoutCell(0, 0, 4, 4, 4, Layout::kVertical);
    rows->SetMaxSize({-1, kRowsMaxHeight});
    rows->SetReflow(true);
    (void)group->InsertChild(rows, Aligned(Core::Align::kHCenter, Core::Align::kTop), 1);
    CSide& side = Side(input);
    for (size_t i = 0; i < side.choosers.size(); ++i) {
        // The row keeps a fixed width: the number takes what its text needs and the chooser, the
        // only flexible cell, gets the rest. Index 0 is shown as "01.".
        auto* row = new CGroupLayoutCell(kChannelRowWidth, 0, 0, 0, 1, Layout::kHorizontal);
        row->SetAutoWidth(false);
        (void)row->InsertChild(NewText(Format("%02d.", static_cast<int>(i) + 1).c_str(), 0), Layout::CLayoutOptions(), 1);
        Layout::CLayoutOptions rest;
        rest.SetFlex(1.0);
        (void)row->InsertChild(NewWidgetCell(*side.choosers[i], 0), rest, 1);
        (void)rows->InsertChild(row, Aligned(Core::Align::kLeft), 1);
        side.rows[i] = row;
    }
    return group;
}

void CAudioPluginIOWindow::AddMuteRow(CGroupLayoutCell& column)
{
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
    (void)column.InsertChild(row, Aligned(Core::Align::kHCenter), 1);
    (void)row->InsertChild(NewWidgetCell(m_muteBox, 0), Layout::CLayoutOptions(), 1);
    (void)row->InsertChild(NewText("Mute unused channels", 0), Layout::CLayoutOptions(), 1);
}

void CAudioPluginIOWindow::AddButtonsRow(CGroupLayoutCell& column)
{
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
    (void)row->InsertChild(NewWidgetCell(m_okButton, 0), Layout::CLayoutOptions(), 1);
    (void)row->InsertChild(NewWidgetCell(m_cancelButton, 0), Layout::CLayoutOptions(), 1);
    (void)column.InsertChild(row, Aligned(Core::Align::kRight), 1);
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);
}

// Runs at the end of a build step and after each count change, always for both sides. With a count
// of 2 the rows 0 and 1 show; with the automatic -1 no index is below the count, so the header and
// all rows hide. Null cells, as before the first build, are skipped.
void CAudioPluginIOWindow::RefreshChannelRows()
{
    for (bool input : {true, false}) {
        const int32_t count = input ? m_ioMap->GetInputsCount() : m_ioMap->GetOutputsCount();
        if (Layout::ILayoutCell* header = GetHeaderCell(input))
            header->Show(count > 0);
        CSide& side = Side(input);
        for (size_t i = 0; i < side.rows.size(); ++i)
            if (side.rows[i] != nullptr)
                side.rows[i]->Show(static_cast<int32_t>(i) < count);
    }
    // Clearing and selecting can raise the same selection event as the user does. Without this
    // flag OnChannelChosen would write those passing selections into the map being read.
    m_updating = true;
    for (bool input : {true, false})
        for (auto& chooser : Side(input).choosers)
            chooser->RemoveAllItems();
    RefreshSide(true);
    RefreshSide(false);
    m_updating = false;
}

// Only appends, so the choosers must have been emptied by the caller. Item 0 is "None" for mapping
// -1, and item k is slot channel k - 1.
void CAudioPluginIOWindow::RefreshSide(bool input)
{
    const int32_t slotChannels = input ? m_slotInputChannels : m_slotOutputChannels;
    CSide& side = Side(input);
    for (size_t i = 0; i < side.choosers.size(); ++i) {
        GUI::Widgets::CDropDownList& chooser = *side.choosers[i];
        (void)chooser.AddItem("None");
        for (int32_t k = 1; k <= slotChannels; ++k)
            (void)chooser.AddItem(Format("Channel %d", k).c_str());
        const int32_t processorChannel = static_cast<int32_t>(i);
        const int32_t mapping = input ? m_ioMap->GetInputMapping(processorChannel) : m_ioMap->GetOutputMapping(processorChannel);
        // Mapping 1 selects item 2, "Channel 2". With two slot channels there are three items, so
        // mapping 5 would need item 6 and "None" is shown instead; the map itself keeps the 5.
        const int item = mapping + 1;
        chooser.SelectItem(item >= 0 && item < chooser.GetItemCount() ? item : 0);
    }
}

void CAudioPluginIOWindow::CRowCommand::Execute()
{
    m_window.OnChannelChosen(m_input, m_index);
}

// Reverses the shift of RefreshSide: "None" writes -1, "Channel 1" writes 0. The index needs no
// check because each command was made together with its chooser.
void CAudioPluginIOWindow::OnChannelChosen(bool input, int index)
{
    if (m_updating)
        return;
    const int32_t slotChannel = Side(input).choosers[static_cast<size_t>(index)]->GetSelectedIndex() - 1;
    if (input)
        m_ioMap->SetInputMapping(index, slotChannel);
    else
        m_ioMap->SetOutputMapping(index, slotChannel);
}

// The answer is set before Destroy, since closing the window is what lets RunModal go on and read
// it.
void CAudioPluginIOWindow::OnOk()
{
    m_accepted = true;
    Destroy();
}

void CAudioPluginIOWindow::OnCancel()
{
    m_accepted = false;
    Destroy();
}

} // namespace Vesk::Audio::PluginHost
