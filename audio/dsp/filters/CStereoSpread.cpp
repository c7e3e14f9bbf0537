/*
 * Mixes a share of the opposite channel into each side by a coefficient k and scales the sum by g
 * = 1 / (1 + |k|). SetInputProperties turns the percent value into k and g. ProcessAudio then
 * picks a route: pass the block, run both channels in one plain loop, or go frame by frame while k
 * ramps. Both values live on between blocks in m_ramp[0] and m_normalization, so code that moves k
 * must renew g with it.
 */
#include "audio/dsp/filters/CStereoSpread.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// One stereo frame: each channel takes -k times the other, normalised by g.
inline void SpreadFrame(float left, float right, double k, double g, float& outLeft, float& outRight)
{
    // The inputs arrive by value, so an output may be the very element its input came from:
    // writing outLeft does not disturb the second line. Example: k = -0.5 and g = 1 / 1.5 turn 0.6
    // and 0.3 into (0.6 + 0.15) / 1.5 = 0.5 and (0.3 + 0.3) / 1.5 = 0.4.
    const double l = left;
    const double r = right;
    outLeft = FlushSubnormalFloat(static_cast<float>(FlushTinyDouble((l - k * r) * g)));
    outRight = FlushSubnormalFloat(static_cast<float>(FlushTinyDouble((r - k * l) * g)));
}

// A steady spread over plain buffers; the caller made sure that no output shares memory with
// an input other than its own, so both forms may vectorise.
void SpreadInPlace(float* __restrict left, float* __restrict right, int32_t n, double k, double g)
{
    for (int32_t s = 0; s < n; ++s)
        SpreadFrame(left[s], right[s], k, g, left[s], right[s]);
}

void SpreadApart(const float* __restrict inLeft, const float* __restrict inRight, float* __restrict outLeft,
                 float* __restrict outRight, int32_t n, double k, double g)
{
    for (int32_t s = 0; s < n; ++s)
        SpreadFrame(inLeft[s], inRight[s], k, g, outLeft[s], outRight[s]);
}

// (v - 100) x c is computed as v x c - 100 x c: exactly 0 at 100 %.
constexpr double kFullWidth = 100.0 * CStereoSpread::kPercent;

const CBaseCoreDSPFilter::ParamInfos& SpreadParamInfos()
{
    // A function-local static: built once, on the first call, and shared by all instances
    // afterwards.
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, "Spread", "%", nullptr,
                                                  new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 0.0, 100.0,
                                                  100.0);
        return list;
    }();
    return infos;
}

} // namespace

CStereoSpread::CStereoSpread() : m_work(2, 2)
{
    DeclareSetUpOnlyLatency(); // none, ever
    AssignParamInfos(m_inputParams, SpreadParamInfos());
}

CStereoSpread::CStereoSpread(const CStereoSpread& other)
    : IFilter(other), TFilterShell(other), m_work(other.m_work), m_normalization(other.m_normalization)
{
    // Only the coefficient is taken over; the two increments keep their zero initialisers, so the
    // copy starts without a ramp in progress.
    m_ramp[0] = other.m_ramp[0];
}

const IProcessInfo& CStereoSpread::GetProcessInfo() const
{
    static const CProcessInfo info = [] {
        const CIOConfiguration stereo(2, 2, "Stereo");
        return CProcessInfo(1, &stereo, 0);
    }();
    return info;
}

void CStereoSpread::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    // Without a changed flag k and g stay as they are; the scan stops at the first flag found.
    bool changed = false;
    for (int i = 0, count = flags.GetCount(); i < count && !changed; ++i)
        changed = flags.GetAt(i).IsDirty();
    if (!changed)
        return;
    const auto& values = properties.GetParamsValues();
    // Example: 50 % gives k of about -0.5, 0 % about -1.
    if (values.GetCount() == 1)
        m_ramp[0] = values.GetAt(0) * kPercent - kFullWidth;
    // With k at or below 0, dividing by 1 + |k| keeps a signal that is equal in both channels at
    // its level: (l + |k| l) / (1 + |k|) = l.
    m_normalization = 1.0 / (1.0 + std::fabs(m_ramp[0]));
}

void CStereoSpread::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
}

void CStereoSpread::ProcessAudio(const CProcessData& data) noexcept
{
    // k = 0 alone is not enough to skip the work: with variations the block may ramp away from
    // full width.
    if (data.variations == nullptr && m_ramp[0] == 0.0) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;

    // With fewer than two channels on either side there is no opposite channel to mix in: the
    // signal passes and the parameter still follows the block.
    if (m_inputsCount < 2 || m_outputsCount < 2) {
        if (data.variations)
            SetInputProperties(data.variations->GetStartProperties());
        PassBlock(data);
        EndParamRamps(*this, data);
        return;
    }

    // A rate is a difference of percent values, so only the factor applies and the 100 % offset
    // drops out: 0.1 % per sample moves k by about 0.001.
    const int32_t orders = BeginParamRamps(*this, data, m_ramp, false, [](double rate) { return rate * kPercent; });

    // The order of the tests matters: SpreadSteadyChannels relies on the stride and overlap checks
    // of CanRunByChannel. When it returns false it has written no sample, so SpreadFrames can
    // still do the whole block.
    if (orders == 0 && CanRunByChannel(data, m_inputsCount, m_outputsCount) && SpreadSteadyChannels(data)) {
        EndParamRamps(*this, data);
        return;
    }
    SpreadFrames(data, orders);
    EndParamRamps(*this, data);
}

bool CStereoSpread::SpreadSteadyChannels(const CProcessData& data) noexcept
{
    const float* inLeft = data.inputs->GetAt(0).GetSamples();
    const float* inRight = data.inputs->GetAt(1).GetSamples();
    float* outLeft = data.outputs->GetAt(0).GetSamplesForWriting();
    float* outRight = data.outputs->GetAt(1).GetSamplesForWriting();
    // CanRunByChannel has ruled out an output that overlaps the opposite input, but not two
    // outputs that overlap each other, nor one channel in place beside one apart. Neither case
    // meets the __restrict promises of the two loops, so both are left to the frame loop.
    const bool inPlace = inLeft == outLeft && inRight == outRight;
    const bool apart =
        inLeft != outLeft && inRight != outRight && !StreamsOverlap(data.outputs->GetAt(0), data.outputs->GetAt(1));
    if (inPlace)
        SpreadInPlace(outLeft, outRight, data.samplesCount, m_ramp[0], m_normalization);
    else if (apart)
        SpreadApart(inLeft, inRight, outLeft, outRight, data.samplesCount, m_ramp[0], m_normalization);
    return inPlace || apart;
}

void CStereoSpread::SpreadFrames(const CProcessData& data, int32_t orders) noexcept
{
    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    // Local copies stay in registers while the outputs are written.
    double k = m_ramp[0];
    double increment = m_ramp[1];
    const double incrementStep = m_ramp[2];
    double g = m_normalization;
    // A frame is read in full before it is written, so buffers shared between the channels do no
    // harm within a frame.
    RunFrames(m_work, m_inputsCount, m_outputsCount, data.samplesCount, [&](double* frame, auto) {
        // The values round to single precision here, so the write that follows is exact.
        float left;
        float right;
        SpreadFrame(static_cast<float>(frame[0]), static_cast<float>(frame[1]), k, g, left, right);
        frame[0] = left;
        frame[1] = right;
        // The ramp advances after the frame is computed, so the first frame uses the starting k. g
        // is not linear in k and has to be computed anew for each step.
        if (orders > 0) {
            if (orders > 1)
                increment += incrementStep;
            k += increment;
            g = 1.0 / (1.0 + std::fabs(k));
        }
    });
    // Stored back so that the coefficient, its increment and g carry on from the last frame.
    m_ramp[0] = k;
    m_ramp[1] = increment;
    m_normalization = g;
}
} // namespace Vesk::Audio::DSP::Filters
