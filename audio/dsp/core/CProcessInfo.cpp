#include "audio/dsp/core/CProcessInfo.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

CProcessInfo::CProcessInfo() = default;

CProcessInfo::CProcessInfo(int32_t inputs, int32_t outputs, const CInputInfo* inputInfos, const COutputInfo* outputInfos)
    : CIOConfiguration(inputs, outputs, MainName, inputInfos, outputInfos)
{
}

CProcessInfo::CProcessInfo(int32_t count, const CIOConfiguration* configurations, int32_t defaultIndex)
    : CIOConfiguration(0, 0, MainName), m_defaultIndex(defaultIndex)
{
    auto& items = m_configurations.GetVector();
    items.SetCount(configurations != nullptr ? count : 0, true);
    for (int32_t k = 0; k < items.GetCount(); ++k)
        items[k] = configurations[k];
    // The main configuration is as wide as the widest entries, with no busses.
    TakeWidestChannels();
}

CProcessInfo::CProcessInfo(const IProcessInfo& other)
    : CIOConfiguration(static_cast<const IIOConfiguration&>(other)), m_defaultIndex(other.GetDefaultIOConfigurationIndex())
{
    const auto& list = other.GetIOConfigurations();
    auto& items = m_configurations.GetVector();
    items.SetCount(list.GetCount(), true);
    for (int32_t k = 0; k < list.GetCount(); ++k)
        items[k].Adopt(CIOConfiguration(list.GetAt(k)));
}

CProcessInfo::CProcessInfo(const CProcessInfo& other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), IProcessInfo(), CIOConfiguration(other),
      m_configurations(other.m_configurations), m_defaultIndex(other.m_defaultIndex)
{
}

CProcessInfo& CProcessInfo::operator=(const CProcessInfo& other)
{
    if (this != &other) {
        CIOConfiguration::Assign(other);
        m_configurations.GetVector() = other.m_configurations.GetVector();
        m_defaultIndex = other.m_defaultIndex;
    }
    return *this;
}

CProcessInfo CProcessInfo::CreateForChannels(int32_t channels)
{
    CProcessInfo info(channels, channels);
    if (channels > 0) {
        auto& items = info.m_configurations.GetVector();
        items.SetCount(channels, true);
        for (int32_t k = 1; k <= channels; ++k)
            items[k - 1].Adopt(CIOConfiguration(k, k));
    }
    return info;
}

CProcessInfo CProcessInfo::CreateInSteps(int32_t inputs, int32_t outputs, int32_t step)
{
    CProcessInfo info(inputs, outputs);
    if (inputs > 0 && outputs > 0 && step > 0) {
        const int32_t inputSteps = inputs / step;
        const int32_t outputSteps = outputs / step;
        auto& items = info.m_configurations.GetVector();
        items.SetCount(inputSteps * outputSteps, true);
        for (int32_t m = 1; m <= outputSteps; ++m)
            for (int32_t k = 1; k <= inputSteps; ++k)
                items[(m - 1) * inputSteps + (k - 1)].Adopt(CIOConfiguration(k * step, m * step));
    }
    return info;
}

CProcessInfo CProcessInfo::CreateForInputs(int32_t inputs)
{
    CProcessInfo info(inputs, 0);
    if (inputs > 0) {
        auto& items = info.m_configurations.GetVector();
        items.SetCount(inputs, true);
        for (int32_t k = 1; k <= inputs; ++k)
            items[k - 1].Adopt(CIOConfiguration(k, 0));
    }
    return info;
}

void CProcessInfo::TakeWidestChannels()
{
    int32_t inputs = 0;
    int32_t outputs = 0;
    const auto& items = m_configurations.GetVector();
    for (int32_t k = 0; k < items.GetCount(); ++k) {
        inputs = std::max(inputs, items[k].GetInputs().GetCount());
        outputs = std::max(outputs, items[k].GetOutputs().GetCount());
    }
    SetInputsCount(inputs);
    SetOutputsCount(outputs);
}

void CProcessInfo::TakeWidestBusses()
{
    const auto& items = m_configurations.GetVector();
    if (items.GetCount() == 0)
        return;

    // Starting from (0 busses, 0 channels) means an entry with neither is never picked.
    int32_t inputPick = -1;
    int32_t inputBusses = 0;
    int32_t inputs = 0;
    int32_t outputPick = -1;
    int32_t outputBusses = 0;
    int32_t outputs = 0;
    for (int32_t k = 0; k < items.GetCount(); ++k) {
        const CIOConfiguration& entry = items[k];
        const int32_t busses = entry.GetInputBusses().GetCount();
        const int32_t channels = entry.GetInputs().GetCount();
        if (busses > inputBusses || (busses == inputBusses && channels > inputs)) {
            inputPick = k;
            inputBusses = busses;
            inputs = channels;
        }
        const int32_t outBusses = entry.GetOutputBusses().GetCount();
        const int32_t outChannels = entry.GetOutputs().GetCount();
        if (outBusses > outputBusses || (outBusses == outputBusses && outChannels > outputs)) {
            outputPick = k;
            outputBusses = outBusses;
            outputs = outChannels;
        }
    }
    if (outputPick >= 0)
        CopyBusses(m_outputBusses, items[outputPick].GetOutputBusses());
    if (inputPick >= 0)
        CopyBusses(m_inputBusses, items[inputPick].GetInputBusses());
}

} // namespace Vesk::Audio::DSP
