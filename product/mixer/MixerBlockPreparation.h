#pragma once

#include <cstdint>

#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

// The block preparation the mixer's summing and selecting leaves share. A block that brings
// fewer streams than the set-up's channel counts is not processed at all. Otherwise the start
// values of the block's parameter changes are applied. A filter whose work arrays are not sized
// for its channels yet (a copy before its set-up) processes nothing either. For a leaf that
// reads and writes the block's streams itself. Audio thread: no allocation, no lock.
[[nodiscard]] inline bool PrepareBlockParameters(IFilter& filter, const TChannelWorkArrays<float>& work, const CProcessData& data,
                                                 int32_t inputsCount, int32_t outputsCount) noexcept
{
    if (!HasStreamsForSetup(data, inputsCount, outputsCount))
        return false;
    // A copy that has not been set up yet has no work arrays.
    if (work.GetInputCursors().GetCount() < inputsCount || work.GetOutputCursors().GetCount() < outputsCount ||
        work.GetValues().GetCount() < (inputsCount > outputsCount ? inputsCount : outputsCount))
        return false;
    if (data.variations != nullptr)
        filter.SetInputProperties(data.variations->GetStartProperties());
    return true;
}

// The same, and the channel cursors then point at the block's streams, for a leaf that runs a
// frame loop over them. Each output is asked for writing, which makes a silent one audible.
// Audio thread: no allocation, no lock.
[[nodiscard]] inline bool PrepareBlockStreams(IFilter& filter, TChannelWorkArrays<float>& work, const CProcessData& data,
                                              int32_t inputsCount, int32_t outputsCount) noexcept
{
    if (!PrepareBlockParameters(filter, work, data, inputsCount, outputsCount))
        return false;
    BindChannelCursors(work, data, inputsCount, outputsCount);
    return true;
}

// The end values of the block's parameter changes, after the samples. Audio thread: no
// allocation, no lock.
inline void FinishBlock(IFilter& filter, const CProcessData& data) noexcept
{
    if (data.variations != nullptr)
        filter.SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
