#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::TestSupport {

// Drives one filter the way the plug-in core does (set-up, parameter sets,
// blocks of a fixed size, sample-accurate ramps) so that an effect test reads
// as a table of (input, parameter set) -> measured response. Signals are float,
// one vector per channel; a mono input feeds every channel. The harness does
// not own the filter.
class CFilterHarness {
public:
    // Sets the filter up for channels inputs and outputs at the rate, blocks of
    // at most blockSize; without setUp the filter keeps the set-up it has (a
    // clone continuing its original).
    CFilterHarness(Audio::DSP::IFilter& filter, double sampleRate, int32_t blockSize, int32_t channels = 1, bool setUp = true);

    double GetSampleRate() const { return m_sampleRate; }
    int32_t GetBlockSize() const { return m_blockSize; }

    // The filter's parameters 0 .. values.size() - 1, each flagged changed.
    void SetParams(const std::vector<double>& values);
    // The filter's state cleared (Reset).
    void Reset();
    // The host transport every later block carries (null: none). Not owned.
    void SetTransport(const Audio::DSP::ITransportInfo* transport) { m_transport = transport; }

    // The input through the filter in blocks; every channel gets the same input.
    // Returns the outputs, one vector per channel.
    std::vector<std::vector<float>> Process(const std::vector<float>& input);
    std::vector<float> ProcessMono(const std::vector<float>& input) { return Process(input)[0]; }

    // The input through the filter in blocks while the parameters move linearly
    // from start to end over the whole input (each block carries its start and
    // end values and the per-sample step).
    std::vector<float> ProcessRamp(const std::vector<float>& input, const std::vector<double>& start,
                                   const std::vector<double>& end);

    // The filter's gain at a frequency, measured: after a reset, a sine of
    // amplitude 0.5 runs for settleSeconds, then the amplitude of the output over
    // the next measureSeconds is fitted (least squares on sine and cosine, so the
    // window needs no whole number of cycles).
    double MeasureGain(double frequency, double settleSeconds = 0.5, double measureSeconds = 0.1);
    double MeasureGainDb(double frequency);

    // The filter's published output curve at x, after UpdateOutputData.
    double CurveValue(int32_t curve, double x);

    static std::vector<float> Sine(double frequency, double sampleRate, int32_t samples, double amplitude = 0.5);
    static std::vector<float> Impulse(int32_t samples);
    static std::vector<float> Silence(int32_t samples) { return std::vector<float>(static_cast<size_t>(samples)); }

    // Runs one block of the filter's own block routine with a ramp of its
    // parameters from start to end over samples, calling observe() after every
    // recompute (once per sample): a test reads the filter's design values there,
    // which the end of the block would otherwise hide. Filter is a per-sample
    // filter type with the block driver's public pieces.
    template <class Filter, class Observe>
    void TraceRamp(Filter& filter, const std::vector<double>& start, const std::vector<double>& end, int32_t samples,
                   Observe observe);

private:
    // The block driver's view of a filter that reports every recompute.
    template <class Filter, class Observe>
    struct TTracer {
        Filter& filter;
        Observe& observe;
        template <class Properties>
        void SetInputProperties(const Properties& properties)
        {
            filter.SetInputProperties(properties);
        }
        void SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) { filter.SetStepRecord(order, steps); }
        void AdvanceRamp(int orders) { filter.AdvanceRamp(orders); }
        void Recompute()
        {
            filter.Recompute();
            observe();
        }
        void ProcessFrame(double* frame) { filter.ProcessFrame(frame); }
    };

    class CBlock;
    std::unique_ptr<Audio::DSP::CFilterPropertiesVariations> MakeRamp(const std::vector<double>& start,
                                                                      const std::vector<double>& end, int32_t samples) const;

    Audio::DSP::IFilter& m_filter;
    double m_sampleRate;
    int32_t m_blockSize;
    int32_t m_channels;
    const Audio::DSP::ITransportInfo* m_transport = nullptr;
};

template <class Filter, class Observe>
void CFilterHarness::TraceRamp(Filter& filter, const std::vector<double>& start, const std::vector<double>& end, int32_t samples,
                               Observe observe)
{
    const std::unique_ptr<Audio::DSP::CFilterPropertiesVariations> ramp = MakeRamp(start, end, samples);
    std::vector<float> in(static_cast<size_t>(samples)), out(static_cast<size_t>(samples));
    Audio::DSP::CAudioStream inStream, outStream;
    inStream.SetSamples(in.data(), samples);
    outStream.SetSamples(out.data(), samples);
    Audio::DSP::CAudioStreams inputs(&inStream, 1), outputs(&outStream, 1);
    Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = samples;
    data.variations = ramp.get();
    Audio::DSP::TChannelWorkArrays<double> work(1, 1, 0);
    work.ResizeChannelValues(8, 0.0); // room for every channel the filter runs
    work.ResizeInputCursors(1);
    work.ResizeOutputCursors(1);
    TTracer<Filter, Observe> tracer{filter, observe};
    Audio::DSP::SampleFrameDriver(tracer, work, data, 1, 1);
}

} // namespace Vesk::TestSupport
