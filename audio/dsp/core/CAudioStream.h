#pragma once

#include "audio/dsp/core/IAudioStream.h"

namespace Vesk::Audio::DSP {

// A view over existing samples, optionally owning them (an array-new block). Views are cheap and
// are usually built per block over buffers that live longer.
class CAudioStream : public IAudioStream {
public:
    CAudioStream() = default;
    CAudioStream(float* samples, int32_t samplesCount, int32_t offset = 0, int32_t stride = 1,
                 bool ownsSamples = false)
        : m_Samples(samples), m_Offset(offset), m_SamplesCount(samplesCount), m_Stride(stride),
          m_OwnsSamples(ownsSamples)
    {
    }
    // Owned samples are copied into a new block (the copy owns it); others are shared.
    CAudioStream(const CAudioStream& other);
    CAudioStream& operator=(const CAudioStream& other);
    ~CAudioStream() override;

    const float* GetSamples() const override { return m_Samples ? m_Samples + m_Offset : nullptr; }
    float* GetSamplesForWriting() override
    {
        m_Silent = false;
        return m_Samples ? m_Samples + m_Offset : nullptr;
    }
    int32_t GetSamplesCount() const override { return m_SamplesCount; }
    int32_t GetStride() const override { return m_Stride; }
    bool IsSilent() const override { return m_Silent; }
    // Turning the flag on zeroes the samples at once; turning it off writes nothing.
    void SetSilent(bool silent) override;

    // Re-points the view (owned samples are freed first); the silent flag is cleared.
    void SetSamples(float* samples, int32_t samplesCount, int32_t offset = 0, int32_t stride = 1,
                    bool ownsSamples = false);
    void SetSamplesCount(int32_t samplesCount) { m_SamplesCount = samplesCount; }
    void SetStride(int32_t stride) { m_Stride = stride; }
    void SetOffset(int32_t offset) { m_Offset = offset; }
    void SetOwnsSamples(bool owns) { m_OwnsSamples = owns; }
    int32_t GetOffset() const { return m_Offset; }
    bool OwnsSamples() const { return m_OwnsSamples; }
    // The block the view points into (sample 0 is at offset).
    float* GetBuffer() const { return m_Samples; }
    // Writes zeros over every sample (one value for stride 0); the flag is left as it is.
    void ZeroSamples();

private:
    void Free();
    void CopyFrom(const CAudioStream& other);

    float* m_Samples = nullptr;
    int32_t m_Offset = 0;
    int32_t m_SamplesCount = 0;
    int32_t m_Stride = 1;
    bool m_OwnsSamples = false;
    bool m_Silent = false;
};

} // namespace Vesk::Audio::DSP
