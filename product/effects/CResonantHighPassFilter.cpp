/*
 * Gives a biquad filter its parameter rows and a resonant high-pass design.
 */
#include "product/effects/CResonantHighPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kHighPassParams = ResonantPassRows(500.0);

} // namespace

CResonantHighPassFilter::CResonantHighPassFilter(const Create& create) : TFilterShell(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kHighPassParams>());
}

void CResonantHighPassFilter::DesignCoefficients() noexcept
{
    // The cutoff is clamped before the design uses it, and the change is announced once the new
    // coefficients are in place.
    ResonantDesign::DesignHighPass(ResonantDesign::ClampOmega(m_design[0][0]), m_design[0][1], m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
