#pragma once

#include "audio/dsp/core/IAudioStream.h"

namespace Vesk::Audio::DSP {

// An always-silent stream of any length that owns one sample (stride 0). Writers that honour
// the stride write that one value only.
class CEmptyStream : public IAudioStream {
public:
    explicit CEmptyStream(int32_t samplesCount = 0) : m_SamplesCount(samplesCount) {}

    const float* GetSamples() const override { return &m_Value; }
    float* GetSamplesForWriting() override { return &m_Value; }
    int32_t GetSamplesCount() const override { return m_SamplesCount; }
    int32_t GetStride() const override { return 0; }
    bool IsSilent() const override { return m_Value == 0.0f; }
    void SetSilent(bool silent) override
    {
        if (silent)
            m_Value = 0.0f;
    }
    void SetSamplesCount(int32_t samplesCount) { m_SamplesCount = samplesCount; }

private:
    float m_Value = 0.0f;
    int32_t m_SamplesCount;
};

} // namespace Vesk::Audio::DSP
