/*
 * Supplies high-pass numerators to the base's design step; parameters, ramps, processing and
 * curves are the base's own.
 */
#include "audio/dsp/filters/CButterworthHighPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
namespace Vesk::Audio::DSP::Filters {

CButterworthHighPassFilter::CButterworthHighPassFilter(const Create& create) : TFilterShell(create) {}

void CButterworthHighPassFilter::DesignSections()
{
    DesignWith<Algorithm::ButterworthHighPassNumerators>();
}

} // namespace Vesk::Audio::DSP::Filters
