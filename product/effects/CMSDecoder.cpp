#include "product/effects/CMSDecoder.h"


namespace Vesk::Audio::DSP::Filters {

} // namespace Vesk::Audio::DSP::Filters
