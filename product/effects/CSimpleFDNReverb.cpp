/*
 * Runs a reverb frame by frame as a recirculating network of delay lines. Parameter values are
 * converted to per-sample units into m_sets[0], and Apply derives the delays, gains and filter
 * coefficients from that set; during a ramp the step records are added to it and Recompute derives
 * them again. Each frame feeds the early taps, reads the lines, mixes the output, scatters the
 * line outputs through the Hadamard matrix and writes them back. These stages share m_lineOutputs
 * and the channel records, so their order matters. OnSetup has to size the rings before the first
 * frame.
 */
#include "product/effects/CSimpleFDNReverb.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/DelayEffectParams.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The line exponents: 0, 1, then the primes up to 113.
constexpr double kLineExponents[CSimpleFDNReverb::kMaxLines] = {0,  1,  2,  3,  5,  7,   11,  13,  17,  19, 23,
                                                                29, 31, 37, 41, 43, 47,  53,  59,  61,  67, 71,
                                                                73, 79, 83, 89, 97, 101, 103, 107, 109, 113};
// The early taps: delay in seconds and gain per output channel.
constexpr double kTapDelays[CSimpleFDNReverb::kTapsCount] = {0.134745, 0.073476, 0.03354, 0.014196};
constexpr double kTapGains[CSimpleFDNReverb::kTapsCount] = {0.0630375, 0.03375, 0.14415, 0.1734};
constexpr double kEndlessLength = 60.01; // s: from here on no decay
constexpr double kModulationDepth = 0.1;

constexpr CParamText kLengthText{.kind = EParamText::kOffAbove,
                                 .format = "%.2f",
                                 .offText = "oo",
                                 .offLimit = kEndlessLength,
                                 .significantDigits = 2,
                                 .dropTrailingZeros = true};

using Reverb = CSimpleFDNReverb;

// The rows stand in EParam order, because ConvertParams fetches values by index. The assertion on
// the count below notices a missing row but not two swapped ones.
constexpr CParamRow kReverbParams[] = {
    LabelsRow("Density", kParamInteger, "Very Low;Low;High;Very High", 3.0, 2.0),
    NumberRow("Pre-Delay", "ms", 0.0, 200.0, 0.0, "%.0f"),
    CParamRow{.name = "Length",
              .unit = "s",
              .min = 0.5,
              .max = 61.0,
              .defaultValue = 1.0,
              .text = kLengthText,
              .mapping = {EParamMapping::kLog}},
    NumberRow("Reflectivity", "%", 0.0, 100.0, 0.0, "%.0f"),
    LogRow("Lo-Cut", "Hz", 10.0, 1000.0, 10.0, 0.0, 10.01),
    LogRow("Hi-Cut", "Hz", 500.0, 22000.0, 22000.0, 21999.99),
    NumberRow("Dry", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("Wet", "%", 0.0, 100.0, 100.0, "%.0f"),
    SwitchRow("Spillover").Locked(),
};
static_assert(std::size(kReverbParams) == Reverb::kParamsCount);
// "Spillover" is left out because it has no slot: it is a switch, read straight from the values
// and not ramped.
static_assert(SameIndices({{Reverb::kDensityParam, Reverb::kDensity},
                           {Reverb::kPreDelayParam, Reverb::kPreDelay},
                           {Reverb::kLengthParam, Reverb::kLength},
                           {Reverb::kReflectivityParam, Reverb::kReflectivity},
                           {Reverb::kLoCutParam, Reverb::kLoCut},
                           {Reverb::kHiCutParam, Reverb::kHiCut},
                           {Reverb::kDryParam, Reverb::kDry},
                           {Reverb::kWetParam, Reverb::kWet}}));

// One pole in the loop: y = b0 x + b1 x1 + k y1. k = (1 - sin w) / cos w, written as
// tan(pi/4 - w/2) so that a cut at exactly a quarter of the rate does not divide by 0.
double OnePoleFeedback(double w)
{
    // At a quarter of the rate w is pi/2, so the argument and k are 0 and the filter becomes a
    // plain two-sample average or difference.
    return std::tan(0.25 * std::numbers::pi - 0.5 * ResonantDesign::ClampOmega(w));
}

// The unnormalised Walsh-Hadamard transform of size n (a power of two), in place.
void Hadamard(double* values, int32_t n) noexcept
{
    // Each pass combines pairs that lie half apart, then doubles the distance. With n = 4, {1, 2,
    // 3, 4} becomes {3, -1, 7, -1} and then {10, -2, -4, 0}. The signal's norm grows by sqrt(n),
    // which the scale in DesignLines takes back.
    for (int32_t half = 1; half < n; half <<= 1)
        for (int32_t start = 0; start < n; start += 2 * half)
            for (int32_t i = start; i < start + half; ++i) {
                const double a = values[i];
                const double b = values[i + half];
                values[i] = a + b;
                values[i + half] = a - b;
            }
}

double ReadFractional(const Core::TCircularBuffer<double>& ring, double delay) noexcept
{
    // Linear interpolation between two neighbours: a delay of 10.25 takes three quarters of
    // position 10 and one quarter of position 11. The ring must therefore hold one position more
    // than the whole delay, and the delay must not be negative.
    const auto whole = static_cast<int32_t>(delay);
    const double fraction = delay - whole;
    const double a = ring.Read(whole);
    return a + (ring.Read(whole + 1) - a) * fraction;
}

} // namespace

CSimpleFDNReverb::CSimpleFDNReverb(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0), m_lines(kMaxLines),
      m_taps(kTapsCount)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kReverbParams>());
    for (int i = 0; i < 256; ++i)
        m_sine[i] = static_cast<float>(std::sin(kTwoPi * i / 256.0));
}

// Every slot is a plain multiple of its parameter, without an offset. That is why SetStepRecord
// can pass differences through the same conversion as values. At 48000 Hz a pre-delay of 20 ms
// becomes 960 samples.
void CSimpleFDNReverb::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    set[kDensity] = values.GetAt(kDensityParam);
    set[kPreDelay] = values.GetAt(kPreDelayParam) * m_sampleRate * 0.001;
    set[kLength] = values.GetAt(kLengthParam) * m_sampleRate;
    set[kReflectivity] = values.GetAt(kReflectivityParam) * 0.01;
    set[kLoCut] = values.GetAt(kLoCutParam) * kTwoPi / m_sampleRate;
    set[kHiCut] = values.GetAt(kHiCutParam) * kTwoPi / m_sampleRate;
    set[kDry] = values.GetAt(kDryParam) * 0.01;
    set[kWet] = values.GetAt(kWetParam) * 0.01;
}

void CSimpleFDNReverb::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // The conversion divides by the rate, so nothing is taken over until there is one.
    if (m_sampleRate == 0.0)
        return;
    // With any other count the last converted set stays in force and only the design below is
    // repeated.
    if (values.GetCount() == kParamsCount) {
        ConvertParams(values, m_sets[0]);
        m_spillover = values.GetAt(kSpilloverParam) > 0.5;
        const double seconds = values.GetAt(kLengthParam);
        const int32_t tail =
            seconds > 60.0 ? -1 : static_cast<int32_t>(std::round(3.0 * m_sets[0][kLength] + m_sets[0][kPreDelay]));
        // Compared before m_tailSize is overwritten: the tail restarts when it was endless and is
        // now finite, or when it got shorter.
        if (tail >= 0 && (m_tailSize < 0 || tail < m_tailSize))
            RestartTail();
        m_tailSize = tail;
    }
    // Held to 0..3, so the shift gives 4, 8, 16 or 32 lines and never more than the kMaxLines
    // entries of the line arrays; density 2 gives 4 << 2 = 16.
    const double density = std::fmin(3.0, std::fmax(0.0, std::trunc(m_sets[0][kDensity])));
    const int32_t lines = int32_t(4) << static_cast<int32_t>(density);
    // Only a new line count clears the network, since the old contents belong to another set of
    // lines. Other parameter changes let the tail ring on. A ramp goes through Apply alone and so
    // never changes the count.
    if (lines != m_linesCount) {
        m_linesCount = lines;
        ResetNetwork();
    }
    // Table positions per sample. Density 2 gives 0.01 + 2 / 300 = 0.0167 Hz, one sweep per
    // minute; density 3 gives 0.02 Hz.
    m_lfoIncrement = (0.01 + density / 300.0) * 256.0 / m_sampleRate;
    Apply();
}

void CSimpleFDNReverb::Apply() noexcept
{
    // Floored at 0 so that the ring is never read at a negative position; 960.25 then splits into
    // 960 and 0.25.
    const double preDelay = std::fmax(0.0, m_sets[0][kPreDelay]);
    m_preDelayWhole = static_cast<int32_t>(preDelay);
    m_preDelayFraction = preDelay - m_preDelayWhole;
    DesignLines();
    DesignCuts();
    m_dry = m_sets[0][kDry];
    m_wet = m_sets[0][kWet];
}

void CSimpleFDNReverb::DesignLines() noexcept
{
    const double fs = m_sampleRate;
    const double length = m_sets[0][kLength];
    const double shortest = 0.015 * fs;
    // With 16 lines and a length of 1 s this is min(0.2, max(0.019, 0.1)) = 0.1 s; from 2 s on the
    // 0.2 s cap holds, which OnSetup relies on for the ring size. The lower bound keeps the
    // longest line above the shortest.
    const double longest = std::fmin(0.2 * fs, std::fmax((0.015 + 0.00025 * m_linesCount) * fs, 0.1 * length));
    const double top = kLineExponents[m_linesCount - 1];
    // Cancels the sqrt(n) growth of the unnormalised Hadamard transform, so that the rest of the
    // line gain alone sets the decay.
    const double scale = 1.0 / std::sqrt(static_cast<double>(m_linesCount));
    const double reflectivity = m_sets[0][kReflectivity];
    for (int32_t i = 0; i < m_linesCount; ++i) {
        const double delay = shortest * std::pow(longest / shortest, kLineExponents[i] / top);
        m_lineDelays[i] = delay;
        // The endless setting ignores the line's delay and "Reflectivity".
        if (length >= kEndlessLength * fs)
            m_lineGains[i] = scale * kEndlessLoopGain;
        else
            m_lineGains[i] = scale * std::pow(10.0, -3.0 * ((delay - longest) * reflectivity + longest) / length);
    }
}

void CSimpleFDNReverb::DesignCuts() noexcept
{
    const double hi = m_sets[0][kHiCut];
    // The limits here and for the low cut repeat the ones in the parameter rows: at the open end
    // of its range a cut drops out of the loop altogether.
    m_hiCut.active = hi < 21999.99 * kTwoPi / m_sampleRate;
    if (m_hiCut.active) {
        m_hiCut.k = OnePoleFeedback(hi);
        // b0 + b1 = 1 - k makes the gain exactly 1 at DC, so the high cut does not raise the loop
        // gain.
        m_hiCut.b0 = m_hiCut.b1 = 0.5 - 0.5 * m_hiCut.k;
    }
    const double lo = m_sets[0][kLoCut];
    m_loCut.active = lo > 10.01 * kTwoPi / m_sampleRate;
    if (m_loCut.active) {
        m_loCut.k = OnePoleFeedback(lo);
        // The mirror case: gain 1 at half the rate and 0 at DC, which keeps a constant offset from
        // circulating.
        m_loCut.b0 = 0.5 + 0.5 * m_loCut.k;
        m_loCut.b1 = -m_loCut.b0;
    }
}

void CSimpleFDNReverb::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    m_channelRecords.resize(static_cast<size_t>(m_outputsCount));
    // The longest line read reaches 1.1 x 0.2 s behind (the modulation adds ten per cent), so
    // the line rings are sized for that and never read a wrapped position.
    const auto lineSize = static_cast<int32_t>(0.22 * newRate + 2.0);
    const auto preDelaySize = static_cast<int32_t>(0.2 * newRate + 1.0);
    for (CLine& line : m_lines)
        (void)line.ring.SetSize(lineSize);
    for (CChannel& channel : m_channelRecords)
        (void)channel.ring.SetSize(preDelaySize);
    const double count = static_cast<double>(m_outputsCount);
    for (int32_t k = 0; k < kTapsCount; ++k) {
        // The ring is slightly longer than the longest tap, 0.134745 s. Each tap feeds a single
        // channel record, which reaches only every count-th line, hence the gain scaled by the
        // channel count.
        CTap& tap = m_taps[static_cast<size_t>(k)];
        (void)tap.ring.SetSize(static_cast<int32_t>(0.1365 * newRate + 1.0));
        tap.delay = static_cast<int32_t>(std::lround(kTapDelays[k] * newRate));
        tap.gain = kTapGains[k] * count;
    }
    // No parameters have arrived yet: 16 lines match the default density, and a count of 0 would
    // make ProcessFrame return early.
    if (m_linesCount == 0)
        m_linesCount = 16;
    ResetNetwork();
}

// Clears signal state only; parameters and coefficients stay. All kMaxLines lines are cleared, not
// just those in use, so a later rise in density starts from silent lines.
void CSimpleFDNReverb::ResetNetwork() noexcept
{
    for (CLine& line : m_lines) {
        line.ring.Clear();
        line.hiX1 = line.hiY1 = line.loX1 = line.loY1 = 0.0;
    }
    for (CTap& tap : m_taps)
        tap.ring.Clear();
    for (CChannel& channel : m_channelRecords) {
        channel.ring.Clear();
        channel.previous = channel.input = 0.0;
    }
    for (double& output : m_lineOutputs)
        output = 0.0;
    m_lfoPosition = 0.0;
}

// Order 1 is the step per advance and order 2 the step of that step; order 0 would overwrite the
// current values. An unmatched count yields zero steps, which holds the values still.
void CSimpleFDNReverb::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    if (steps.GetCount() == kParamsCount)
        ConvertParams(steps, m_sets[order]);
    else
        for (double& value : m_sets[order])
            value = 0.0;
}

void CSimpleFDNReverb::AdvanceRamp(int orders) noexcept
{
    // Runs from the highest order down, so a step is updated before it is added. With value 10,
    // step 1 and second step 0.5, the step becomes 1.5 and the value 11.5. At most 2 orders fit
    // m_sets.
    for (int k = orders - 1; k >= 0; --k)
        for (int i = 0; i < kSlotsCount; ++i)
            m_sets[k][i] += m_sets[k + 1][i];
}

void CSimpleFDNReverb::FeedEarlyTaps(const double* frame) noexcept
{
    const auto count = static_cast<int32_t>(m_channelRecords.size());
    for (int32_t c = 0; c < count; ++c)
        m_channelRecords[static_cast<size_t>(c)].input = 0.25 * frame[c];
    // Taps are dealt out in turn: in stereo taps 0 and 2 go to the first channel, 1 and 3 to the
    // second.
    for (int32_t k = 0; k < kTapsCount; ++k) {
        CTap& tap = m_taps[static_cast<size_t>(k)];
        CChannel& channel = m_channelRecords[static_cast<size_t>(k % count)];
        tap.ring.Write(frame[k % count]);
        channel.input += tap.ring.Read(tap.delay) * tap.gain;
    }
}

void CSimpleFDNReverb::ReadLines() noexcept
{
    const double x = m_lfoPosition;
    const auto index = static_cast<int32_t>(x);
    // The mask closes the table into a circle: position 255.5 lies between entries 255 and 0.
    const float a = m_sine[index & 255];
    const float b = m_sine[(index + 1) & 255];
    const double m = kModulationDepth * static_cast<double>(a + (b - a) * static_cast<float>(x - index));
    m_lfoPosition += m_lfoIncrement;
    if (m_lfoPosition >= 256.0)
        m_lfoPosition -= 256.0;
    for (int32_t i = 0; i < m_linesCount; ++i) {
        // Even and odd lines move in opposite directions: at m = 0.1 a delay of 4800 samples
        // becomes 5280 on an even line and 4320 on an odd one.
        const double delay = ((i & 1) == 0 ? 1.0 + m : 1.0 - m) * m_lineDelays[i];
        m_lineOutputs[i] = ReadFractional(m_lines[static_cast<size_t>(i)].ring, delay);
    }
}

void CSimpleFDNReverb::MixOutputs(double* frame) noexcept
{
    const auto count = static_cast<int32_t>(m_channelRecords.size());
    for (int32_t c = 0; c < count; ++c) {
        double sum = 0.0;
        // Lines are dealt out like the taps: of 16 lines in stereo, the first channel sums 0, 2, 4
        // up to 14.
        for (int32_t i = c; i < m_linesCount; i += count)
            sum += m_lineOutputs[i];
        CChannel& channel = m_channelRecords[static_cast<size_t>(c)];
        channel.ring.Write(channel.input);
        const double r = channel.ring.Read(m_preDelayWhole);
        // The previous read stands in for the sample one step older, so a fraction of 0.25 gives
        // 0.75 r + 0.25 previous. From here on input holds the pre-delayed signal that WriteLines
        // feeds in.
        channel.input = r + (channel.previous - r) * m_preDelayFraction;
        channel.previous = r;
        // The taps and the pre-delay are not heard here directly; they reach the output only after
        // passing through a line.
        frame[c] = m_wet * sum + m_dry * frame[c];
    }
}

void CSimpleFDNReverb::WriteLines() noexcept
{
    const auto count = static_cast<int32_t>(m_channelRecords.size());
    for (int32_t i = 0; i < m_linesCount; ++i) {
        CLine& line = m_lines[static_cast<size_t>(i)];
        double v = m_lineOutputs[i] + m_channelRecords[static_cast<size_t>(i % count)].input;
        if (m_hiCut.active) {
            // Flushed because this value recirculates: a fading tail would otherwise linger in
            // denormal numbers, which are slow to compute.
            const double y = FlushTinyDouble(m_hiCut.b0 * v + m_hiCut.b1 * line.hiX1 + m_hiCut.k * line.hiY1);
            line.hiX1 = v;
            line.hiY1 = y;
            v = y;
        }
        if (m_loCut.active) {
            const double y = FlushTinyDouble(m_loCut.b0 * v + m_loCut.b1 * line.loX1 + m_loCut.k * line.loY1);
            line.loX1 = v;
            line.loY1 = y;
            v = y;
        }
        line.ring.Write(v * m_lineGains[i]);
    }
}

void CSimpleFDNReverb::ProcessFrame(double* frame) noexcept
{
    // Without channels the modulo by their count would divide by 0; the frame is left as it is.
    if (m_channelRecords.empty() || m_linesCount == 0)
        return;
    FeedEarlyTaps(frame);
    ReadLines();
    // Must come before Hadamard, which overwrites the separate line outputs that the channels sum.
    MixOutputs(frame);
    Hadamard(m_lineOutputs, m_linesCount);
    WriteLines();
}

void CSimpleFDNReverb::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

} // namespace Vesk::Audio::DSP::Filters
