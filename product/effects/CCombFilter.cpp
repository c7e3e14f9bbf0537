#include "product/effects/CCombFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kMixCombParams = CombParamRows("Mix");

} // namespace

CCombFilter::CCombFilter(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kMixCombParams>());
}

bool CCombFilter::UpdateOutputData()
{
    if (m_response.dry == m_line.dryGain && m_response.wet == m_line.wetGain && m_response.delay == m_targetDelay)
        return false;
    m_response.dry = m_line.dryGain;
    m_response.wet = m_line.wetGain;
    m_response.delay = m_targetDelay;
    SetCurvesDirty();
    return true;
}

void CCombFilter::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    // The line reads one sample past the whole delay, behind the sample it has just written.
    SetUpLine(newRate, 0.04, 2);
    m_response.invSampleRate = newRate != 0.0 ? 1.0 / newRate : 0.0;
}

} // namespace Vesk::Audio::DSP::Filters
