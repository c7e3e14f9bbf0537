#pragma once

#include "framework/core/core/IRefreshTime.h"
#include "framework/datamodel/TICaptureObjectProxy.h"

namespace Vesk::DataModel {

// A capture-object proxy refreshed on the ticks of a timer. SetRefreshTime and GetRefreshTime
// (Core::IRefreshTime): Main thread, or the timer's thread inside a tick.
template <class IConstObject>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<IConstObject>, public virtual Core::IRefreshTime {
};

template <class IConstObject, class IObject>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstObject>,
                                  public virtual TICaptureObjectProxy<IConstObject, IObject> {
};

} // namespace Vesk::DataModel
