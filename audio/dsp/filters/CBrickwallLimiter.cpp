#include "audio/dsp/filters/CBrickwallLimiter.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// What following a stereo run found: the loudest envelope of its frames (0 or more; a NaN
// envelope counts for nothing, as in the per-frame maximum), and whether every sample is +0 or
// a normal or infinite float, which a gain of exactly one gives back bit for bit.
struct CStereoRun {
    double loudest = 0.0;
    bool unchangedByUnity = false;
};

// FollowGains's envelope step on both channels at once: the same operations in the same order
// on each lane. The rare branches (a rising sample, an envelope to flush) keep the common step
// to a subtraction, a product and a sum.
class CStereoEnvelopeStep {
public:
    CStereoEnvelopeStep(double attack, double release)
        : m_attack(_mm_set1_pd(attack)), m_release(_mm_set1_pd(release)), m_instantAttack(attack == 0.0)
    {
    }

    // kMayBeTiny false: the caller knows that the new envelope cannot be tiny (NeverTinyAfter).
    template <bool kMayBeTiny = true>
    __m128d Follow(__m128d value, __m128d x) const
    {
        const __m128d rising = _mm_cmplt_pd(value, x);
        // A branch rather than a blend: the common coefficient then waits for nothing, and the
        // envelope's chain of dependent steps stays the subtraction, product and sum.
        __m128d coefficient = m_release;
        if (_mm_movemask_pd(rising) != 0)
            coefficient = _mm_or_pd(_mm_and_pd(rising, m_attack), _mm_andnot_pd(rising, m_release));
        value = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(value, x), coefficient), x);
        if constexpr (kMayBeTiny) {
            // IsTinyDouble: a biased exponent of 0 or 1 is a magnitude below 2^-1021 (never a NaN).
            const __m128d tiny = _mm_cmplt_pd(_mm_and_pd(value, m_magnitude), m_tinyLimit);
            if (_mm_movemask_pd(tiny) != 0)
                value = _mm_andnot_pd(tiny, value);
        }
        return value;
    }
    // Whether a step towards samples that are all normal or infinite floats (a magnitude of
    // 2^-126 at least, no NaN) never flushes: an envelope that falls (or is NaN) ends
    // at the sample or above it, one that rises with an attack of 0 ends at the sample itself.
    [[nodiscard]] bool NeverTinyAfterNormalSamples() const { return m_instantAttack; }

private:
    __m128d m_attack;
    __m128d m_release;
    bool m_instantAttack;
    __m128d m_magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    __m128d m_tinyLimit = _mm_set1_pd(0x1p-1021);
};

// All lanes set where a sample is +0 or a normal or infinite float: what LimitedSample(x, 1.0)
// returns unchanged (a subnormal or -0 becomes +0, a signalling NaN quiet).
inline __m128i UnchangedByUnity(__m128 samples)
{
    const __m128 magnitude = _mm_and_ps(samples, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    const __m128 normal = _mm_cmple_ps(_mm_set1_ps(FLT_MIN), magnitude); // false for a NaN
    const __m128i positiveZero = _mm_cmpeq_epi32(_mm_castps_si128(samples), _mm_setzero_si128());
    return _mm_or_si128(_mm_castps_si128(normal), positiveZero);
}

// Follows the two envelopes in state over n frames of left and right, keeps each frame's pair in
// frames (left, right) and answers what the run found.
CStereoRun FollowStereoEnvelopes(const float* left, const float* right, int32_t n, const CStereoEnvelopeStep& step, double* state,
                                 double* frames)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128d value = _mm_loadu_pd(state);
    __m128d loudest = _mm_setzero_pd();
    __m128i unchanged = _mm_set1_epi32(-1);
    const __m128 minNormal = _mm_set1_ps(FLT_MIN);
    const bool normalsNeverFlush = step.NeverTinyAfterNormalSamples();
    const auto follow = [&](auto mayBeTiny, __m128 pair, std::ptrdiff_t s) {
        // fabs(double(sample)) is double(fabs(sample)), bit for bit.
        value = step.template Follow<decltype(mayBeTiny)::value>(value, _mm_cvtps_pd(pair));
        _mm_storeu_pd(frames + 2 * s, value);
        loudest = _mm_max_pd(value, loudest); // keeps loudest where value is NaN
    };
    const auto followFour = [&](auto mayBeTiny, __m128 low, __m128 high, std::ptrdiff_t s) {
        follow(mayBeTiny, low, s);
        follow(mayBeTiny, _mm_movehl_ps(low, low), s + 1);
        follow(mayBeTiny, high, s + 2);
        follow(mayBeTiny, _mm_movehl_ps(high, high), s + 3);
    };
    std::ptrdiff_t s = 0;
    for (; s + 4 <= n; s += 4) {
        const __m128 l = _mm_loadu_ps(left + s);
        const __m128 r = _mm_loadu_ps(right + s);
        const __m128 lm = _mm_and_ps(l, magnitude);
        const __m128 rm = _mm_and_ps(r, magnitude);
        const __m128 low = _mm_unpacklo_ps(lm, rm);
        const __m128 high = _mm_unpackhi_ps(lm, rm);
        // Four frames of normal or infinite samples (nearly every group of a sounding block): a
        // gain of one gives each back, and no envelope needs a flush.
        const __m128 normal = _mm_and_ps(_mm_cmple_ps(minNormal, lm), _mm_cmple_ps(minNormal, rm)); // false for a NaN
        if (normalsNeverFlush && _mm_movemask_ps(normal) == 0xf) {
            followFour(std::false_type(), low, high, s);
            continue;
        }
        unchanged = _mm_and_si128(unchanged, _mm_and_si128(UnchangedByUnity(l), UnchangedByUnity(r)));
        followFour(std::true_type(), low, high, s);
    }
    for (; s < n; ++s) {
        const __m128 l = _mm_load_ss(left + s);
        const __m128 r = _mm_load_ss(right + s);
        unchanged = _mm_and_si128(unchanged, _mm_and_si128(UnchangedByUnity(l), UnchangedByUnity(r)));
        follow(std::true_type(), _mm_unpacklo_ps(_mm_and_ps(l, magnitude), _mm_and_ps(r, magnitude)), s);
    }
    _mm_storeu_pd(state, value);
    CStereoRun run;
    run.loudest = std::max(_mm_cvtsd_f64(loudest), _mm_cvtsd_f64(_mm_unpackhi_pd(loudest, loudest)));
    run.unchangedByUnity = _mm_movemask_epi8(unchanged) == 0xffff;
    return run;
}

#endif

} // namespace

void CBrickwallLimiter::ProcessSteadyBlock(const float* const* in, float* const* out, int32_t n) noexcept
{
    assert(m_holdLength == 0);
    for (int32_t offset = 0; offset < n; offset += kGainsRun) {
        const int32_t run = std::min(kGainsRun, n - offset);
#if defined(__SSE2__)
        if (m_outputsCount == 2) {
            LimitStereoRun(in, out, offset, run);
            continue;
        }
#endif
        LimitRun(in, out, offset, run);
    }
}

void CBrickwallLimiter::LimitRun(const float* const* in, float* const* out, int32_t offset, int32_t n) noexcept
{
    const int32_t channels = m_outputsCount;
    double gains[kGainsRun];
    if (channels == 2)
        FollowGains<2>(in, offset, n, gains);
    else if (channels == 1)
        FollowGains<1>(in, offset, n, gains);
    else
        FollowGains<0>(in, offset, n, gains);
    for (int32_t c = 0; c < channels; ++c)
        ApplyGains(in[c] + offset, out[c] + offset, gains, n);
    m_gain = gains[n - 1];
}

#if defined(__SSE2__)

void CBrickwallLimiter::LimitStereoRun(const float* const* in, float* const* out, int32_t offset, int32_t n) noexcept
{
    double state[2] = {m_envelopes[0].value, m_envelopes[1].value};
    double frames[2 * kGainsRun];
    const CStereoEnvelopeStep step(m_attackCoefficient, m_releaseCoefficient);
    const CStereoRun run = FollowStereoEnvelopes(in[0] + offset, in[1] + offset, n, step, state, frames);
    m_envelopes[0].value = state[0];
    m_envelopes[1].value = state[1];
    if (run.unchangedByUnity && IsBelowKnee(run.loudest)) {
        for (int32_t c = 0; c < 2; ++c)
            if (in[c] != out[c])
                std::memcpy(out[c] + offset, in[c] + offset, static_cast<std::size_t>(n) * sizeof(float));
        m_gain = 1.0;
        return;
    }
    // FollowGains's gains from the kept envelopes: the loudest of each frame as it takes it.
    double gains[kGainsRun];
    for (int32_t s = 0; s < n; ++s)
        gains[s] = GainFor(std::max(std::max(0.0, frames[2 * s]), frames[2 * s + 1]));
    for (int32_t c = 0; c < 2; ++c)
        ApplyGains(in[c] + offset, out[c] + offset, gains, n);
    m_gain = gains[n - 1];
}

#endif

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
