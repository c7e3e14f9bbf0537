/*
 * Sweeps a chain of all-pass stages with one LFO per channel and mixes the result with the dry
 * signal. ConvertParams fills a set of processing values, and Recompute derives the loop gain, the
 * stage count and the LFO placement from the current set. For each frame, ProcessFrame then starts
 * the chains, runs the whole stages, adds the fractional one and stores the chain output as the
 * next frame's feedback. The per-channel coefficient and signal only carry data between these
 * steps, so their order is fixed.
 */
#include "product/effects/CSimplePhaser.h"

#include <cmath>
#include <iterator>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

enum EParam {
    kIntensityParam,
    kDepthParam,
    kRateParam,
    kSyncRateParam,
    kSpreadParam,
    kFeedbackParam,
    kMixParam,
    kSyncParam,
    kDephaseParam,
    kGainParam,
    kParamsCount
};

constexpr CParamRow kPhaserParams[] = {
    PercentRow("Intensity", 0.0, 100.0, 50.0, "%.0f"),
    PercentRow("Depth", 0.0, 100.0, 50.0, "%.0f"),
    RateRow(5.0),
    SyncRateRow(),
    PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f"),
    PercentRow("Feedback", 0.0, 100.0, 0.0, "%.0f"),
    PercentRow("Dry-Wet", 0.0, 100.0, 50.0, "%.0f"),
    SwitchRow("Sync"),
    PercentRow("Dephase", 0.0, 100.0, 0.0, "%.0f"),
    OutputGainRow(),
};
// The values are read by index, so the rows must stay in EParam order; this check catches only a
// wrong number of rows.
static_assert(std::size(kPhaserParams) == kParamsCount);
// Ties each parameter to the slot it feeds; reordering one enum means reordering the other.
static_assert(SameIndices({{kIntensityParam, CSimplePhaser::kStagesSlot},
                           {kDepthParam, CSimplePhaser::kDepthSlot},
                           {kRateParam, CSimplePhaser::kRateSlot},
                           {kSyncRateParam, CSimplePhaser::kSyncRateSlot},
                           {kSpreadParam, CSimplePhaser::kSpreadSlot},
                           {kFeedbackParam, CSimplePhaser::kFeedbackSlot},
                           {kMixParam, CSimplePhaser::kMixSlot},
                           {kSyncParam, CSimplePhaser::kSyncSlot},
                           {kDephaseParam, CSimplePhaser::kDephaseSlot},
                           {kGainParam, CSimplePhaser::kGainSlot}}));

} // namespace

CSimplePhaser::CSimplePhaser(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kPhaserParams>());
}

void CSimplePhaser::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    // Resizing keeps the state of the channels that remain, so old chain memories are cleared in
    // OnReset and not here.
    m_channels.resize(static_cast<size_t>(processed));
    // A table from -1 to 1 makes the all-pass coefficient swing between -depth and +depth.
    for (auto& channel : m_channels)
        channel.lfo.FillSine(-1.0f, 1.0f);
}

// Leaves the LFOs alone, so that OnProcessSkipped can silence the chains without losing the sweep
// position. The coefficient and signal need no clearing, as StartChains overwrites both in each
// frame.
void CSimplePhaser::ClearChains() noexcept
{
    for (auto& channel : m_channels) {
        channel.feedbackMemory = 0.0;
        for (int j = 0; j < kMaxStages; ++j) {
            channel.inputs[j] = 0.0;
            channel.outputs[j] = 0.0;
        }
    }
}

void CSimplePhaser::OnReset()
{
    ClearChains();
    for (auto& channel : m_channels)
        channel.lfo.SetPhaseFromSamples(0);
    m_sync.Reset();
}

void CSimplePhaser::OnProcessSkipped(int32_t samplesCount) noexcept
{
    ClearChains();
    // The sweep moves on through the skipped samples, whereas OnReset puts it back to the start.
    for (auto& channel : m_channels)
        channel.lfo.Advance(samplesCount);
}

void CSimplePhaser::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    set[kStagesSlot] = ValueAt(values, kIntensityParam) * 0.32;
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.01;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kFeedbackSlot] = ValueAt(values, kFeedbackParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CSimplePhaser::Recompute() noexcept
{
    const double* set = m_sets[0];
    const double frequency = LFOFrequency();
    // Held below 1: every stage passes DC at gain 1, so a loop gain of 1 would integrate.
    m_feedback = std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, set[kFeedbackSlot]));
    if (std::isnan(m_feedback))
        m_feedback = 0.0;
    const double stages = set[kStagesSlot];
    int whole = 0;
    double fraction = 0.0;
    // Comparing before the cast keeps the conversion to int in range, and NaN or a negative count
    // falls through to no stages. A count of 9.6 splits into 9 and 0.6; from 32 upwards the
    // fraction stays 0, so FinishChain never indexes past the memories.
    if (stages >= kMaxStages) {
        whole = kMaxStages;
    } else if (stages > 0.0) {
        whole = static_cast<int>(stages);
        fraction = stages - whole;
    }
    m_wholeStages = whole;
    m_fraction = fraction;
    // Before a sample rate is known, the LFOs stay where they are.
    if (m_sampleRate != 0.0)
        for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
            PlaceLFO(m_channels[static_cast<size_t>(i)].lfo, i, frequency, ModulationLFO::ESpreadPrecision::kSingleProduct);
}

// The chain input of every channel: the input plus the fed-back chain output.
void CSimplePhaser::StartChains(const double* frame) noexcept
{
    const double shift = SyncShift();
    const double depth = m_sets[0][kDepthSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        // The LFO is read once per frame, and all stages of the channel share that coefficient.
        channel.coefficient = depth * ModulationLFO::Read(channel.lfo, shift);
        // The memory holds the previous frame's chain output, so the loop contains one sample of
        // delay.
        channel.signal = FlushTinyDouble(frame[c] + m_feedback * channel.feedbackMemory);
    }
}

// The whole stages of channels first .. first + N - 1, side by side (their chains are
// independent, so the processor overlaps them). Each stage is y[n] = x[n-1] + a (y[n-1] - x[n]),
// taken as (x[n-1] + a y[n-1]) - a x[n] so that only the last product waits for the stage's
// input; the memories store tiny values as 0.
template <int N>
void CSimplePhaser::RunWholeStages(int32_t first) noexcept
{
    double a[N], s[N];
    double* inputs[N];
    double* outputs[N];
    for (int c = 0; c < N; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(first + c)];
        a[c] = channel.coefficient;
        s[c] = channel.signal;
        inputs[c] = channel.inputs;
        outputs[c] = channel.outputs;
    }
    for (int j = 0; j < m_wholeStages; ++j)
        for (int c = 0; c < N; ++c) {
            // Both memories must be read before they are overwritten below. With a = 0.5 and
            // cleared memories, an input of 1 followed by 0 gives -0.5 and then 1 + 0.5 * -0.5 =
            // 0.75.
            const double y = (inputs[c][j] + a[c] * outputs[c][j]) - a[c] * s[c];
            inputs[c][j] = s[c];
            outputs[c][j] = FlushTinyDouble(y);
            // The next stage takes the flushed value, the same one that is kept in memory.
            s[c] = outputs[c][j];
        }
    for (int c = 0; c < N; ++c)
        m_channels[static_cast<size_t>(first + c)].signal = s[c];
}

// The chain output r: the whole stages' output, blended with one more stage by the fraction.
double CSimplePhaser::FinishChain(CChannelState& channel) noexcept
{
    const double s = channel.signal;
    if (m_fraction == 0.0)
        return s;
    // A nonzero fraction implies fewer than 32 whole stages, so stage j exists.
    const int j = m_wholeStages;
    const double a = channel.coefficient;
    const double y = FlushTinyDouble((channel.inputs[j] + a * channel.outputs[j]) - a * s);
    channel.inputs[j] = s;
    channel.outputs[j] = y;
    // For 9.6 stages this is 0.4 of the ninth stage's output plus 0.6 of the tenth's.
    return s + m_fraction * (y - s);
}

void CSimplePhaser::ProcessFrame(double* frame) noexcept
{
    StartChains(frame);
    const int32_t channels = m_processed;
    int32_t c = 0;
    // Five channels run as pairs at 0 and 2, then channel 4 alone.
    for (; c + 1 < channels; c += 2)
        RunWholeStages<2>(c);
    if (c < channels)
        RunWholeStages<1>(c);
    const double* set = m_sets[0];
    const double mix = set[kMixSlot];
    const double gain = set[kGainSlot];
    for (c = 0; c < channels; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        const double r = FinishChain(channel);
        // Stored before mix and gain, so neither of them changes the feedback loop.
        channel.feedbackMemory = r;
        // frame[c] still holds the dry input here, because the earlier steps only read it.
        frame[c] = ((r - frame[c]) * mix + frame[c]) * gain;
    }
    m_sync.Tick();
}

void CSimplePhaser::WrapLFOs() noexcept
{
    for (auto& channel : m_channels)
        channel.lfo.WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
