#include "product/effects/CMSEncoder.h"


namespace Vesk::Audio::DSP::Filters {

} // namespace Vesk::Audio::DSP::Filters
