#pragma once

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::Runtime {

// A factory of named objects: makes the object of a given name seen through an interface
// identifier (the metadata of information records, proxies of another model's objects).
class INamedObjectsFactory {
public:
    // A new object's face for that identifier, owned by the caller, or null. context: an
    // argument such as a thread invoker, or null.
    virtual void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const = 0;
    // Disposes of an object this factory made; true when the identifier was understood.
    virtual bool DestroyNamedObject(void* object, const char* interfaceId) const = 0;
    // A new iterator over the names this factory can make (the caller deletes it), or null.
    virtual Containers::IConstValueIterator<const char*>* NewNamesIterator() const = 0;
    virtual ~INamedObjectsFactory() = default;
};

} // namespace Vesk::Runtime

VESK_DECLARE_TYPE_INFO(Vesk::Runtime::INamedObjectsFactory, "INamedObjectsFactory", "{DAAB4E88-C323-49DE-A272-A0BB8AD91134}");
