#pragma once

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/core/HotPath.h"

namespace Vesk::Audio::DSP {

// A view over existing samples, optionally owning them (an array-new block). Views are cheap and
// are usually built per block over buffers that live longer. What a reader asks of a view is
// answered by its fields (final), so that code holding a view reads them without a virtual call.
class CAudioStream : public IAudioStream {
public:
    CAudioStream() = default;
    CAudioStream(float* samples, int32_t samplesCount, int32_t offset = 0, int32_t stride = 1, bool ownsSamples = false)
        : m_samples(samples), m_offset(offset), m_samplesCount(samplesCount), m_stride(stride), m_ownsSamples(ownsSamples)
    {
    }
    // Owned samples are copied into a new block (the copy owns it); others are shared.
    CAudioStream(const CAudioStream& other);
    CAudioStream& operator=(const CAudioStream& other);
    ~CAudioStream() override;

    const float* GetSamples() const final { return m_samples ? m_samples + m_offset : nullptr; }
    float* GetSamplesForWriting() override
    {
        m_silent = false;
        return m_samples ? m_samples + m_offset : nullptr;
    }
    VESK_HOT_PATH int32_t GetSamplesCount() const final { return m_samplesCount; }
    int32_t GetStride() const final { return m_stride; }
    VESK_HOT_PATH bool IsSilent() const final { return m_silent; }
    // Turning the flag on zeroes the samples at once; turning it off writes nothing.
    void SetSilent(bool silent) override;
    VESK_HOT_PATH const float* GetPlainSamples(int32_t n) const final
    {
        return m_stride == 1 && n <= m_samplesCount && m_samples ? m_samples + m_offset : nullptr;
    }
    float* GetPlainSamplesForWriting(int32_t n) override
    {
        if (m_stride != 1 || n > m_samplesCount || !m_samples)
            return nullptr;
        m_silent = false;
        return m_samples + m_offset;
    }

    // Re-points the view (owned samples are freed first); the silent flag is cleared.
    VESK_HOT_PATH void SetSamples(float* samples, int32_t samplesCount, int32_t offset = 0, int32_t stride = 1,
                                  bool ownsSamples = false);
    void SetSamplesCount(int32_t samplesCount) { m_samplesCount = samplesCount; }
    void SetStride(int32_t stride) { m_stride = stride; }
    void SetOffset(int32_t offset) { m_offset = offset; }
    void SetOwnsSamples(bool owns) { m_ownsSamples = owns; }
    int32_t GetOffset() const { return m_offset; }
    bool OwnsSamples() const { return m_ownsSamples; }
    // The block the view points into (sample 0 is at offset).
    float* GetBuffer() const { return m_samples; }
    // Writes zeros over every sample (one value for stride 0); the flag is left as it is.
    void ZeroSamples();
    // Flags the stream silent without writing: for an owner that knows its samples hold zeros.
    void MarkSilent() noexcept { m_silent = true; }

private:
    void Free();
    void CopyFrom(const CAudioStream& other);

    float* m_samples = nullptr;
    int32_t m_offset = 0;
    int32_t m_samplesCount = 0;
    int32_t m_stride = 1;
    bool m_ownsSamples = false;
    bool m_silent = false;
};

} // namespace Vesk::Audio::DSP
