#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

// The product information a plug-in core shows: the copy its creation record gave, else its DSP
// core's, else (the DSP core gone) a shared record with empty texts. Any thread.
const DSP::IConstFilterProductInfo& GetPluginProductInfo(const CAudioPluginInternalsBase& internals);

} // namespace Vesk::Audio::Plugin
