#include "audio/dsp/core/CIOConfiguration.h"

#include <utility>

namespace Vesk::Audio::DSP {

namespace {

template <class Collection, class Record>
void FillChannels(Collection& channels, int32_t count, const Record* records)
{
    auto& items = channels.GetVector();
    items.SetCount(count, true);
    if (records == nullptr)
        return;
    for (int32_t k = 0; k < items.GetCount(); ++k)
        items[k].CopyValues(records[k]);
}

// One bus named name over all count channels of a side, or none without channels.
void SetSingleBus(CIOConfiguration::Busses& busses, int32_t count, const char* name)
{
    auto& items = busses.GetVector();
    if (count <= 0) {
        items.SetCount(0, true);
        return;
    }
    items.SetCount(1, true);
    items[0] = CBusInfo(name, 0, count);
}

} // namespace

CIOConfiguration::CIOConfiguration(int32_t inputs, int32_t outputs, const char* name, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos)
    : DataModel::CObjectInfo(name)
{
    FillChannels(m_inputs, inputs, inputInfos);
    FillChannels(m_outputs, outputs, outputInfos);
    SetSingleBus(m_inputBusses, inputs, InputBusName);
    SetSingleBus(m_outputBusses, outputs, OutputBusName);
}

CIOConfiguration::CIOConfiguration(int32_t inputs, int32_t outputs, const char* name, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos, int32_t inputBusses, int32_t outputBusses,
                                   const CBusInfo* inputBusInfos, const CBusInfo* outputBusInfos)
    : DataModel::CObjectInfo(name)
{
    FillChannels(m_inputs, inputs, inputInfos);
    FillChannels(m_outputs, outputs, outputInfos);
    FillBusses(m_inputBusses, inputBusses, inputBusInfos, inputs, InputBusName);
    FillBusses(m_outputBusses, outputBusses, outputBusInfos, outputs, OutputBusName);
}

CIOConfiguration::CIOConfiguration(const IIOConfiguration& other) : DataModel::CObjectInfo(other)
{
    CopyCollections(other);
}

CIOConfiguration::CIOConfiguration(const CIOConfiguration& other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), DataModel::CObjectInfo(other)
{
    CopyCollections(other);
}

void CIOConfiguration::CopyCollections(const IIOConfiguration& other)
{
    const auto& inputs = other.GetInputs();
    auto& ownInputs = m_inputs.GetVector();
    ownInputs.SetCount(inputs.GetCount(), true);
    for (int32_t k = 0; k < inputs.GetCount(); ++k)
        ownInputs[k].CopyValues(inputs.GetAt(k));

    const auto& outputs = other.GetOutputs();
    auto& ownOutputs = m_outputs.GetVector();
    ownOutputs.SetCount(outputs.GetCount(), true);
    for (int32_t k = 0; k < outputs.GetCount(); ++k)
        ownOutputs[k].CopyValues(outputs.GetAt(k));

    CopyBusses(m_inputBusses, other.GetInputBusses());
    CopyBusses(m_outputBusses, other.GetOutputBusses());
}

void CIOConfiguration::FillBusses(Busses& busses, int32_t count, const CBusInfo* records, int32_t channels,
                                  const char* defaultName)
{
    if (count <= 0) {
        SetSingleBus(busses, channels, defaultName);
        return;
    }
    auto& items = busses.GetVector();
    items.SetCount(count, true);
    int32_t first = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (records != nullptr)
            items[k].CopyFrom(records[k]);
        // Each bus starts where the previous ended, whatever the record said.
        items[k].m_firstChannel = first;
        first += items[k].m_channelsCount;
    }
}

void CIOConfiguration::CopyBusses(Busses& target, const Containers::IVector<IBusInfo>& source)
{
    auto& items = target.GetVector();
    items.SetCount(source.GetCount(), true);
    for (int32_t k = 0; k < source.GetCount(); ++k) {
        const IBusInfo& bus = source.GetAt(k);
        items[k].CopyValues(bus);
        items[k].m_firstChannel = bus.GetFirstChannel();
        items[k].m_channelsCount = bus.GetChannelsCount();
    }
}

CIOConfiguration& CIOConfiguration::Assign(const CIOConfiguration& other)
{
    if (this == &other)
        return *this;
    DataModel::CObjectInfo::operator=(other);
    m_inputs.GetVector() = other.m_inputs.GetVector();
    m_outputs.GetVector() = other.m_outputs.GetVector();
    m_inputBusses.GetVector() = other.m_inputBusses.GetVector();
    m_outputBusses.GetVector() = other.m_outputBusses.GetVector();
    return *this;
}

CIOConfiguration& CIOConfiguration::Adopt(CIOConfiguration&& other)
{
    if (this == &other)
        return *this;
    DataModel::CObjectInfo::operator=(other);
    m_inputs.GetVector() = std::move(other.m_inputs.GetVector());
    m_outputs.GetVector() = std::move(other.m_outputs.GetVector());
    m_inputBusses.GetVector() = std::move(other.m_inputBusses.GetVector());
    m_outputBusses.GetVector() = std::move(other.m_outputBusses.GetVector());
    return *this;
}

void CIOConfiguration::SetInputsCount(int32_t count)
{
    auto& items = m_inputs.GetVector();
    const int32_t old = items.GetCount();
    items.SetCount(count, false);
    // Records above the old count may be left over from an earlier, larger count.
    for (int32_t k = old; k < items.GetCount(); ++k)
        items[k] = CInputInfo();
}

void CIOConfiguration::SetOutputsCount(int32_t count)
{
    auto& items = m_outputs.GetVector();
    const int32_t old = items.GetCount();
    items.SetCount(count, false);
    for (int32_t k = old; k < items.GetCount(); ++k)
        items[k] = COutputInfo();
}

} // namespace Vesk::Audio::DSP
