/*
 * Supplies low-pass numerators to the base's design step and changes the default frequency.
 */
#include "audio/dsp/filters/CButterworthLowPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
namespace Vesk::Audio::DSP::Filters {

CButterworthLowPassFilter::CButterworthLowPassFilter(const Create& create) : TFilterShell(create)
{
    // The top of the frequency range, where a low-pass takes away least.
    m_inputParams.GetVector()[0].SetDefault(22000.0);
}

void CButterworthLowPassFilter::DesignSections()
{
    DesignWith<Algorithm::ButterworthLowPassNumerators>();
}

} // namespace Vesk::Audio::DSP::Filters
