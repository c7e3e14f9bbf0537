#pragma once

#include <cstdint>

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// A piece of multichannel audio in memory: a sample rate, a length and one stream per channel.
class IAudioData {
public:
    virtual double GetSampleRate() const = 0;
    virtual uint64_t GetSamplesCount() const = 0;
    virtual const Containers::IVector<IAudioStream>& GetStreams() const = 0;
    virtual Containers::IVector<IAudioStream>& GetStreams() = 0;
    virtual ~IAudioData() = default;
};

} // namespace Vesk::Audio::DSP
