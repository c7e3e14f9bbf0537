/*
 * Multiplies each channel by a gain that swings with a sine LFO, one LFO per processed channel.
 * Parameter values are converted into processing slots, Recompute places the LFOs from those
 * slots, and ProcessFrame reads every LFO with a common tempo shift before it ticks the sync.
 * Setup has to size the LFO list before frames are processed, because the frame loop indexes it by
 * channel. Skipped stretches still advance the phases, so the swing keeps its place in time.
 */
#include "product/effects/CSimpleTremolo.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/EffectParamRows.h"
#include <iterator>

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

enum EParam { kDepthParam, kRateParam, kSyncRateParam, kSpreadParam, kSyncParam, kDephaseParam, kGainParam, kParamsCount };

constexpr CParamRow kTremoloParams[] = {
    PercentRow("Depth", 0.0, 100.0, 50.0, "%.0f"),
    RateRow(5.0),
    SyncRateRow(),
    PercentRow("Spread", 0.0, 100.0, 0.0, "%.0f"),
    SwitchRow("Sync"),
    PercentRow("Dephase", 0.0, 100.0, 0.0, "%.0f"),
    // The tremolo's gain is not locked: a preset brings its own.
    NumberRow("Gain", "dB", -20.0, 20.0, 0.0, "%+.1f"),
};
static_assert(std::size(kTremoloParams) == kParamsCount);
// A parameter and its slot must share one index; reordering only one of the two enums stops the
// build.
static_assert(SameIndices({{kDepthParam, CSimpleTremolo::kDepthSlot},
                           {kRateParam, CSimpleTremolo::kRateSlot},
                           {kSyncRateParam, CSimpleTremolo::kSyncRateSlot},
                           {kSpreadParam, CSimpleTremolo::kSpreadSlot},
                           {kSyncParam, CSimpleTremolo::kSyncSlot},
                           {kDephaseParam, CSimpleTremolo::kDephaseSlot},
                           {kGainParam, CSimpleTremolo::kGainSlot}}));

} // namespace

CSimpleTremolo::CSimpleTremolo(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kTremoloParams>());
}

void CSimpleTremolo::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    const int32_t processed = SetupFrame(newRate);
    m_lfos.resize(static_cast<size_t>(processed), ModulationLFO::MakeSineLFO());
    // The resize keeps existing entries and copies the sine LFO only into added ones; the fill
    // then runs over the whole list, so every LFO swings from -1 to 1.
    for (auto& lfo : m_lfos)
        lfo.FillSine(-1.0f, 1.0f);
}

void CSimpleTremolo::OnReset()
{
    for (auto& lfo : m_lfos)
        lfo.SetPhaseFromSamples(0);
    m_sync.Reset();
}

void CSimpleTremolo::OnProcessSkipped(int32_t samplesCount) noexcept
{
    for (auto& lfo : m_lfos)
        lfo.Advance(samplesCount);
}

void CSimpleTremolo::ConvertParams(const Containers::IConstValueVector<double>& values, double* set) const noexcept
{
    // Half the depth fraction, because v - 1 spans -2 to 0. A Depth of 50 gives 0.25, so a falls
    // to 0.5 and its square to 0.25 at the LFO's lowest point.
    set[kDepthSlot] = ValueAt(values, kDepthParam) * 0.005;
    set[kRateSlot] = ValueAt(values, kRateParam);
    set[kSyncRateSlot] = ValueAt(values, kSyncRateParam);
    set[kSpreadSlot] = ValueAt(values, kSpreadParam) * 0.01;
    set[kSyncSlot] = ValueAt(values, kSyncParam);
    set[kDephaseSlot] = ValueAt(values, kDephaseParam) * -0.01;
    set[kGainSlot] = Math::FunctionsLibrary::FromdB(ValueAt(values, kGainParam));
}

void CSimpleTremolo::Recompute() noexcept
{
    // Without processed channels or a sample rate no LFO can be placed.
    if (m_processed <= 0 || m_sampleRate == 0.0)
        return;
    const double frequency = LFOFrequency();
    for (int32_t i = 0; i < m_processed; ++i)
        PlaceLFO(m_lfos[static_cast<size_t>(i)], i, frequency, ModulationLFO::ESpreadPrecision::kSingle);
}

void CSimpleTremolo::ProcessFrame(double* frame) noexcept
{
    // Read once per frame and ticked only after the loop, so all channels see the same instant.
    const double shift = SyncShift();
    const double depth = m_sets[0][kDepthSlot];
    const double gain = m_sets[0][kGainSlot];
    for (int32_t c = 0; c < m_processed; ++c) {
        const float v = ModulationLFO::Read(m_lfos[static_cast<size_t>(c)], shift);
        const double a = static_cast<double>(v - 1.0f) * depth + 1.0;
        frame[c] *= a * a * gain;
    }
    m_sync.Tick();
}

void CSimpleTremolo::WrapLFOs() noexcept
{
    for (auto& lfo : m_lfos)
        lfo.WrapPhase();
}

} // namespace Vesk::Audio::DSP::Filters
