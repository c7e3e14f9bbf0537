#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/dsp/core/CDynamicAudioStream.h"

namespace Vesk::Audio::DSP {

// One block of samples for a set of owned streams (a chain's scratch, a selector's work
// streams): each stream is lent its own slice instead of holding a buffer of its own. The block
// comes zeroed from the system by whole pages, so a slice that no block writes (the streams of a
// path at rest, a fade's, a bypass's) costs no resident memory, and the set costs no allocator
// header per stream. Each slice starts on a 64-byte line and no two slices share one, so streams
// that different workers write never contend for a line. The owner keeps the room beside the
// streams and lays them out again whenever it sizes them at set-up; the room outlives their use
// of it (a stream that grows beyond its slice moves to a buffer of its own).
class CAudioStreamsRoom {
public:
    // Floats from one slice's start to the next's.
    static constexpr int32_t kLineFloats = 16;

    CAudioStreamsRoom() = default;
    CAudioStreamsRoom(const CAudioStreamsRoom&) = delete;
    CAudioStreamsRoom& operator=(const CAudioStreamsRoom&) = delete;
    ~CAudioStreamsRoom();

    // Lays the streams out on one block, count samples in use in each, as Resize(count) would
    // leave them (the samples in use kept, the rest zero, the flag cleared where a stream grows),
    // with room for at least capacity samples in each (a delay line's room for a latency that
    // may grow: pages of it that no block reaches stay unbacked). A set already laid out with
    // that much room keeps its block. When the system gives no block the streams own buffers, as
    // they would without a room.
    // Set-up only (not while processing).
    void LayOut(CDynamicAudioStream* streams, int32_t streamsCount, int32_t count, int32_t capacity = 0);
    // The same for every stream a growable vector holds, those beyond its count too: a later
    // count within the capacity brings them back, laid out.
    template <class Vector>
    void LayOut(Vector& streams, int32_t count, int32_t capacity = 0)
    {
        LayOut(streams.GetItems(), streams.GetCapacity(), count, capacity);
    }

    // Floats from a slice's start to the next slice's for count samples in use.
    [[nodiscard]] static int32_t SliceFloats(int32_t count) noexcept;
    // The block's size in bytes (zero with none). Any thread.
    [[nodiscard]] size_t GetBytes() const noexcept { return m_bytes; }

private:
    bool HoldsLayout(const CDynamicAudioStream* streams, int32_t streamsCount, int32_t room) const;
    void Release();

    float* m_block = nullptr;
    size_t m_bytes = 0;
    // Floats from one stream's samples to the next's in the block.
    int32_t m_spacing = 0;
};

} // namespace Vesk::Audio::DSP
