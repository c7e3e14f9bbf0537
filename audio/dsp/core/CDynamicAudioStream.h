#pragma once

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TMemoryCopier.h"

namespace Vesk::Audio::DSP {

// A stream that owns a growable buffer (stride 1). Unlike a view, any change of the silent
// flag, on or off, zeroes the whole buffer. Final, so that code that knows it holds one calls
// its members without the table.
class CDynamicAudioStream final : public IAudioStream {
public:
    CDynamicAudioStream() = default;
    // A copy holds the source's samples in use; room beyond them is undefined until used.
    CDynamicAudioStream(const CDynamicAudioStream& other);
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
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

    // Growing first turns a silent stream into a zeroed, audible one. Samples that come into use
    // for the first time since their storage was made are zeroed (so is room gained by a
    // reallocation); the capacity shrinks only when allowShrink is set. A block that asks for the
    // length already in use (the case of every block after the first) costs one test.
    void Resize(int32_t count, bool allowShrink = false)
    {
        if (count == m_samples.GetCount() && !allowShrink)
            return;
        ResizeTo(count, allowShrink);
    }
    // Grows the storage to at least capacity samples and writes none of the new room: memory that
    // is only held in reserve (a delay line's room for a latency that may grow) costs no resident
    // pages until a Resize brings it into use, zeroed. The samples in use are kept.
    // Set-up only (not while processing).
    void Reserve(int32_t capacity);
    int32_t GetCapacity() const { return m_samples.GetCapacity(); }
    void ZeroSamples();

private:
    void ResizeTo(int32_t count, bool allowShrink);

    using Buffer = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;
    Buffer m_samples;
    // The samples from the storage's start that hold defined values (zeros or written ones); the
    // rest of the capacity was never written since the storage was made. Never below the count.
    int32_t m_defined = 0;
    bool m_silent = false;
};

} // namespace Vesk::Audio::DSP
