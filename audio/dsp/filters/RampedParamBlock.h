#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

// The block frame of the one-parameter filters that follow per-sample ramps (gain, fader gain,
// pan, stereo spread). Such a filter keeps its parameter as ramp[0] and the per-sample
// increments of the two ramp orders as ramp[1] and ramp[2]; a block takes the start properties,
// reads the ramps, runs its frames, then takes the end properties, so that rounding in the ramp
// does not accumulate across blocks. Everything here runs once per block, never per sample.

// A block that needs no processing: the inputs are copied to the outputs, or the outputs
// cleared when there are no inputs.
inline void PassBlock(const CProcessData& data)
{
    if (data.inputs && data.outputs)
        CopyStreams(data.inputs, data.outputs, data.samplesCount);
    else if (data.outputs)
        ClearStreams(*data.outputs, data.samplesCount);
}

// Takes the block's start properties and reads its ramp rates of the parameter into ramp[1] and
// ramp[2] through convert (rate -> increment in the filter's unit); answers the number of ramp
// orders (0 to 2), 0 for a block without variations. A rate list is taken when it holds exactly
// one value, or with firstOfAny at least one (then its first value).
template <class T, class Convert>
int32_t BeginParamRamps(IFilter& filter, const CProcessData& data, T (&ramp)[3], bool firstOfAny, Convert convert)
{
    if (data.variations == nullptr)
        return 0;
    filter.SetInputProperties(data.variations->GetStartProperties());
    const auto& ramps = data.variations->GetRampRates(kParamsKind);
    const int32_t orders = ramps.GetCount() < 2 ? ramps.GetCount() : 2;
    for (int32_t i = 0; i < orders; ++i) {
        const auto& list = ramps.GetAt(i);
        if (list.GetCount() == 1 || (firstOfAny && list.GetCount() > 1))
            ramp[i + 1] = convert(list.GetAt(0));
    }
    return orders;
}

// Takes the block's end properties, if it has variations.
inline void EndParamRamps(IFilter& filter, const CProcessData& data)
{
    if (data.variations)
        filter.SetInputProperties(data.variations->GetEndProperties());
}

// The steady form of a gain on plain buffers: each of the outputsCount channels scaled by gain,
// channel by channel (vectorised). Call when CanRunByChannel allows it.
template <class Gain>
void ScaleChannels(const CProcessData& data, int32_t outputsCount, Gain gain)
{
    if (const CChannelPointers* channels = ResolvedChannels(data)) {
        for (int32_t c = 0; c < outputsCount; ++c)
            ScaleChannel(channels->inputs[c], channels->outputs[c], data.samplesCount, gain);
        return;
    }
    for (int32_t c = 0; c < outputsCount; ++c) {
        const float* in = data.inputs->GetAt(c).GetSamples();
        ScaleChannel(in, data.outputs->GetAt(c).GetSamplesForWriting(), data.samplesCount, gain);
    }
}

} // namespace Vesk::Audio::DSP::Filters
