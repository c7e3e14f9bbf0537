#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "audio/dsp/core/CResampler.h"
#include "audio/files/CAudioData.h"

namespace Vesk::Audio::DSP::Filters {

// One file as the audio player plays it: what the loading worker built, handed to the audio
// thread whole and deleted on the worker again (never on the audio thread). The channel
// pointers point into the owned data; unused slots are null.
struct CLoadedAudio {
    static constexpr int32_t kMaxChannels = 8;
    // Room of the display name, terminator included (the "Info" output's reserve).
    static constexpr int32_t kNameRoom = 256;

    CLoadedAudio() = default;
    CLoadedAudio(const CLoadedAudio&) = delete;
    CLoadedAudio& operator=(const CLoadedAudio&) = delete;
    ~CLoadedAudio()
    {
        if (resampler)
            FreeResampler(*resampler);
    }

    std::array<const float*, kMaxChannels> channels{};
    // Channels fed to the outputs (a mono file feeds all of them).
    int32_t channelsCount = 0;
    int64_t length = 0;
    // The player's rate over the file's; 1 without resampling.
    double ratio = 1.0;
    std::unique_ptr<CAudioData> data;
    // The title tag, else the file name; empty for an empty record. Cut to fit kNameRoom.
    std::array<char, kNameRoom> name{};
    std::unique_ptr<CResampler> resampler;
};

} // namespace Vesk::Audio::DSP::Filters
