#pragma once

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TMemoryCopier.h"

namespace Vesk::Audio::DSP {

// A stream that owns a growable buffer (stride 1). Unlike a view, any change of the silent
// flag, on or off, zeroes the whole buffer.
class CDynamicAudioStream : public IAudioStream {
public:
    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream& other) = default;
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other) = default;
    ~CDynamicAudioStream() override = default;

    const float* GetSamples() const override { return m_samples.GetItems(); }
    float* GetSamplesForWriting() override
    {
        m_silent = false;
        return m_samples.GetItems();
    }
    int32_t GetSamplesCount() const override { return m_samples.GetCount(); }
    int32_t GetStride() const override { return 1; }
    bool IsSilent() const override { return m_silent; }
    void SetSilent(bool silent) override;
    const float* GetPlainSamples(int32_t n) const override { return n <= m_samples.GetCount() ? m_samples.GetItems() : nullptr; }
    float* GetPlainSamplesForWriting(int32_t n) override
    {
        if (n > m_samples.GetCount())
            return nullptr;
        m_silent = false;
        return m_samples.GetItems();
    }

    // Growing first turns a silent stream into a zeroed, audible one. Room gained by a
    // reallocation is zeroed; the capacity shrinks only when allowShrink is set.
    void Resize(int32_t count, bool allowShrink = false);
    int32_t GetCapacity() const { return m_samples.GetCapacity(); }
    void ZeroSamples();

private:
    using Buffer = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;
    Buffer m_samples;
    bool m_silent = false;
};

} // namespace Vesk::Audio::DSP
