/*
 * Applies crosstalk, spread, level and pan to a stereo pair. SetInputProperties stores the current
 * values in m_ramp[0], SetStepRecord stores the ramp steps in the entries above it, and
 * AdvanceRamp adds them downwards. Recompute must follow a change of level, spread or pan, because
 * ProcessFrame takes crosstalk and spread from the ramp but the two gains from their cached
 * fields.
 */
#include "product/effects/CSimpleStereoStrip.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

enum EParam { kXtalkParam, kSpreadParam, kLevelParam, kPanParam, kParamsCount };

constexpr CParamRow kStripParams[] = {
    NumberRow("Xtalk", "%", 0.0, 100.0, 0.0, "%.0f"),
    NumberRow("Spread", "%", 0.0, 200.0, 100.0, "%.0f"),
    NumberRow("Level", "%", 0.0, 100.0, 100.0, "%.0f"),
    NumberRow("Pan", "%", -100.0, 100.0, 0.0, "%+.0f"),
};
static_assert(std::size(kStripParams) == kParamsCount);

} // namespace

CSimpleStereoStrip::CSimpleStereoStrip() : m_work(2, 2)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kStripParams>());
}

// IFilter is a virtual base, so this constructor has to copy it itself; left out, it would be
// default-constructed. A new field must be added here by hand as well.
CSimpleStereoStrip::CSimpleStereoStrip(const CSimpleStereoStrip& other)
    : IFilter(other), TFilterShell(other), m_work(other.m_work), m_leftGain(other.m_leftGain), m_rightGain(other.m_rightGain)
{
    std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
}

const IProcessInfo& CSimpleStereoStrip::GetProcessInfo() const
{
    // Built on the first call and shared by all instances, so the returned reference stays valid.
    static const CProcessInfo info = [] {
        const CIOConfiguration stereo(2, 2, "Stereo");
        return CProcessInfo(1, &stereo, 0);
    }();
    return info;
}

void CSimpleStereoStrip::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    bool dirty = false;
    for (int32_t i = 0, n = flags.GetCount(); i < n && !dirty; ++i)
        dirty = flags.GetAt(i).IsDirty();
    if (!dirty)
        return;
    const auto& values = properties.GetParamsValues();
    // A set of another size keeps the previous values.
    if (values.GetCount() == kParamsCount) {
        CValues& v = m_ramp[0];
        v.crosstalk = values.GetAt(kXtalkParam) * 0.01;
        // The offset puts "unchanged" at 0: a Spread of 150 % becomes 0.5.
        v.spread = values.GetAt(kSpreadParam) * 0.01 - 1.0;
        v.level = values.GetAt(kLevelParam) * 0.01;
        v.pan = values.GetAt(kPanParam) * 0.01;
    }
    Recompute();
}

void CSimpleStereoStrip::OnSetup(const CProcessSetup&, bool, double, double)
{
    // At least two values are reserved because ProcessFrame writes both channels even in a mono
    // set-up.
    m_work.ResizeChannelValues(std::max({m_inputsCount, m_outputsCount, int32_t(2)}), 0.0);
    m_work.ResizeInputCursors(m_inputsCount);
    m_work.ResizeOutputCursors(m_outputsCount);
}

void CSimpleStereoStrip::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

void CSimpleStereoStrip::SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept
{
    CValues& step = m_ramp[order];
    if (increments.GetCount() != kParamsCount) {
        // The zeros are spelled out because a default CValues has level 1.0, which as a step would
        // raise the level by 1 per sample.
        step = CValues{0.0, 0.0, 0.0, 0.0};
        return;
    }
    step.crosstalk = increments.GetAt(kXtalkParam) * 0.01;
    // A step takes no -1 offset, as it is a difference: 10 % becomes 0.1.
    step.spread = increments.GetAt(kSpreadParam) * 0.01;
    step.level = increments.GetAt(kLevelParam) * 0.01;
    step.pan = increments.GetAt(kPanParam) * 0.01;
}

void CSimpleStereoStrip::AdvanceRamp(int orders) noexcept
{
    // Higher orders go first, so the value receives the step already updated: value 0, step 1 and
    // second step 0.5 give step 1.5 and value 1.5. With three entries, orders may be at most 2.
    for (int i = orders - 1; i >= 0; --i) {
        m_ramp[i].crosstalk += m_ramp[i + 1].crosstalk;
        m_ramp[i].spread += m_ramp[i + 1].spread;
        m_ramp[i].level += m_ramp[i + 1].level;
        m_ramp[i].pan += m_ramp[i + 1].pan;
    }
}

void CSimpleStereoStrip::Recompute() noexcept
{
    const CValues& v = m_ramp[0];
    // The divisors stop spread and pan from boosting the peak. With full level, no spread change
    // and pan 0.5, common is 0.667, which gives 0.333 on the left and 1 on the right.
    const double common = v.level * v.level / ((std::fabs(v.spread) + 1.0) * (std::fabs(v.pan) + 1.0));
    m_leftGain = (1.0 - v.pan) * common;
    m_rightGain = (1.0 + v.pan) * common;
}

void CSimpleStereoStrip::ProcessFrame(double* frame) noexcept
{
    // A mono set-up reads 0 on the missing channel.
    for (int32_t c = m_inputsCount; c < 2; ++c)
        frame[c] = 0.0;
    const double k = m_ramp[0].crosstalk;
    const double s = m_ramp[0].spread;
    // Both mixes are taken before frame is overwritten, since each output needs both. Inputs 1 and
    // 0 with k = 0.25 give u = 0.75 and v = 0.25; with s = 0.5 the outputs before the gains are
    // 0.625 and -0.125.
    const double u = (1.0 - k) * frame[0] + k * frame[1];
    const double v = k * frame[0] + (1.0 - k) * frame[1];
    frame[0] = FlushTinyDouble((u - s * v) * m_leftGain);
    frame[1] = FlushTinyDouble((v - s * u) * m_rightGain);
}

} // namespace Vesk::Audio::DSP::Filters
