/*
 * Supplies all-pass numerators to the base's shared design step and swaps the order parameter for
 * one shown as a plain number.
 */
#include "audio/dsp/filters/CButterworthAllPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

CButterworthAllPassFilter::CButterworthAllPassFilter(const Create& create) : TFilterShell(create)
{
    DataModel::Objects::CParamInfo amount(DataModel::Objects::kParamInteger, "Amount", "", "",
                                          new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 0.0,
                                          static_cast<double>(m_maxOrder), 0.0);
    // Takes over the slot of the base's "Slope", because the base reads the order from value 1
    // whatever its name.
    m_inputParams.GetVector()[1] = amount;
}

void CButterworthAllPassFilter::DesignSections()
{
    DesignWith<Algorithm::ButterworthAllPassNumerators>();
}

} // namespace Vesk::Audio::DSP::Filters
