/*
 * Gives the phase shifter its own product entry, a static built on the first call and returned by
 * every instance.
 */
#include "audio/dsp/filters/CPhaseShifter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

const IConstFilterProductInfo& CPhaseShifter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Phase Shifter", "1.0", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

} // namespace Vesk::Audio::DSP::Filters
