/*
 * Copies the input streams to the outputs for the length of the block, and does nothing when
 * either set is absent.
 */
#include "audio/dsp/filters/CBypassFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

CBypassFilter::CBypassFilter(int32_t channels) : m_processInfo(CProcessInfo::CreateForChannels(channels)) {}

void CBypassFilter::ProcessAudio(const CProcessData& data) noexcept
{
    if (data.inputs && data.outputs)
        CopyStreamsOrClear(data.inputs, data.outputs, data.samplesCount);
}

} // namespace Vesk::Audio::DSP::Filters
