/*
 * Clears the output streams of each block, having declared in its constructor that it is silent
 * and rests on silence.
 */
#include "audio/dsp/filters/CMuteFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

CMuteFilter::CMuteFilter(int32_t channels) : m_processInfo(CProcessInfo::CreateForChannels(channels))
{
    DeclareSetUpOnlyLatency(); // none, ever
    DeclareSilentOutput();
    DeclareRestsOnSilence();
}

void CMuteFilter::ProcessAudio(const CProcessData& data) noexcept
{
    // A block without outputs is passed over.
    if (data.outputs)
        ClearStreams(*data.outputs, data.samplesCount);
}

} // namespace Vesk::Audio::DSP::Filters
