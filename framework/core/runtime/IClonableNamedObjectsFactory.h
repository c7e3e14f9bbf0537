#pragma once

#include "framework/core/runtime/INamedObjectsFactory.h"

namespace Vesk::Runtime {

// A named-objects factory that can copy itself.
class IClonableNamedObjectsFactory : public virtual INamedObjectsFactory {
public:
    // An independent, equal copy owned by the caller.
    virtual IClonableNamedObjectsFactory* Clone() const = 0;
};

} // namespace Vesk::Runtime
