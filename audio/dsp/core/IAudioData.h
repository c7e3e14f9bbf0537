#pragma once

#include <cstdint>

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// A piece of multichannel audio in memory: a sample rate, a length and one stream per channel.
class IAudioData {
public:
    // The identifier under which values that hold audio data answer for this face.
    static constexpr const char* InterfaceId = "{629F8BB5-C3C2-4F6E-8C12-F93F8A275F4F}";
    virtual double GetSampleRate() const = 0;
    virtual uint64_t GetSamplesCount() const = 0;
    virtual const Containers::IVector<IAudioStream>& GetStreams() const = 0;
    virtual Containers::IVector<IAudioStream>& GetStreams() = 0;
    virtual ~IAudioData() = default;
};

} // namespace Vesk::Audio::DSP
