/*
 * Runs a two-pole, two-zero filter section per channel and moves its angle with an LFO on each
 * sample. Raw parameter values are converted into a set of processing slots, from which Recompute
 * derives the mode, damping, output gain and LFO placement. ProcessFrame then reads each channel's
 * LFO, bounds the swept angle and runs the section with freshly computed coefficients. OnSetup has
 * to come before processing, since it sizes the channel states, fills the sine tables and sets the
 * lowest angle.
 */
#include "product/effects/CSimpleAutoFilter.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/CSimpleMultiModeFilter.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

enum EParam {
    kTypeParam,
    kFreqParam,
    kResonanceParam,
    kDepthParam,
    kRateParam,
    kSyncRateParam,
    kSpreadParam,
    kSyncParam,
    kDephaseParam,
    kGainParam,
    kParamsCount
};

constexpr CParamRow kAutoFilterParams[] = {
    LabelsRow("Type", kParamInteger, "LP;HP;BP;Notch", 3.0),
    FrequencyRow("Freq", "Hz", 20.0, 10000.0, 1000.0),
    PercentRow("Resonance", 0.0, 100.0, 50.0, "%.0f"),
    PercentRow("Depth", 0.0, 100.0, 50.0, "%.0f"),
    RateRow(static_cast<double>(0.4f)),
    SyncRateRow(),
    PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f"),
    SwitchRow("Sync"),
    PercentRow("Dephase", 0.0, 100.0, 0.0, "%.0f"),
    OutputGainRow(),
};
static_assert(std::size(kAutoFilterParams) == kParamsCount);
// Parameter indices and slot indices must stay equal. A new parameter therefore needs an entry in
// both enums, a row in the table at the same place, a pair here and a conversion in ConvertParams.
static_assert(SameIndices({{kTypeParam, CSimpleAutoFilter::kTypeSlot},
                           {kFreqParam, CSimpleAutoFilter::kOmegaSlot},
                           {kResonanceParam, CSimpleAutoFilter::kResonanceSlot},
                           {kDepthParam, CSimpleAutoFilter::kDepthSlot},
                           {kRateParam, CSimpleAutoFilter::kRateSlot},
                           {kSyncRateParam, CSimpleAutoFilter::kSyncRateSlot},
                           {kSpreadParam, CSimpleAutoFilter::kSpreadSlot},
                           {kSyncParam, CSimpleAutoFilter::kSyncSlot},
                           {kDephaseParam, CSimpleAutoFilter::kDephaseSlot},
                           {kGainParam, CSimpleAutoFilter::kGainSlot}}));

} // namespace

CSimpleAutoFilter::CSimpleAutoFilter(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kAutoFilterParams>());
}

void CSimpleAutoFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_channels.resize(static_cast<size_t>(processed));
    for (auto& channel : m_channels)
        channel.lfo.FillSine(-1.0f, 1.0f);
    // At 48 kHz this is 2 pi x 20 / 48000, about 0.0026 rad per sample. A rate of zero gives 0
    // instead of a division by zero.
    m_minAngle = newRate > 0.0 ? 2.0 * std::numbers::pi * kMinFrequency / newRate : 0.0;
}

void CSimpleAutoFilter::OnReset()
{
    for (auto& channel : m_channels) {
        channel.x1 = channel.x2 = channel.y1 = channel.y2 = 0.0;
        channel.lfo.SetPhaseFromSamples(0);
    }
    m_sync.Reset();
}

void CSimpleAutoFilter::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // Only the LFO phases move on, so the sweep resumes where it would have been; the section
    // memories keep their values.
    for (auto& channel : m_channels)
        channel.lfo.Advance(samplesCount);
}

void CSimpleAutoFilter::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    set[kTypeSlot] = ValueAt(values, kTypeParam);
    // A frequency of 1000 Hz at 48 kHz becomes about 0.131 rad per sample.
    set[kOmegaSlot] = 2.0 * std::numbers::pi * ValueAt(values, kFreqParam) / m_sampleRate;
    set[kResonanceSlot] = ValueAt(values, kResonanceParam) * 0.01;
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.01;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    // The sign is turned as well as the scale: 25 percent is stored as -0.25.
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CSimpleAutoFilter::Recompute() noexcept
{
    const double* set = m_sets[0];
    m_mode = CSimpleMultiModeFilter::ModeOf(set[kTypeSlot]);
    const double frequency = LFOFrequency();
    if (m_sampleRate != 0.0)
        for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
            PlaceLFO(m_channels[static_cast<size_t>(i)].lfo, i, frequency, ModulationLFO::ESpreadPrecision::kDouble);
    // Negative resonance counts as 0, which keeps the square roots below defined.
    const double r = set[kResonanceSlot] > 0.0 ? set[kResonanceSlot] : 0.0;
    const double gain = set[kGainSlot];
    switch (m_mode) {
    case CSimpleMultiModeFilter::kBandPass:
        // More resonance means a smaller m_k here, hence a narrower band: r = 0 gives 2, r = 0.5
        // about 0.61 and r = 1 gives 0.04, so the damping never reaches zero.
        m_k = 2.0 - 1.96 * std::sqrt(r);
        m_outputGain = std::pow(10.0, r * 0.5) * gain;
        break;
    case CSimpleMultiModeFilter::kNotch:
        m_k = 4.0 - 3.92 * std::sqrt(r);
        m_outputGain = gain;
        break;
    default:
        // For low-pass and high-pass m_k works the other way round, as a quality factor that grows
        // with resonance, from about 0.71 at r = 0 to 10 at r = 1. The gain falls to compensate,
        // from about 1 to about 0.27 before the user's gain.
        m_k = std::pow(10.0, 1.15 * r - 0.15);
        m_outputGain = gain / std::sqrt(std::numbers::sqrt2 * m_k);
        break;
    }
}

double CSimpleAutoFilter::SweptAngle(double omega, double v, double minAngle) noexcept
{
    // v = 0.5 gives 1.25 times the centre angle and v = -0.75 gives half of it. The fmax keeps the
    // root real should v drop below -1.
    const double mu = v >= 0.0 ? 1.0 + v * v : std::sqrt(std::fmax(0.0, 1.0 + v));
    const double w = ResonantDesign::ClampOmega(std::fmin(kMaxAngle, mu * omega));
    // The floor is applied last, so even v = -1, where mu is 0, ends at minAngle.
    return w > minAngle ? w : minAngle;
}

// One sample of the section at angle w; the memories keep the result without the output gain.
double CSimpleAutoFilter::RunSection(CChannelState& channel, double w, double x) const noexcept
{
    const double sw = std::sin(w);
    const double cw = std::cos(w);
    // This relies on both pass modes being numbered no higher than kHighPass and the other two
    // above it. It must agree with the switch in Recompute, because m_k divides in one case and
    // multiplies in the other.
    const bool passes = m_mode <= CSimpleMultiModeFilter::kHighPass;
    const double alpha = passes ? sw / (2.0 * m_k) : sw * m_k;
    const double u = 1.0 / (1.0 + alpha);
    // These starting values are the notch, with its zeros on the unit circle at angle w; the
    // default branch leaves them as they are.
    double c0 = u;
    double c1 = -2.0 * cw * u;
    double c2 = u;
    switch (m_mode) {
    case CSimpleMultiModeFilter::kLowPass:
        c0 = c2 = u * (1.0 - cw) * 0.5;
        c1 = u * (1.0 - cw);
        break;
    case CSimpleMultiModeFilter::kHighPass:
        c0 = c2 = u * (1.0 + cw) * 0.5;
        c1 = -u * (1.0 + cw);
        break;
    case CSimpleMultiModeFilter::kBandPass:
        c0 = alpha * u;
        c1 = 0.0;
        c2 = -alpha * u;
        break;
    default: break;
    }
    // The memories hold plain past inputs and outputs, so they stay meaningful while the
    // coefficients change every sample. Flushing tiny results keeps a decaying tail from lingering
    // in slow denormal numbers.
    const double y =
        FlushTinyDouble(c0 * x + c1 * channel.x1 + c2 * channel.x2 + 2.0 * cw * u * channel.y1 + (alpha - 1.0) * u * channel.y2);
    // The older values must move first, or both memories would end up holding the newest sample.
    channel.x2 = channel.x1;
    channel.x1 = x;
    channel.y2 = channel.y1;
    channel.y1 = y;
    return y;
}

void CSimpleAutoFilter::ProcessFrame(double* frame) noexcept
{
    // Read once, so every channel of the frame uses the same shift; the tick after the loop counts
    // frames, not channels.
    const double shift = SyncShift();
    const double omega = m_sets[0][kOmegaSlot];
    const double depth = m_sets[0][kDepthSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        const double w = SweptAngle(omega, depth * ModulationLFO::Read(channel.lfo, shift), m_minAngle);
        if (c == 0)
            m_lastAngle = w;
        frame[c] = m_outputGain * RunSection(channel, w, frame[c]);
    }
    m_sync.Tick();
}

void CSimpleAutoFilter::WrapLFOs() noexcept
{
    for (auto& channel : m_channels)
        channel.lfo.WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
