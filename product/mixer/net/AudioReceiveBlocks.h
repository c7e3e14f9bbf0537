#pragma once
// The blocks that pass through a receive state: CReceiveWriteBlock is what a producer hands in
// (any number of channels, each with its stride, a sample count and events), CReceiveReadBlock
// what a consumer reads into. Any part may be absent.
#include <cstdint>

#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::IO::TCPIO {

// Sample k of a channel is at samples[k * stride].
struct CConstChannel {
    const float* samples = nullptr;
    int stride = 1;
};

struct CChannel {
    float* samples = nullptr;
    int stride = 1;
};

// timeline and senderPosition: the sender's time line (0: none told) and where on it the block's
// first sample lies (-1: not told).
struct CReceiveWriteBlock {
    const CConstChannel* streams = nullptr;
    int streamCount = 0;
    int sampleCount = 0;
    const Containers::IConstVector<MIDI::IConstMIDIEvent>* events = nullptr;
    uint32_t timeline = 0;
    int64_t senderPosition = -1;
};

// position: where the block's first sample lies on the consumer's time line (-1: none);
// alignedLag: the lag (consumer position less sender position) the consumer's other streams of
// the same sender play at (-1: none), which continuous playout then keeps to.
struct CReceiveReadBlock {
    const CChannel* outputs = nullptr;
    int outputCount = 0;
    int sampleCount = 0;
    MIDI::IMIDITarget* midi = nullptr;
    int64_t position = -1;
    int64_t alignedLag = -1;
};

} // namespace Vesk::Audio::IO::TCPIO
