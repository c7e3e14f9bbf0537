#pragma once

#include "framework/core/core/IDisconnect.h"

namespace Vesk::Runtime {
class IDynamicObject;
}

namespace Vesk::DataModel {

// One item of a skin collection: a fresh copy of the collection's recorded body with its own model
// objects. Called on the thread that owns the collection only.
class ICollectionItem : public virtual Core::IDisconnect {
public:
    // The object of the item's model registered under the item's name, "." and localId; null when
    // there is none.
    virtual Runtime::IDynamicObject* FindObject(const char* localId) = 0;
};

} // namespace Vesk::DataModel
