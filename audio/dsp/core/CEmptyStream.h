#pragma once

#include "audio/dsp/core/IAudioStream.h"

namespace Vesk::Audio::DSP {

// An always-silent stream of any length that owns one sample (stride 0). Writers that honour
// the stride write that one value only.
class CEmptyStream : public IAudioStream {
public:
    explicit CEmptyStream(int32_t samplesCount = 0) : m_samplesCount(samplesCount) {}

    const float* GetSamples() const override { return &m_value; }
    float* GetSamplesForWriting() override { return &m_value; }
    int32_t GetSamplesCount() const override { return m_samplesCount; }
    int32_t GetStride() const override { return 0; }
    bool IsSilent() const override { return m_value == 0.0f; }
    void SetSilent(bool silent) override
    {
        if (silent)
            m_value = 0.0f;
    }
    void SetSamplesCount(int32_t samplesCount) { m_samplesCount = samplesCount; }

private:
    float m_value = 0.0f;
    int32_t m_samplesCount;
};

} // namespace Vesk::Audio::DSP
