/*
 * Declines every request for a view and hands back an empty description.
 */
#include "plugins/au/CAUViewFactory.h"

namespace VeskExt::AUPlugin {

bool GetCocoaViewInfo(Vesk::Platform::AU::AudioUnitCocoaViewInfo& info)
{
    info = Vesk::Platform::AU::AudioUnitCocoaViewInfo{};
    return false;
}

} // namespace VeskExt::AUPlugin
