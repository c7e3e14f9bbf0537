#include "product/effects/CCombFilterIIR.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kFeedbackCombParams = CombParamRows("Feedback");

} // namespace

CCombFilterIIR::CCombFilterIIR(const Config& config) : TFilterShell(config.channels)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kFeedbackCombParams>());
}

bool CCombFilterIIR::UpdateOutputData()
{
    if (m_response.GetDry() == m_line.dryGain && m_response.GetWet() == m_line.wetGain &&
        m_response.GetFeedback() == m_line.loopGain && m_response.GetDelay() == m_targetDelay)
        return false;
    m_response.SetParameters(m_line.dryGain, m_line.wetGain, m_line.loopGain, m_targetDelay, m_response.GetInvSampleRate());
    SetCurvesDirty();
    return true;
}

void CCombFilterIIR::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    // Dry and wet at 1: the ring stores the output itself.
    m_line.dryGain = 1.0;
    m_line.wetGain = 1.0;
    // The line reads one sample past the whole delay, before it writes.
    SetUpLine(newRate, 0.05, 1);
    m_response.SetParameters(m_response.GetDry(), m_response.GetWet(), m_response.GetFeedback(), m_response.GetDelay(),
                             newRate != 0.0 ? 1.0 / newRate : 0.0);
}

} // namespace Vesk::Audio::DSP::Filters
