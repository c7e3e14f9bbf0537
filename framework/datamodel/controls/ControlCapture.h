#pragma once

#include "framework/core/events/CEventProvider.h"

namespace Vesk::DataModel::Controls {

// The capture of a control that passes it on to the object it writes (target, may be null). The
// state is a flag: a second BeginCapture (or EndCapture) in a row does nothing. The control's own
// listeners hear of a capture before the target does, and of a release after it.
template <class Target>
void BeginControlCapture(bool& captured, Core::CEventProvider& captureEvent, Target* target)
{
    if (captured)
        return;
    captured = true;
    captureEvent.Notify();
    if (target != nullptr)
        target->BeginCapture();
}

template <class Target>
void EndControlCapture(bool& captured, Core::CEventProvider& releaseEvent, Target* target)
{
    if (!captured)
        return;
    captured = false;
    if (target != nullptr)
        target->EndCapture();
    releaseEvent.Notify();
}

} // namespace Vesk::DataModel::Controls
