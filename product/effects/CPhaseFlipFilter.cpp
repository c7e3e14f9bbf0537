/*
 * Copies the inputs to the outputs and then inverts the outputs in place, so the extra outputs
 * filled by the copy are inverted too; without either stream set it does nothing.
 */
#include "product/effects/CPhaseFlipFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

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
