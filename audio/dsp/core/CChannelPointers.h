#pragma once

#include <cstdint>

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// The sample pointers of one block's streams, resolved once by whoever hands the block to a row
// of filters (a chain walking its children), so that each filter reads and writes its channels
// without asking the streams for them. Every pointer addresses at least samplesCount plain
// samples (stride 1). The record names the stream vectors it was resolved from: a filter that is
// handed other vectors (a bypass manager's wet streams, a sub-block) finds them different and
// goes through the streams instead.
//
// A filter that writes through the pointers leaves the streams' silent flags alone; the owner of
// the record marks a stream audible again when a write made it so. Audio thread: the record is
// read only, never kept past the block.
struct CChannelPointers {
    const Containers::IVector<IAudioStream>* inputStreams = nullptr;
    const Containers::IVector<IAudioStream>* outputStreams = nullptr;
    const float* const* inputs = nullptr;
    float* const* outputs = nullptr;
    int32_t inputsCount = 0;
    int32_t outputsCount = 0;
    int32_t samplesCount = 0;

    // Whether the record describes exactly these stream vectors for a block of n samples.
    [[nodiscard]] bool Describes(const Containers::IVector<IAudioStream>* in, const Containers::IVector<IAudioStream>* out,
                                 int32_t n) const noexcept
    {
        return in == inputStreams && out == outputStreams && n <= samplesCount;
    }
};

} // namespace Vesk::Audio::DSP
