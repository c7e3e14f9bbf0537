#pragma once

#include "framework/datamodel/IProxyValueUpdate.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel {

// A capture object and its update control in one pointer: what a holder asks for when it also
// drives UpdateValue and EnableUpdates of the proxy standing in for the object. The capture
// methods are for the proxy's own thread; the update control says its contexts in
// IProxyValueUpdate.
template <class IConstObject>
class TIConstCaptureObjectProxy : public virtual IConstObject, public virtual IProxyValueUpdate {
};

template <class IConstObject, class IObject>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<IConstObject>, public virtual IObject {
};

} // namespace Vesk::DataModel
