/*
 * Keeps the samples in a buffer of the stream's own or in lent room, holding m_count <= m_defined
 * <= m_capacity between public calls so that growth knows which samples still need zeroing.
 * Copying, resizing, reserving and lending all rely on Reallocate when the stream needs a new
 * buffer of its own.
 */
#include "audio/dsp/core/CDynamicAudioStream.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream& other)
{
    *this = other;
}

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other)
{
    if (this != &other) {
        // A lent stream gets its own buffer here, so a copy never writes into lent room.
        if (m_own == nullptr || m_capacity != other.m_count)
            Reallocate(other.m_count, 0);
        if (other.m_count > 0)
            std::copy_n(other.m_items, other.m_count, m_items);
        m_count = other.m_count;
        m_defined = m_count;
        m_silent = other.m_silent;
        m_untouched = false;
    }
    return *this;
}

void CDynamicAudioStream::SetSilent(bool silent)
{
    if (m_silent == silent)
        return;
    m_silent = silent;
    ZeroSamples();
}

void CDynamicAudioStream::ZeroSamples()
{
    if (m_count > 0 && !m_untouched)
        std::fill_n(m_items, m_count, 0.0f);
}

void CDynamicAudioStream::Reallocate(int32_t capacity, int32_t keep)
{
    std::unique_ptr<float[]> fresh(capacity > 0 ? new float[static_cast<size_t>(capacity)] : nullptr);
    keep = std::min({keep, capacity, m_count});
    if (keep > 0)
        std::copy_n(m_items, keep, fresh.get());
    m_own = std::move(fresh);
    m_items = m_own.get();
    m_capacity = capacity;
    m_count = std::min(m_count, capacity);
    m_defined = std::max(keep, 0);
    m_untouched = false;
}

void CDynamicAudioStream::ResizeTo(int32_t count, bool allowShrink)
{
    if (count < 0)
        count = 0;
    const int32_t oldCount = m_count;
    if (count > oldCount)
        SetSilent(false);
    // A reallocation keeps only the samples in use; the elements of a new float array are
    // undefined, as is room Reserve made: never hand those out.
    if (count > m_capacity || (allowShrink && m_own != nullptr && count < m_capacity))
        Reallocate(count, oldCount);
    m_count = count;
    // With 64 samples in use of 256 reserved, growing to 100 zeroes 64 to 99. Shrinking to 64 and
    // growing to 100 again fills nothing, so an audible stream shows its earlier samples there.
    if (count > m_defined) {
        std::fill(m_items + m_defined, m_items + count, 0.0f);
        m_defined = count;
    }
}

void CDynamicAudioStream::Reserve(int32_t capacity)
{
    if (capacity <= m_capacity)
        return;
    Reallocate(capacity, m_count);
}

void CDynamicAudioStream::Lend(float* room, int32_t capacity, int32_t count)
{
    count = std::max(count, 0);
    if (room == nullptr || capacity < count) {
        // Leaves earlier lent room first: Resize alone would stay in it whenever count fits its
        // capacity.
        if (m_own == nullptr)
            Reallocate(count, count);
        Resize(count);
        return;
    }
    const int32_t oldCount = m_count;
    if (count > oldCount)
        SetSilent(false);
    // A silent stream holds zeros, which the room holds already.
    const int32_t keep = m_silent ? 0 : std::min(oldCount, count);
    if (keep > 0)
        std::copy_n(m_items, keep, room);
    // Must follow the copy, since m_items may point into this buffer until then.
    m_own.reset();
    m_items = room;
    m_capacity = capacity;
    m_count = count;
    // The room arrives zeroed, so later growth within it has nothing to fill.
    m_defined = capacity;
    m_untouched = keep == 0;
}

} // namespace Vesk::Audio::DSP
