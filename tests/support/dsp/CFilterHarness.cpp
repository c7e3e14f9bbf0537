/*
 * Drives a filter with plain float vectors, cutting them into blocks of at most the block size and
 * joining the outputs again. CBlock owns the buffers of one block and the stream views the filter
 * sees. Process keeps parameters as they are, while ProcessRamp moves them linearly across the
 * whole input. Filter state carries over between blocks and calls until Reset; MeasureGain resets
 * by itself. The filter is held by reference and must outlive the harness.
 */
#include "tests/support/dsp/CFilterHarness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/math/IFunction.h"

namespace Vesk::TestSupport {

using namespace Audio::DSP;

// The channels of one block over plain float buffers.
class CFilterHarness::CBlock {
public:
    // The views hold raw pointers into in and out, so these vectors must not be resized once the
    // block is built. They start at zero, so an output channel the filter leaves unwritten reads
    // as silence.
    CBlock(int32_t channels, int32_t samples)
        : in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(samples))),
          out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(samples))),
          m_inViews(std::make_unique<CAudioStream[]>(static_cast<size_t>(channels))),
          m_outViews(std::make_unique<CAudioStream[]>(static_cast<size_t>(channels))), m_inputs(m_inViews.get(), channels),
          m_outputs(m_outViews.get(), channels)
    {
        for (int32_t c = 0; c < channels; ++c) {
            m_inViews[c].SetSamples(in[static_cast<size_t>(c)].data(), samples);
            m_outViews[c].SetSamples(out[static_cast<size_t>(c)].data(), samples);
        }
        data.inputs = &m_inputs;
        data.outputs = &m_outputs;
        data.samplesCount = samples;
    }

    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    CProcessData data;

private:
    // Declared before the stream collections, which are built from these arrays; members are
    // initialised in declaration order.
    std::unique_ptr<CAudioStream[]> m_inViews;
    std::unique_ptr<CAudioStream[]> m_outViews;
    CAudioStreams m_inputs;
    CAudioStreams m_outputs;
};

CFilterHarness::CFilterHarness(IFilter& filter, double sampleRate, int32_t blockSize, int32_t channels, bool setUp)
    : m_filter(filter), m_sampleRate(sampleRate), m_blockSize(blockSize), m_channels(channels)
{
    // With setUp false the filter is left as it is, and the caller has to set it up before
    // processing. The block size must be above 0, since the processing loops advance by it.
    if (!setUp)
        return;
    CProcessSetup setup;
    setup.maxBlockSize = blockSize;
    setup.connectedInputs = channels;
    setup.connectedOutputs = channels;
    m_filter.Setup(setup, sampleRate);
}

void CFilterHarness::SetParams(const std::vector<double>& values)
{
    CFilterProperties properties;
    properties.SetCountsFromFilter(m_filter);
    for (size_t i = 0; i < values.size(); ++i) {
        properties.GetParamsValues().SetAt(static_cast<int>(i), values[i]);
        // Only the parameters given are written and flagged: two values touch indices 0 and 1 and
        // leave the flags of later ones as they were.
        properties.GetDirtyFlags(kParamsKind).GetAt(static_cast<int>(i)).SetDirty();
    }
    m_filter.SetInputProperties(properties);
}

void CFilterHarness::Reset()
{
    m_filter.Reset();
}

std::vector<std::vector<float>> CFilterHarness::Process(const std::vector<float>& input)
{
    std::vector<std::vector<float>> result(static_cast<size_t>(m_channels));
    const auto total = static_cast<int32_t>(input.size());
    for (int32_t first = 0; first < total; first += m_blockSize) {
        // The last block may be shorter: 100 samples with a block size of 64 run as 64 and 36.
        const int32_t n = std::min(m_blockSize, total - first);
        CBlock block(m_channels, n);
        // Every input channel gets the same signal; the outputs are still collected per channel.
        for (auto& channel : block.in)
            std::copy_n(input.begin() + first, n, channel.begin());
        block.data.transport = m_transport;
        m_filter.Process(block.data);
        for (size_t c = 0; c < result.size(); ++c)
            result[c].insert(result[c].end(), block.out[c].begin(), block.out[c].end());
    }
    return result;
}

// Start and end must have the same length, and samples must not be 0.
std::unique_ptr<CFilterPropertiesVariations> CFilterHarness::MakeRamp(const std::vector<double>& start,
                                                                      const std::vector<double>& end, int32_t samples) const
{
    auto ramp = std::make_unique<CFilterPropertiesVariations>();
    ramp->SetupForFilter(m_filter, 2);
    auto& steps = ramp->GetRampRatesCollection(kParamsKind).GetVector();
    // One row of rates, with one entry per parameter.
    steps.SetCount(1, false);
    steps[0].SetCount(static_cast<int>(start.size()));
    for (size_t i = 0; i < start.size(); ++i) {
        const int k = static_cast<int>(i);
        ramp->GetStart().GetParamsValues().SetAt(k, start[i]);
        ramp->GetStart().GetDirtyFlags(kParamsKind).GetAt(k).SetDirty();
        ramp->GetEnd().GetParamsValues().SetAt(k, end[i]);
        ramp->GetEnd().GetDirtyFlags(kParamsKind).GetAt(k).SetDirty();
        // Change per sample: going from 0 to 1 over 4 samples gives 0.25.
        steps[0].SetAt(k, (end[i] - start[i]) / samples);
    }
    return ramp;
}

std::vector<float> CFilterHarness::ProcessRamp(const std::vector<float>& input, const std::vector<double>& start,
                                               const std::vector<double>& end)
{
    std::vector<float> result;
    const auto total = static_cast<int32_t>(input.size());
    // Parameter values at a position in the whole input, not in the block. Each block ends on the
    // values the next one starts from, so the ramp has no jumps: for 0 to 1 over 100 samples in
    // blocks of 64, the blocks run 0 to 0.64 and 0.64 to 1, both at 0.01 per sample.
    auto at = [&](int32_t sample) {
        std::vector<double> values(start.size());
        for (size_t i = 0; i < start.size(); ++i)
            values[i] = start[i] + (end[i] - start[i]) * sample / total;
        return values;
    };
    for (int32_t first = 0; first < total; first += m_blockSize) {
        const int32_t n = std::min(m_blockSize, total - first);
        CBlock block(m_channels, n);
        for (auto& channel : block.in)
            std::copy_n(input.begin() + first, n, channel.begin());
        const auto ramp = MakeRamp(at(first), at(first + n), n);
        // The block gets only a raw pointer; ramp is a local of the loop body so that it outlives
        // the Process call.
        block.data.variations = ramp.get();
        block.data.transport = m_transport;
        m_filter.Process(block.data);
        // Only the first channel is returned, although all channels are processed.
        result.insert(result.end(), block.out[0].begin(), block.out[0].end());
    }
    return result;
}

// Fits a sine and a cosine of the test frequency to the output, so the phase shift of the filter
// does not matter and the window need not hold whole periods. The settling part is processed but
// left out of the fit: 0.1 s at 48000 Hz skips 4800 samples.
double CFilterHarness::MeasureGain(double frequency, double settleSeconds, double measureSeconds)
{
    m_filter.Reset();
    const auto settle = static_cast<int32_t>(settleSeconds * m_sampleRate);
    const auto measure = static_cast<int32_t>(measureSeconds * m_sampleRate);
    const std::vector<float> output = ProcessMono(Sine(frequency, m_sampleRate, settle + measure));
    // Least squares of y = a sin + b cos over the window.
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    const double w = 2.0 * std::numbers::pi * frequency / m_sampleRate;
    for (int32_t n = settle; n < settle + measure; ++n) {
        const double s = std::sin(w * n), c = std::cos(w * n), y = output[static_cast<size_t>(n)];
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y * s;
        yc += y * c;
    }
    // Determinant of the 2 by 2 normal equations. It is 0 for an empty window or a frequency of 0,
    // where the result is not a number.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    // The length of (a, b) is the output amplitude whatever its phase. An amplitude of 0.5 reads
    // as gain 1, one of 0.25 as gain 0.5.
    return std::hypot(a, b) / 0.5;
}

double CFilterHarness::MeasureGainDb(double frequency)
{
    // Gain 1 gives 0 dB, gain 0.5 about -6.02 dB, and a fully silent output minus infinity.
    return 20.0 * std::log10(MeasureGain(frequency));
}

double CFilterHarness::CurveValue(int32_t curve, double x)
{
    // Updated before the read, so the curve reflects the filter's present state. The index must be
    // one at which the filter holds a function, since it is evaluated straight away.
    m_filter.UpdateOutputData();
    return m_filter.GetOutputCurvesValues().GetAt(curve)->Evaluate(x);
}

// Starts at phase 0: 12000 Hz at a rate of 48000 gives 0, A, 0, -A for amplitude A, up to
// rounding.
std::vector<float> CFilterHarness::Sine(double frequency, double sampleRate, int32_t samples, double amplitude)
{
    std::vector<float> result(static_cast<size_t>(samples));
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (int32_t n = 0; n < samples; ++n)
        result[static_cast<size_t>(n)] = static_cast<float>(amplitude * std::sin(w * n));
    return result;
}

std::vector<float> CFilterHarness::Impulse(int32_t samples)
{
    std::vector<float> result(static_cast<size_t>(samples));
    // A length of 0 gives an empty vector, which has no first sample to set.
    if (samples > 0)
        result[0] = 1.0f;
    return result;
}

} // namespace Vesk::TestSupport
