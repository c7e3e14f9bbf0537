#pragma once
// The blocks that pass through a receive state: CReceiveWriteBlock is what a producer hands in
// (any number of channels, each with its stride, a sample count and events), CReceiveReadBlock
// what a consumer reads into. Any part may be absent.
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

struct CReceiveWriteBlock {
    const CConstChannel* streams = nullptr;
    int streamCount = 0;
    int sampleCount = 0;
    const Containers::IConstVector<MIDI::IConstMIDIEvent>* events = nullptr;
};

struct CReceiveReadBlock {
    const CChannel* outputs = nullptr;
    int outputCount = 0;
    int sampleCount = 0;
    MIDI::IMIDITarget* midi = nullptr;
};

} // namespace Vesk::Audio::IO::TCPIO
