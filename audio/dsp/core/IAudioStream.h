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
    // The samples when the stream is a plain buffer (stride 1) of at least n samples, nullptr
    // otherwise: all a caller that resolves a block's pointers once needs, in one call.
    virtual const float* GetPlainSamples(int32_t n) const
    {
        return GetStride() == 1 && GetSamplesCount() >= n ? GetSamples() : nullptr;
    }
    // The same for writing: clears the silent flag when it answers samples.
    virtual float* GetPlainSamplesForWriting(int32_t n)
    {
        return GetStride() == 1 && GetSamplesCount() >= n ? GetSamplesForWriting() : nullptr;
    }
    virtual ~IAudioStream() = default;
};

} // namespace Vesk::Audio::DSP
