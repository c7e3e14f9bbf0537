#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/algorithm/PitchShiftTapsProc.h"

namespace Vesk::Audio::DSP {

// One pitch-shift voice over several channels: a single tap setting (rate, window, mode) that
// every channel's memory shares. Sized on the set-up path; processed on the audio thread.
struct CMultiChannelPitchShiftVoice {
    CPitchShiftVoice taps;
    std::vector<CPitchShiftVoiceChannel> channels;

    // count channel memories, each line of at least lineSize samples, cleared.
    // Set-up only (not while processing).
    void SetChannelCount(int32_t count, int32_t lineSize)
    {
        channels.resize(static_cast<std::size_t>(count > 0 ? count : 0));
        for (CPitchShiftVoiceChannel& state : channels) {
            (void)state.delayLine.SetSize(lineSize);
            state.Reset();
        }
    }

    // Audio thread: no allocation, no lock.
    void ResetChannels() noexcept
    {
        for (CPitchShiftVoiceChannel& state : channels)
            state.Reset();
    }
};

} // namespace Vesk::Audio::DSP
