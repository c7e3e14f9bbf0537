#pragma once

#include "framework/core/runtime/IClonableNamedObjectsFactory.h"

namespace Vesk::Runtime {

// A clonable factory that never changes once it is made: it has no setters, and its calls change
// no state of its own. Every clone stays equal to it for good, so a holder of a copy (the aggregate
// of a metadata) may share this one instead of cloning it. It must answer from any thread, since
// copies that share it may live on several.
class IUnchangingNamedObjectsFactory : public virtual IClonableNamedObjectsFactory {};

} // namespace Vesk::Runtime
