#pragma once

#include <cstdint>
#include <memory>

#include "audio/dsp/core/IAudioStream.h"

namespace Vesk::Audio::DSP {

// A stream that owns a growable buffer (stride 1), or is lent its samples by the owner of its
// set (CAudioStreamsRoom) until it grows beyond them. Unlike a view, any change of the silent
// flag, on or off, zeroes the whole buffer. Final, so that code that knows it holds one calls
// its members without the table.
class CDynamicAudioStream final : public IAudioStream {
public:
    CDynamicAudioStream() = default;
    // A copy holds the source's samples in use, in a buffer of its own; room beyond them is
    // undefined until used.
    CDynamicAudioStream(const CDynamicAudioStream& other);
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
    ~CDynamicAudioStream() override = default;

    const float* GetSamples() const override { return m_items; }
    float* GetSamplesForWriting() override
    {
        MarkWritten();
        return m_items;
    }
    int32_t GetSamplesCount() const override { return m_count; }
    int32_t GetStride() const override { return 1; }
    bool IsSilent() const override { return m_silent; }
    void SetSilent(bool silent) override;
    const float* GetPlainSamples(int32_t n) const override { return n <= m_count ? m_items : nullptr; }
    float* GetPlainSamplesForWriting(int32_t n) override
    {
        if (n > m_count)
            return nullptr;
        MarkWritten();
        return m_items;
    }

    // Growing first turns a silent stream into a zeroed, audible one. Samples that come into use
    // for the first time since their storage was made are zeroed (so is room gained by a
    // reallocation); the capacity shrinks only when allowShrink is set (lent room never does). A
    // block that asks for the length already in use (the case of every block after the first)
    // costs one test.
    void Resize(int32_t count, bool allowShrink = false)
    {
        if (count == m_count && !allowShrink)
            return;
        ResizeTo(count, allowShrink);
    }
    // Grows the storage to at least capacity samples and writes none of the new room: memory that
    // is only held in reserve (a delay line's room for a latency that may grow) costs no resident
    // pages until a Resize brings it into use, zeroed. The samples in use are kept.
    // Set-up only (not while processing).
    void Reserve(int32_t capacity);
    int32_t GetCapacity() const { return m_capacity; }
    void ZeroSamples();

    // Moves the stream onto room (capacity samples, all zeros, that outlive the stream's use of
    // them) and brings count samples into use there, as Resize(count) would: the samples in use
    // are kept, the rest read zero, and the flag is cleared when the stream grows. Until the
    // stream is written, zeroing it writes nothing, so pages of room that no block writes stay
    // unbacked. Null room (or a capacity below count) makes the stream own a buffer again.
    // Set-up only (not while processing).
    void Lend(float* room, int32_t capacity, int32_t count);
    // True while the samples are lent room rather than a buffer of the stream's own.
    bool IsLent() const { return m_items != nullptr && m_own == nullptr; }

private:
    // Clears the flags a write ends, storing only what changes: a stream written at every block
    // then leaves its header's line unchanged. A worker that writes a child's outputs need not
    // take that line back from the thread that read it to mix them at the last block, and that
    // thread finds it still in its own caches.
    void MarkWritten() noexcept
    {
        if (m_silent)
            m_silent = false;
        if (m_untouched)
            m_untouched = false;
    }
    void ResizeTo(int32_t count, bool allowShrink);
    // New storage of its own, exactly capacity samples, with the first keep samples copied.
    void Reallocate(int32_t capacity, int32_t keep);

    float* m_items = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    // The samples from the storage's start that hold defined values (zeros or written ones); the
    // rest of the capacity was never written since the storage was made. Never below the count.
    int32_t m_defined = 0;
    bool m_silent = false;
    // Lent room not written since it was lent: it still reads zero everywhere.
    bool m_untouched = false;
    // The buffer of the stream's own; null while its samples are lent.
    std::unique_ptr<float[]> m_own;
};

} // namespace Vesk::Audio::DSP
