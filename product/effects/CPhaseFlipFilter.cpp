#include "product/effects/CPhaseFlipFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"

namespace Vesk::Audio::DSP::Filters {

CPhaseFlipFilter::CPhaseFlipFilter(int32_t channels) : m_processInfo(CProcessInfo::CreateForChannels(channels)) {}

void CPhaseFlipFilter::ProcessAudio(const CProcessData& data) noexcept
{
    if (data.inputs == nullptr || data.outputs == nullptr)
        return;
    CopyStreams(data.inputs, data.outputs, data.samplesCount);
    InvertStreams(*data.outputs, data.samplesCount);
}

} // namespace Vesk::Audio::DSP::Filters
