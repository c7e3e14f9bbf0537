/*
 * Copies input streams to output streams, fanning a single configured input out to several outputs
 * and otherwise leaving the channel pairing to CopyStreams.
 */
#include "audio/dsp/core/CIOBypassFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

CIOBypassFilter::CIOBypassFilter(int32_t inputsCount, int32_t outputsCount) : m_processInfo(inputsCount, outputsCount)
{
    DeclareOutputsFromOwnChannels();
}

void CIOBypassFilter::ProcessAudio(const CProcessData& data) noexcept
{
    if (!data.inputs || !data.outputs)
        return;
    const int32_t n = data.samplesCount;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    // The configured counts choose the path, but the loop below is bounded by the block's own
    // output collection, so six delivered outputs mean six copies of the one input.
    if (configuration.GetInputs().GetCount() == 1 && configuration.GetOutputs().GetCount() > 1) {
        if (data.inputs->GetCount() < 1)
            return;
        const IAudioStream& mono = data.inputs->GetAt(0);
        for (int32_t o = 0, count = data.outputs->GetCount(); o < count; ++o)
            CopyStream(mono, data.outputs->GetAt(o), n);
        return;
    }
    CopyStreams(data.inputs, data.outputs, n);
}

} // namespace Vesk::Audio::DSP::Filters
