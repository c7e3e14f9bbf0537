// The General pane's channel maps: one list per core input and output choosing the device
// channel it is mapped to ("None" or a channel of the selected device).
#include <algorithm>
#include <cstdio>
#include <string>

#include "apps/standalone/prefs/CGeneralPrefsPane.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Layout::CGroupLayoutCell;

namespace {

// Links the processor's channels to those of the selected device. CreateChannelLists makes the
// lists, each with its own command, and AddChannelMaps places them in the pane's column.
// UpdateChannelRowsVisibility then shows the rows the current configuration uses, and
// RefreshChannelMaps fills the lists from the engine. A choice comes back through CChannelCommand
// to OnChannelMapChanged, which writes it to the engine. Entry 0 stands for the engine's -1, so
// entry and channel differ by one.
constexpr int kChannelListWidth = 200;
constexpr int kRowsMaxHeight = 260;

// Rows count from 0 and labels from 1, padded to two digits: row 0 gives "01.", row 11 gives
// "12.".
std::string RowLabel(int row)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d.", row + 1);
    return text;
}

} // namespace

void CGeneralPrefsPane::CreateChannelLists()
{
    const Audio::DSP::IIOConfiguration& own = m_engine.GetProcessor();
    // Inputs come first and m_channelCommands grows in the same order: with 2 inputs and 2
    // outputs, commands 0 and 1 belong to the inputs, 2 and 3 to the outputs.
    for (bool inputs : {true, false}) {
        auto& lists = inputs ? m_inputMaps : m_outputMaps;
        const int rows = inputs ? own.GetInputs().GetCount() : own.GetOutputs().GetCount();
        for (int row = 0; row < rows; ++row) {
            lists.push_back(std::make_unique<GUI::Widgets::CDropDownList>());
            m_channelCommands.push_back(std::make_unique<CChannelCommand>(*this, inputs, row));
            lists.back()->GetSelectionChangedEvent().AddListenerRef(*m_channelCommands.back());
        }
    }
}

void CGeneralPrefsPane::DisconnectChannelLists()
{
    // One index runs on across both sides, so the lists must be walked in the order
    // CreateChannelLists filled them, or a list would be paired with another list's command.
    size_t command = 0;
    for (auto* lists : {&m_inputMaps, &m_outputMaps})
        for (auto& list : *lists)
            list->GetSelectionChangedEvent().RemoveListenerRef(*m_channelCommands[command++]);
}

void CGeneralPrefsPane::AddChannelMaps(CGroupLayoutCell& column)
{
    (void)column.InsertChild(new CGroupLayoutCell(0, 4, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    auto* groups = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kHorizontal);
    Layout::CLayoutOptions left;
    left.SetHAlign(Core::Align::kLeft);
    (void)column.InsertChild(groups, left, 1);
    m_channelGroups[0] = AddChannelGroup(*groups, "Audio Inputs", true);
    m_channelGroups[1] = AddChannelGroup(*groups, "Audio Outputs", false);
}

CGroupLayoutCell* CGeneralPrefsPane::AddChannelGroup(CGroupLayoutCell& row, const char* title, bool inputs)
{
    auto* group = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kVertical);
    Layout::CLayoutOptions top;
    top.SetVAlign(Core::Align::kTop);
    (void)row.InsertChild(group, top, 1);
    Layout::CLayoutOptions left;
    left.SetHAlign(Core::Align::kLeft);
    (void)group->InsertChild(NewLabel(title, 0), left, 1);
    auto* rows = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kVertical);
    rows->SetMaxSize({-1, kRowsMaxHeight});
    rows->SetReflow(true);
    (void)group->InsertChild(rows, left, 1);
    auto& lists = inputs ? m_inputMaps : m_outputMaps;
    // Index 0 is the input side and 1 the output side, as in m_channelGroups; cell i holds list i.
    auto& cells = m_channelRows[inputs ? 0 : 1];
    for (size_t i = 0; i < lists.size(); ++i) {
        auto* channelRow = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kHorizontal);
        (void)channelRow->InsertChild(NewLabel(RowLabel(static_cast<int>(i)).c_str(), 24), Layout::CLayoutOptions(), 1);
        (void)channelRow->InsertChild(NewWidgetCell(*lists[i], kChannelListWidth), Layout::CLayoutOptions(), 1);
        (void)rows->InsertChild(channelRow, left, 1);
        cells.push_back(channelRow);
    }
    return group;
}

void CGeneralPrefsPane::UpdateChannelRowsVisibility()
{
    const Audio::DSP::IProcessInfo& processor = m_engine.GetProcessor();
    const auto& configurations = processor.GetIOConfigurations();
    const int index = m_engine.GetConfigIndex();
    // An index outside the configurations falls back to the processor's own inputs and outputs,
    // from which CreateChannelLists also takes its row counts.
    const Audio::DSP::IIOConfiguration& used =
        index >= 0 && index < configurations.GetCount() ? configurations.GetAt(index) : processor;
    const int counts[2] = {used.GetInputs().GetCount(), used.GetOutputs().GetCount()};
    for (int side = 0; side < 2; ++side) {
        if (m_channelGroups[side] != nullptr)
            m_channelGroups[side]->Show(counts[side] > 0);
        auto& lists = side == 0 ? m_inputMaps : m_outputMaps;
        // With 4 rows and a configuration of 2 channels, rows 0 and 1 show while rows 2 and 3 are
        // hidden and disabled.
        for (size_t row = 0; row < m_channelRows[side].size(); ++row) {
            const bool used = static_cast<int>(row) < counts[side];
            m_channelRows[side][row]->Show(used);
            lists[row]->Enable(used);
        }
    }
    Relayout();
}

void CGeneralPrefsPane::RefreshChannelMaps()
{
    // While this flag is set OnChannelMapChanged returns at once, so selection events raised by
    // emptying and filling the lists do not write back to the engine.
    m_refreshingChannelMaps = true;
    for (auto* lists : {&m_inputMaps, &m_outputMaps})
        for (auto& list : *lists)
            list->RemoveAllItems();
    Audio::IO::IAudioSubSystem* subSystem = m_engine.GetSelectedSubSystem();
    if (subSystem != nullptr) {
        const Audio::IO::IAudioDevice* input = FindDevice(m_engine.GetInputDeviceIndex());
        FillChannelLists(true, input, false);
        // A driver that uses one device for both directions is known by the input index alone, so
        // the output lists then offer that device's output channels.
        if (subSystem->CanUseDifferentInputAndOutputDevices())
            FillChannelLists(false, FindDevice(m_engine.GetOutputDeviceIndex()), true);
        else
            FillChannelLists(false, input, true);
    }
    m_refreshingChannelMaps = false;
}

void CGeneralPrefsPane::FillChannelLists(bool inputs, const Audio::IO::IAudioDevice* device, bool deviceOutputs)
{
    // Without a device the lists stay empty, without even "None".
    if (device == nullptr)
        return;
    const int32_t channels = deviceOutputs ? device->GetOutputChannelCount() : device->GetInputChannelCount();
    auto& lists = inputs ? m_inputMaps : m_outputMaps;
    for (size_t row = 0; row < lists.size(); ++row) {
        GUI::Widgets::CDropDownList& list = *lists[row];
        if (!list.IsCreated())
            continue;
        (void)list.AddItem("None");
        for (int32_t channel = 0; channel < channels; ++channel) {
            const char* name = deviceOutputs ? device->GetOutputChannelName(channel) : device->GetInputChannelName(channel);
            std::string text = name != nullptr && *name != '\0'
                                   ? std::string(name)
                                   : (deviceOutputs ? "Output " : "Input ") + std::to_string(channel + 1);
            (void)list.AddItem(text.c_str());
        }
        const int32_t mapped =
            inputs ? m_engine.GetAudioInputMap(static_cast<int32_t>(row)) : m_engine.GetAudioOutputMap(static_cast<int32_t>(row));
        // The engine's -1 becomes entry 0 and channel 3 becomes entry 4. A channel this device
        // does not have shows as "None", while the engine keeps its value.
        const int entry = mapped + 1;
        list.SelectItem(entry >= 0 && entry < list.GetItemCount() ? entry : 0);
    }
}

void CGeneralPrefsPane::OnConfigurationChanged()
{
    UpdateChannelRowsVisibility();
    RefreshChannelMaps();
}

void CGeneralPrefsPane::OnChannelMapChanged(bool inputs, int row)
{
    if (m_refreshingChannelMaps)
        return;
    auto& lists = inputs ? m_inputMaps : m_outputMaps;
    // Entry 0 gives -1 and entry 3 gives channel 2. No selection (index -1) would give -2 and is
    // held at -1.
    const int channel = std::max(-1, lists[static_cast<size_t>(row)]->GetSelectedIndex() - 1);
    if (inputs)
        m_engine.SetAudioInputMap(row, channel);
    else
        m_engine.SetAudioOutputMap(row, channel);
}

} // namespace VeskExt::StandAlonePlugin
