#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/TCircularBuffer.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::DSP {

// A set of per-channel ring buffers that delay audio by whole samples: latency compensation of
// hosted plug-ins, plug-in chains and parallel branches. Storage is allocated only by
// SetupDelayLines and SetDelayLinesDelay (or made off the audio thread by a CDelayLinesRoom);
// the processing functions never allocate.
struct CDelayLines {
    // One channel: its ring, the delay it applies and whether the ring is known to hold
    // nothing but zeros (so that a channel at delay 0 clears its ring only once).
    struct CChannel : Core::TCircularBuffer<float> {
        int32_t delay = 0;
        bool clear = true;
    };

    Core::Array<CChannel> channels;
    // The smallest delay every channel's capacity must hold.
    int32_t reservedDelay = 0;
    // Samples output by ProcessDelayLinesTail since the last block that had input.
    int32_t tailCounter = 0;
};

void InitDelayLines(CDelayLines& line, int32_t channelsCount);
// channelsCount < 0 keeps the current count. Sizes every channel for max(delay, reserved)
// and clears every channel; the channels keep their delays.
void SetupDelayLines(CDelayLines& line, int32_t delay, int32_t channelsCount);
// Every channel's delay becomes max(delay, 0) and its capacity is adjusted for it (a capacity
// change clears the channel).
void SetDelayLinesDelay(CDelayLines& line, int32_t delay);
// One channel's delay; the capacity is not touched, so a delay beyond it reads modulo the
// capacity.
void SetDelayLineDelay(CDelayLines& line, int32_t channel, int32_t delay);
int32_t GetDelayLinesCount(const CDelayLines& line);
// Every channel passes its input as it is and its ring holds nothing to clear: in place, a block
// of the lines changes no sample. Audio thread: no allocation, no lock.
[[nodiscard]] inline bool AllChannelsPassClear(const CDelayLines& line) noexcept
{
    for (const CDelayLines::CChannel& channel : line.channels)
        if (channel.delay != 0 || !channel.clear)
            return false;
    return true;
}

// The processing functions take a block's process record (its input streams, output streams
// and samples count); the stream forms below do the same work.
void ProcessDelayLines(CDelayLines& line, const CProcessData& data);
bool ProcessDelayLinesTail(CDelayLines& line, const CProcessData& data);
void FeedDelayLines(CDelayLines& line, const CProcessData& data);

// Delays inputs[c] into outputs[c]. Without inputs the block is a tail block.
void ProcessDelayLines(CDelayLines& line, const IAudioStreams* inputs, IAudioStreams* outputs, int32_t n);
// Outputs what the lines still hold while feeding zeros; true when some channel was still
// sounding at the start of the block.
bool ProcessDelayLinesTail(CDelayLines& line, IAudioStreams* outputs, int32_t n);
// Writes the inputs into the lines without producing output.
void FeedDelayLines(CDelayLines& line, const IAudioStreams* inputs, int32_t n);

} // namespace Vesk::Audio::DSP
