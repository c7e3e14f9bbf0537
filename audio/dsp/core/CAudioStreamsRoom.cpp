/*
 * Places a set of streams on one zeroed block, one slice each, and remembers the block, its size
 * and the spacing for the next call. LayOut first asks HoldsLayout whether the present block still
 * serves; if not, it maps a new block, moves each stream over and only then releases the old one.
 */
#include "audio/dsp/core/CAudioStreamsRoom.h"

#include "audio/dsp/core/ZeroedPages.h"

#include <algorithm>
#include <limits>

namespace Vesk::Audio::DSP {

CAudioStreamsRoom::~CAudioStreamsRoom()
{
    Release();
}

int32_t CAudioStreamsRoom::SliceFloats(int32_t count) noexcept
{
    if (count <= 0)
        return 0;
    // Rounds up to whole lines, so 17 floats take 32; the cap keeps the addition below from
    // overflowing int32_t.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max() / kLineFloats * kLineFloats;
    return count >= kMax ? kMax : (count + kLineFloats - 1) / kLineFloats * kLineFloats;
}

bool CAudioStreamsRoom::HoldsLayout(const CDynamicAudioStream* streams, int32_t streamsCount, int32_t room) const
{
    // The streams already lie in this block, one after the other, each with at least that room.
    if (m_block == nullptr || static_cast<size_t>(streamsCount) * static_cast<size_t>(m_spacing) * sizeof(float) > m_bytes)
        return false;
    // One stream that has moved to a buffer of its own, or lies elsewhere, is enough to have the
    // whole set laid out anew.
    for (int32_t i = 0; i < streamsCount; ++i) {
        const CDynamicAudioStream& stream = streams[i];
        if (!stream.IsLent() || stream.GetCapacity() < room ||
            stream.GetSamples() != m_block + static_cast<size_t>(i) * static_cast<size_t>(m_spacing))
            return false;
    }
    return true;
}

void CAudioStreamsRoom::LayOut(CDynamicAudioStream* streams, int32_t streamsCount, int32_t count, int32_t capacity)
{
    const int32_t room = std::max(count, capacity);
    const int32_t slice = SliceFloats(room);
    if (streamsCount <= 0 || slice == 0 || HoldsLayout(streams, streamsCount, room)) {
        for (int32_t i = 0; i < streamsCount; ++i)
            streams[i].Resize(count);
        // While there are streams the block stays, even for a room of zero, since they may still
        // point into it.
        if (streamsCount <= 0)
            Release();
        return;
    }
    size_t bytes = static_cast<size_t>(streamsCount) * static_cast<size_t>(slice) * sizeof(float);
    float* block = static_cast<float*>(MapZeroedPages(bytes));
    for (int32_t i = 0; i < streamsCount; ++i)
        streams[i].Lend(block != nullptr ? block + static_cast<size_t>(i) * slice : nullptr, room, count);
    // Every stream has left the old block (its samples copied or owned now).
    Release();
    m_block = block;
    m_bytes = bytes;
    m_spacing = block != nullptr ? slice : 0;
}

void CAudioStreamsRoom::Release()
{
    UnmapZeroedPages(m_block, m_bytes);
    // m_spacing may keep its old value, as HoldsLayout tests m_block before using it.
    m_block = nullptr;
    m_bytes = 0;
}

} // namespace Vesk::Audio::DSP
