#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/IFilter.h"

namespace StripFilterTest {

using namespace Vesk::Audio::DSP;

// Sample k of channel c of the test sines at 48 kHz: a sine of the channel's own frequency and
// amplitude, so that channels never match.
inline float SineSample(size_t c, size_t k)
{
    return static_cast<float>((0.5 + 0.1 * static_cast<double>(c)) *
                              std::sin(2.0 * std::numbers::pi * (440.0 * (static_cast<double>(c) + 1.0)) *
                                       static_cast<double>(k) / 48000.0));
}

// Input and output channels of one block over plain float buffers; outputs start at a marker
// value so that untouched outputs show.
class Block {
public:
    static constexpr float kUntouched = -7.0f;

    Block(int inputs, int outputs, int samples)
        : in(static_cast<size_t>(inputs), std::vector<float>(static_cast<size_t>(samples))),
          out(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(samples), kUntouched)),
          m_inViews(new CAudioStream[inputs > 0 ? inputs : 1]), m_outViews(new CAudioStream[outputs > 0 ? outputs : 1]),
          m_inputs(m_inViews.get(), inputs), m_outputs(m_outViews.get(), outputs)
    {
        for (int i = 0; i < inputs; ++i)
            m_inViews[i].SetSamples(in[static_cast<size_t>(i)].data(), samples);
        for (int i = 0; i < outputs; ++i)
            m_outViews[i].SetSamples(out[static_cast<size_t>(i)].data(), samples);
        data.inputs = &m_inputs;
        data.outputs = &m_outputs;
        data.samplesCount = samples;
    }

    // Channel c: the test sines (SineSample) from firstSample on.
    void FillSines(int firstSample = 0)
    {
        for (size_t c = 0; c < in.size(); ++c)
            for (size_t k = 0; k < in[c].size(); ++k)
                in[c][k] = SineSample(c, k + static_cast<size_t>(firstSample));
    }
    void ResetOutputs()
    {
        for (size_t c = 0; c < out.size(); ++c) {
            std::fill(out[c].begin(), out[c].end(), kUntouched);
            m_outViews[c].SetSilent(false);
        }
    }
    // As the plug-in formats hand their outputs over: a stream the last block left flagged
    // silent stays so, the others are reset.
    void ResetAudibleOutputs()
    {
        for (size_t c = 0; c < out.size(); ++c) {
            if (m_outViews[c].IsSilent())
                continue;
            std::fill(out[c].begin(), out[c].end(), kUntouched);
        }
    }
    CAudioStream& InStream(int c) { return m_inViews[c]; }
    CAudioStream& OutStream(int c) { return m_outViews[c]; }
    CAudioStreams& Inputs() { return m_inputs; }
    CAudioStreams& Outputs() { return m_outputs; }

    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    CProcessData data;

private:
    std::unique_ptr<CAudioStream[]> m_inViews;
    std::unique_ptr<CAudioStream[]> m_outViews;
    CAudioStreams m_inputs;
    CAudioStreams m_outputs;
};

inline CProcessSetup MakeSetup(int maxBlockSize, int inputs = -1, int outputs = -1, bool defaults = true)
{
    CProcessSetup setup;
    setup.resetToDefaults = defaults;
    setup.maxBlockSize = maxBlockSize;
    setup.connectedInputs = inputs;
    setup.connectedOutputs = outputs;
    return setup;
}

// The filter's default values, with only the parameters flagged changed: the strings and
// custom properties stand as the filter holds them.
inline void InitDefaultParams(const IFilter& filter, CFilterProperties& values)
{
    values.InitFromFilterDefaults(filter);
    for (int kind : {kStringsKind, kCustomPropertiesKind})
        for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
            values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
}

// A property set with the given parameter values, every one flagged changed.
inline std::unique_ptr<CFilterProperties> MakeParams(const IFilter& filter, const std::vector<double>& values)
{
    auto properties = std::make_unique<CFilterProperties>();
    properties->SetCountsFromFilter(filter);
    for (size_t i = 0; i < values.size(); ++i) {
        properties->GetParamsValues().SetAt(static_cast<int>(i), values[i]);
        properties->GetDirtyFlags(kParamsKind).GetAt(static_cast<int>(i)).SetDirty();
    }
    return properties;
}

inline void SetParams(IFilter& filter, const std::vector<double>& values)
{
    filter.SetInputProperties(*MakeParams(filter, values));
}

// The changes of one block for a one-parameter filter: start and end values (flagged) and the
// per-sample differences of each ramp order.
inline std::unique_ptr<CFilterPropertiesVariations> MakeVariations(const IFilter& filter, double start, double end,
                                                                   const std::vector<double>& orders)
{
    auto variations = std::make_unique<CFilterPropertiesVariations>();
    variations->SetupForFilter(filter, 2);
    variations->GetStart().GetParamsValues().SetAt(0, start);
    variations->GetStart().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations->GetEnd().GetParamsValues().SetAt(0, end);
    variations->GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    auto& items = variations->GetRampRatesCollection(kParamsKind).GetVector();
    items.SetCount(static_cast<int>(orders.size()), false);
    for (size_t i = 0; i < orders.size(); ++i) {
        items[static_cast<int>(i)].SetCount(1);
        items[static_cast<int>(i)].SetAt(0, orders[i]);
    }
    return variations;
}

inline std::string TextOf(char* text)
{
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

} // namespace StripFilterTest
