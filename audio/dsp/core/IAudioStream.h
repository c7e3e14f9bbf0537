#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// One channel of 32-bit float samples. Sample k lives at GetSamples() + k * GetStride(); a
// stride of 0 means every sample is the same single value. A silent stream holds zeros: readers
// test IsSilent first and skip it, writers call GetSamplesForWriting, which clears the flag.
class IAudioStream {
public:
    virtual const float* GetSamples() const = 0;
    // Clears the silent flag: the caller is about to write.
    virtual float* GetSamplesForWriting() = 0;
    virtual int32_t GetSamplesCount() const = 0;
    virtual int32_t GetStride() const = 0;
    virtual bool IsSilent() const = 0;
    virtual void SetSilent(bool silent) = 0;
    virtual ~IAudioStream() = default;
};

} // namespace Vesk::Audio::DSP
