/*
 * Wraps plain float vectors in the stream types a filter works on, so that a test fills in, passes
 * data to a filter and reads the results from out. MagnitudeAt takes a sampled response, such as
 * one channel of out, and gives its magnitude at one frequency.
 */
#pragma once

#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/IFilter.h"

namespace LumbraTest {

// Input and output channels of one block over plain float buffers.
class CFilterTestBlock {
public:
    // Outputs start at -7 so that a sample the filter never wrote stands out from silence.
    CFilterTestBlock(int inputs, int outputs, int samples)
        : in(static_cast<std::size_t>(inputs), std::vector<float>(static_cast<std::size_t>(samples))),
          out(static_cast<std::size_t>(outputs), std::vector<float>(static_cast<std::size_t>(samples), -7.0f)),
          m_inViews(new Vesk::Audio::DSP::CAudioStream[inputs > 0 ? inputs : 1]),
          m_outViews(new Vesk::Audio::DSP::CAudioStream[outputs > 0 ? outputs : 1]), m_inStreams(m_inViews.get(), inputs),
          m_outStreams(m_outViews.get(), outputs)
    {
        for (int i = 0; i < inputs; ++i)
            m_inViews[i].SetSamples(in[static_cast<std::size_t>(i)].data(), samples);
        for (int i = 0; i < outputs; ++i)
            m_outViews[i].SetSamples(out[static_cast<std::size_t>(i)].data(), samples);
        // data points at this object's own members and is valid only while the block lives.
        data.inputs = &m_inStreams;
        data.outputs = &m_outStreams;
        data.samplesCount = samples;
    }

    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    Vesk::Audio::DSP::CProcessData data;

private:
    // The views are declared before the streams because members are built in that order and the
    // streams take the views' pointers.
    std::unique_ptr<Vesk::Audio::DSP::CAudioStream[]> m_inViews;
    std::unique_ptr<Vesk::Audio::DSP::CAudioStream[]> m_outViews;
    Vesk::Audio::DSP::CAudioStreams m_inStreams;
    Vesk::Audio::DSP::CAudioStreams m_outStreams;
};

// Magnitude (linear) at f of a response sampled at rate.
template <class T>
double MagnitudeAt(const std::vector<T>& response, double f, double rate)
{
    std::complex<double> sum = 0;
    // At a quarter of the rate w is pi/2, so the response {1, 1} gives |1 - i|, about 1.414.
    const double w = 2 * std::numbers::pi * f / rate;
    for (std::size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double>(response[n]) * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum);
}

} // namespace LumbraTest
