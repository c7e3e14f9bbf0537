#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CStreamsSnapshot.h"
#include "audio/dsp/core/IAudioStream.h"

namespace Vesk::Audio::DSP {

// A caller's output streams as the place where a parallelizer makes its sums, instead of sums of
// its own copied there at the block's end. The outputs qualify for a block when they hold one
// distinct plain stream of the block's length for each sum: a sum made in such a stream ends as
// the copy of it would have left it, samples and silent flag. The streams themselves are looked
// up again only when the outputs no longer hold the streams they held (a CStreamsSnapshot).
// Audio thread: no allocation, no lock (all but Setup).
class COutputSumsTarget {
public:
    // Room for count sums; nothing taken yet.
    // Set-up only (not while processing).
    void Setup(int32_t count);

    // Whether outputs take this block's n samples of every sum; when they do, every stream is
    // silent now, as sums are at a block's start. A false answer may leave some of the streams
    // silenced, each of a length that a copy of its sum then writes in full.
    [[nodiscard]] bool TakeSilenced(IAudioStreams* outputs, int32_t n) noexcept;

private:
    // One taken stream and, when it is exactly of one of the two kinds that answer without the
    // table, itself as that kind.
    struct STaken {
        IAudioStream* stream = nullptr;
        const CAudioStream* view = nullptr;
        const CDynamicAudioStream* owned = nullptr;
    };

    [[nodiscard]] bool TakeStreams(IAudioStreams& outputs) noexcept;
    [[nodiscard]] static bool Fits(const STaken& taken, int32_t n) noexcept
    {
        using S = CDynamicAudioStream;
        if (taken.view != nullptr)
            return taken.view->GetSamplesCount() == n && taken.view->GetPlainSamples(n) != nullptr;
        if (taken.owned != nullptr)
            return taken.owned->S::GetSamplesCount() == n && taken.owned->S::GetPlainSamples(n) != nullptr;
        return taken.stream->GetSamplesCount() == n && taken.stream->GetPlainSamples(n) != nullptr;
    }

    std::vector<STaken> m_taken;
    CStreamsSnapshot m_takenFrom;
};

} // namespace Vesk::Audio::DSP
