/*
 * Delays each channel by a time that an LFO swings around a gliding centre, and mixes the result
 * with the input. ConvertParams turns parameter values into slot values in processing units,
 * Recompute derives the delay target, LFO placement and mix gains from the current set, and
 * ProcessFrame uses them for one frame. The glide and the sync state are shared by all channels,
 * while each channel has its own line and LFO pair. OnSetup must size the lines and fill the LFO
 * tables before frames can be processed.
 */
#include "product/effects/CSimpleChorus.h"

#include <cmath>
#include <iterator>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ModulatedDelay.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

enum EParam {
    kDelayParam,
    kDepthParam,
    kRateParam,
    kSyncRateParam,
    kShapeParam,
    kSpreadParam,
    kMixParam,
    kSyncParam,
    kDephaseParam,
    kGainParam,
    kParamsCount
};

constexpr CParamRow kChorusParams[] = {
    ModulationDelayRow(30.0, 20.0).Described("Average delay applied to the input signal."),
    PercentRow("Depth", 0.0, 100.0, 50.0, "%.0f")
        .Described("Depth of the chorus effect: amount of delay variation around the average delay."),
    RateRow(static_cast<double>(0.4f)).Described("Rate of the LFO."),
    SyncRateRow(),
    LabelsRow("Shape", kParamInteger, "Sine;Triangle", 1.0)
        .Described("Selects one of the two available shapes for the LFO: sine (0) or triangle (1) waveform."),
    PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f").Described("Stereo spread of the chorus effect"),
    PercentRow("Dry-Wet", 0.0, 100.0, 50.0, "%.0f"),
    SwitchRow("Sync"),
    PercentRow("Dephase", 0.0, 100.0, 0.0, "%.0f"),
    OutputGainRow(),
};
static_assert(std::size(kChorusParams) == kParamsCount);
// ConvertParams reads by parameter index and writes by slot index; these checks stop the build if
// the two orders drift apart.
static_assert(SameIndices({{kDelayParam, CSimpleChorus::kDelaySlot},
                           {kDepthParam, CSimpleChorus::kDepthSlot},
                           {kRateParam, CSimpleChorus::kRateSlot},
                           {kSyncRateParam, CSimpleChorus::kSyncRateSlot},
                           {kShapeParam, CSimpleChorus::kShapeSlot},
                           {kSpreadParam, CSimpleChorus::kSpreadSlot},
                           {kMixParam, CSimpleChorus::kMixSlot},
                           {kSyncParam, CSimpleChorus::kSyncSlot},
                           {kDephaseParam, CSimpleChorus::kDephaseSlot},
                           {kGainParam, CSimpleChorus::kGainSlot}}));

} // namespace

CSimpleChorus::CSimpleChorus(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kChorusParams>());
}

int32_t CSimpleChorus::GetTailSize() const
{
    return m_delay.TailSamples(2.0);
}

void CSimpleChorus::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_channels.resize(static_cast<size_t>(processed));
    double longest = -1.0;
    for (auto& channel : m_channels) {
        const double line = ModulatedDelay::SizeLine(channel.line, newRate);
        // Keeps the smallest of the values returned by SizeLine, so that the shared limit fits
        // every channel's line. The initial -1 means that no line has been measured yet.
        longest = longest < 0.0 || line < longest ? line : longest;
        // Table 0 is the sine and table 1 the triangle; SelectShape relies on this order.
        channel.lfos[0].FillSine(-1.0f, 1.0f);
        channel.lfos[1].FillTriangle();
    }
    m_delay.Setup(longest, newRate);
}

void CSimpleChorus::OnReset()
{
    m_delay.Reset();
    for (auto& channel : m_channels) {
        channel.line.Clear();
        // Only the selected LFO needs resetting, because SelectShape overwrites the other one's
        // phase before it is used.
        channel.lfos[m_shape].SetPhaseFromSamples(0);
    }
    m_sync.Reset();
}

void CSimpleChorus::OnProcessSkipped(int32_t samplesCount) noexcept
{
    // The LFOs move on by the skipped length, so the modulation keeps its place in time although
    // no frame is processed.
    for (auto& channel : m_channels)
        channel.lfos[m_shape].Advance(samplesCount);
    m_delay.started = false;
}

void CSimpleChorus::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    // Milliseconds to samples: 30 ms at 48000 Hz is 1440.
    set[kDelaySlot] = ValueAt(values, kDelayParam) * m_sampleRate * 0.001;
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.01;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kShapeSlot] = ValueAt(values, kShapeParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kMixSlot] = ValueAt(values, kMixParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    // The sign is turned here: 25 % is stored as -0.25.
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

// The running phase moves to the newly selected table.
void CSimpleChorus::SelectShape(double shape) noexcept
{
    // A value anywhere between the two choices picks one table, with 0.5 already counting as
    // triangle.
    const int selected = shape >= 0.5 ? 1 : 0;
    if (selected == m_shape)
        return;
    // The phases are copied while m_shape still names the old table, so m_shape must change last.
    for (auto& channel : m_channels)
        channel.lfos[selected].SetPhase(channel.lfos[m_shape].GetPhase());
    m_shape = selected;
}

void CSimpleChorus::Recompute() noexcept
{
    const double* set = m_sets[0];
    // Sets only the goal; Glide in ProcessFrame moves the delay there.
    m_delay.target = set[kDelaySlot];
    SelectShape(set[kShapeSlot]);
    const double frequency = LFOFrequency();
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i) {
        CChannelState& channel = m_channels[static_cast<size_t>(i)];
        if (m_sampleRate != 0.0)
            PlaceLFO(channel.lfos[m_shape], i, frequency, ModulationLFO::ESpreadPrecision::kDouble);
        channel.wet = set[kMixSlot] * set[kGainSlot];
        // Wet and dry always add up to the output gain: a mix of 0.25 at gain 2 gives 0.5 and 1.5.
        // Dry is derived from wet, so wet comes first.
        channel.dry = set[kGainSlot] - channel.wet;
    }
}

void CSimpleChorus::ProcessFrame(double* frame) noexcept
{
    // Without a usable line the frame is left as it is, so the input passes through.
    if (m_delay.longest <= 0.0)
        return;
    // Advanced once per frame, outside the channel loop; inside it, the glide would run faster
    // with more channels.
    const double centre = m_delay.Glide();
    const double shift = SyncShift();
    const double depth = m_sets[0][kDepthSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        CChannelState& channel = m_channels[static_cast<size_t>(c)];
        const double v = ModulationLFO::Read(channel.lfos[m_shape], shift);
        const double x = frame[c];
        // The input is written before the read, so that a delay below one sample can include the
        // current input.
        channel.line.Write(x);
        // With a centre of 1440 samples and a depth of 0.5, an LFO value of 1 reads at 2160 and -1
        // at 720.
        const double y = ModulatedDelay::Read(channel.line, (v * depth + 1.0) * centre, m_delay.longest);
        frame[c] = channel.wet * y + channel.dry * x;
    }
    // Ticks after the last channel, so that all channels of a frame use the same shift.
    m_sync.Tick();
}

void CSimpleChorus::WrapLFOs() noexcept
{
    for (auto& channel : m_channels)
        channel.lfos[m_shape].WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
