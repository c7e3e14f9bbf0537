#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

// The product information a plug-in core shows: its DSP core's, or a shared record with empty
// texts once the DSP core is gone. Any thread.
const DSP::IConstFilterProductInfo& GetPluginProductInfo(const CAudioPluginInternalsBase& internals);

} // namespace Vesk::Audio::Plugin
