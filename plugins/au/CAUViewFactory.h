#pragma once

#include "platform/audiounit/AudioUnitTypes.h"

namespace VeskExt::AUPlugin {

// The view of the unit for hosts that ask for one through kAudioUnitProperty_CocoaUI. The view
// factory is a class the host's class runtime makes at run time, which this build has none of:
// no view is offered, and the property answers that its bundle cannot be found.
[[nodiscard]] bool GetCocoaViewInfo(Vesk::Platform::AU::AudioUnitCocoaViewInfo& info);

} // namespace VeskExt::AUPlugin
