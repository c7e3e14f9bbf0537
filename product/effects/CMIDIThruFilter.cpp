#include "product/effects/CMIDIThruFilter.h"

#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/midi/IMIDITarget.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

} // namespace

const IProcessInfo& CMIDIThruFilter::GetProcessInfo() const
{
    static const CProcessInfo info(0, 0);
    return info;
}

void CMIDIThruFilter::ProcessAudio(const CProcessData& data) noexcept
{
    if (data.midiInput == nullptr || data.midiOutput == nullptr || m_bypassed)
        return;
    // A target that refuses the events leaves nothing for the thru to undo.
    (void)data.midiOutput->ReceiveEvents(*data.midiInput);
}

} // namespace Vesk::Audio::DSP::Filters
