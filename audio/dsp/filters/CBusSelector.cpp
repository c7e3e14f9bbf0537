/*
 * Copies one group of adjacent input streams to the outputs. Setup takes the group's width from
 * the output count, a parameter change stores the rounded bus number, and each block combines the
 * two into an input index for each output. An output whose index has no input behind it is cleared
 * instead of keeping old samples.
 */
#include "audio/dsp/filters/CBusSelector.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/SelectorRounding.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

CBusSelector::CBusSelector(int32_t bussesCount, int32_t channelsPerBus)
    : m_processInfo(bussesCount * channelsPerBus, channelsPerBus)
{
    DeclareSetUpOnlyLatency(); // none, ever
    auto& params = m_inputParams.GetVector();
    params.SetCount(1, true);
    params[0] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamInteger, "Bus", nullptr, nullptr,
                                               new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 0.0,
                                               bussesCount, 0.0);
}

void CBusSelector::OnSetup(const CProcessSetup&, bool, double, double)
{
    m_channelsPerBus = GetCurrentIOConfiguration().GetOutputs().GetCount();
}

void CBusSelector::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (values.GetCount() > 0)
        m_selectedBus = RoundSelectorValue(values.GetAt(0));
}

void CBusSelector::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    // The whole block is routed with the start values. The end values are set only after the copy,
    // so a bus change inside the block does not split it.
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());
    if (data.inputs && data.outputs) {
        const int64_t perBus = m_channelsPerBus;
        const int32_t available = data.inputs->GetCount();
        const int32_t outputs = data.outputs->GetCount() < m_outputsCount ? data.outputs->GetCount() : m_outputsCount;
        for (int32_t i = 0; i < outputs; ++i) {
            // 64 bits: a bus value far outside the range must not wrap onto a real channel.
            const int64_t j = static_cast<int64_t>(m_selectedBus) * perBus + i;
            // With 2 channels per bus, bus 1 feeds outputs 0 and 1 from inputs 2 and 3. With 3
            // busses (6 inputs), bus 3 gives indices 6 and 7, which fail here and clear both
            // outputs.
            if (j >= 0 && j < m_inputsCount && j < available)
                CopyStream(data.inputs->GetAt(static_cast<int>(j)), data.outputs->GetAt(i), n);
            else
                ClearStream(data.outputs->GetAt(i), n);
        }
    }
    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
