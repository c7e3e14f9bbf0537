#pragma once

#include "framework/core/core/IDisconnect.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel {

// Bases through which a class implements the read-only or writable object interface itself;
// the read-only one can also be disconnected from the sources it follows. No behaviour.
template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual TIConstCaptureObject<T, Info>, public virtual Core::IDisconnect {
};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TICaptureObject<T, Info>, public virtual TIConstCaptureObjectWrapper<T, Info> {
};

} // namespace Vesk::DataModel
