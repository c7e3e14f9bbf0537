/*
 * Gives a biquad filter its parameter rows and a resonant low-pass design.
 */
#include "product/effects/CResonantLowPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kLowPassParams = ResonantPassRows(2000.0);

} // namespace

CResonantLowPassFilter::CResonantLowPassFilter(const Create& create) : TFilterShell(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kLowPassParams>());
}

void CResonantLowPassFilter::DesignCoefficients() noexcept
{
    // Takes the current design pair, cutoff first. The cutoff is clamped beforehand, and the
    // change is announced after the coefficients are written.
    ResonantDesign::DesignLowPass(ResonantDesign::ClampOmega(m_design[0][0]), m_design[0][1], m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
