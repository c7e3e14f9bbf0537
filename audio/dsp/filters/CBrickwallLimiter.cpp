#include "audio/dsp/filters/CBrickwallLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/math/FunctionsLibrary.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamContinuous;
using Math::FunctionsLibrary;

constexpr double kMinusLn10 = -2.302585092994046;

const CBaseCoreDSPFilter::ParamInfos& LimiterParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(2, true);
        items[0] = CParamInfo(kParamContinuous, "Decay Time", "ms", nullptr, nullptr, 0.0, 5000.0, 800.0);
        items[1] = CParamInfo(kParamContinuous, "Knee", "dB", nullptr, nullptr, 0.0, 30.0, 0.0);
        return list;
    }();
    return infos;
}

const CBaseCoreDSPFilter::ParamInfos& LimiterOutputInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = CParamInfo(kParamContinuous, "Attenuation", "dB", nullptr, nullptr, -60.0, 0.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

CBrickwallLimiter::CBrickwallLimiter(const Create& create) : TFilterShell(create.channels)
{
    AssignParamInfos(m_inputParams, LimiterParamInfos());
    AssignParamInfos(create.privateOutput ? m_outputPrivateParams : m_outputParams, LimiterOutputInfos());
    DeclareSetUpOnlyLatency();      // none, ever: it limits without looking ahead
    DeclareOutputsFromBlocksOnly(); // the attenuation its blocks reached
}

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiter& other) : IFilter(other), TFilterShell(other)
{
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
}

double CBrickwallLimiter::AttenuationDecibels(double gain)
{
    // Computed rather than read from a function-local static table: a plug-in module's idle timer
    // may still publish this while a host's exit destroys the module's statics.
    static constexpr double kFloor = -60.0;
    if (!(gain > FunctionsLibrary::FromdB(kFloor)))
        return kFloor;
    if (gain >= 1.0)
        return 0.0;
    return std::max(kFloor, FunctionsLibrary::TodB(gain));
}

void CBrickwallLimiter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0 || values.GetCount() < 2)
        return;
    m_ramp[0].decay = values.GetAt(0) * m_sampleRate * 0.001;
    m_ramp[0].threshold = FunctionsLibrary::FromdB(-values.GetAt(1));
    Recompute();
}

void CBrickwallLimiter::Recompute()
{
    const double d = m_ramp[0].decay;
    m_threshold = m_ramp[0].threshold;
    m_holdLength = 0;
    m_releaseLength = static_cast<int32_t>(d);
    m_releaseCoefficient = d != 0.0 ? std::exp(kMinusLn10 / d) : 0.0;
    m_attackCoefficient = 0.0;
}

void CBrickwallLimiter::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
{
    if (increments.GetCount() < 2)
        return;
    m_ramp[order].decay = increments.GetAt(0) * m_sampleRate * 0.001;
    m_ramp[order].threshold = FunctionsLibrary::FromdB(-increments.GetAt(1));
}

void CBrickwallLimiter::AdvanceRamp(int orders)
{
    for (int i = orders - 1; i >= 0; --i) {
        m_ramp[i].decay += m_ramp[i + 1].decay;
        m_ramp[i].threshold *= m_ramp[i + 1].threshold;
    }
}

void CBrickwallLimiter::ProcessFrame(double* frame)
{
    ApplyEnvelopeGain(frame, [this](double f) { return GainFor(f); });
}

void CBrickwallLimiter::ProcessAudio(const CProcessData& data) noexcept
{
    const float* in[kBlockChannels];
    float* out[kBlockChannels];
    if (data.variations == nullptr && BindPlainChannels(data, in, out)) {
        ProcessSteadyBlock(in, out, data.samplesCount);
        return;
    }
    TPeakGainFilter::ProcessAudio(data);
}

bool CBrickwallLimiter::BindPlainChannels(const CProcessData& data, const float** in, float** out) const noexcept
{
    const int32_t channels = m_outputsCount;
    const int32_t n = data.samplesCount;
    if (channels <= 0 || channels > kBlockChannels || m_inputsCount != channels ||
        m_envelopes.size() != static_cast<std::size_t>(channels) || n <= 0 || !SampleFrame::HasStreams(data, channels, channels))
        return false;
    // Asked in the frame driver's order: every input, then every output for writing.
    for (int32_t c = 0; c < channels; ++c)
        if ((in[c] = data.inputs->GetAt(c).GetPlainSamples(n)) == nullptr)
            return false;
    for (int32_t c = 0; c < channels; ++c)
        if ((out[c] = data.outputs->GetAt(c).GetPlainSamplesForWriting(n)) == nullptr)
            return false;
    // The frame driver reads a whole frame before it writes it: by block the result is the same
    // only when no output shares a sample with another channel's input.
    for (int32_t o = 0; o < channels; ++o)
        for (int32_t i = 0; i < channels; ++i) {
            if (i == o && in[i] == out[o])
                continue;
            if (in[i] < out[o] + n && out[o] < in[i] + n)
                return false;
        }
    return true;
}

template <int32_t kChannels>
void CBrickwallLimiter::FollowGains(const float* const* in, int32_t offset, int32_t n, double* gains) noexcept
{
    // FollowPeakEnvelopes with the limiter's constants: its hold is 0 (the counters never move)
    // and the envelope stays in registers over the run.
    const int32_t channels = kChannels > 0 ? kChannels : m_outputsCount;
    const double attack = m_attackCoefficient;
    const double release = m_releaseCoefficient;
    double values[kBlockChannels];
    for (int32_t c = 0; c < channels; ++c)
        values[c] = m_envelopes[static_cast<std::size_t>(c)].value;
    for (int32_t s = 0; s < n; ++s) {
        double loudest = 0.0;
        for (int32_t c = 0; c < channels; ++c) {
            const double x = std::fabs(static_cast<double>(in[c][offset + s]));
            double value = values[c];
            if (x > value)
                value = (value - x) * attack + x;
            else
                value = (value - x) * release + x;
            value = FlushTinyDouble(value);
            values[c] = value;
            loudest = std::max(loudest, value);
        }
        gains[s] = GainFor(loudest);
    }
    for (int32_t c = 0; c < channels; ++c)
        m_envelopes[static_cast<std::size_t>(c)].value = values[c];
}

namespace {

// The frame driver's write of one sample: FlushSubnormalFloat(float(FlushTinyDouble(product))).
// A tiny double (below 2^-1021) becomes a float zero of either sign, which the float flush
// turns into +0 just as it would the double flush's +0: the double flush changes nothing and is
// left out, so that the loops vectorise.
inline float LimitedSample(float sample, double gain)
{
    return FlushSubnormalFloat(static_cast<float>(static_cast<double>(sample) * gain));
}

void ApplyGains(const float* in, float* out, const double* gains, int32_t n)
{
    if (in == out) {
        for (int32_t s = 0; s < n; ++s)
            out[s] = LimitedSample(out[s], gains[s]);
        return;
    }
    const float* __restrict source = in;
    float* __restrict target = out;
    for (int32_t s = 0; s < n; ++s)
        target[s] = LimitedSample(source[s], gains[s]);
}

} // namespace

void CBrickwallLimiter::ProcessSteadyBlock(const float* const* in, float* const* out, int32_t n) noexcept
{
    assert(m_holdLength == 0);
    const int32_t channels = m_outputsCount;
    double gains[kGainsRun];
    for (int32_t offset = 0; offset < n; offset += kGainsRun) {
        const int32_t run = std::min(kGainsRun, n - offset);
        if (channels == 2)
            FollowGains<2>(in, offset, run, gains);
        else if (channels == 1)
            FollowGains<1>(in, offset, run, gains);
        else
            FollowGains<0>(in, offset, run, gains);
        for (int32_t c = 0; c < channels; ++c)
            ApplyGains(in[c] + offset, out[c] + offset, gains, run);
        m_gain = gains[run - 1];
    }
}

void CBrickwallLimiter::ComputeOutputParams()
{
    PublishOutputValue(AttenuationDecibels(m_gain));
}

const FilterValues::Params& CBrickwallLimiter::GetOutputParamsValues() const
{
    return m_outputParams.GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetOutputParamsValues();
}

const FilterValues::Params& CBrickwallLimiter::GetPrivateOutputParamsValues() const
{
    return m_outputPrivateParams.GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetPrivateOutputParamsValues();
}

} // namespace Vesk::Audio::DSP::Filters
