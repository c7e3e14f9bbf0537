#pragma once

#include "framework/core/containers/IConstIterator.h"
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/containers/IIterator.h"
#include "framework/core/events/TIArgEventProvider.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::Runtime {

// Read face of a dictionary of dynamic objects by name, with events for entries coming and going.
class IConstDynamicObjectsDictionary {
public:
    // What listeners of the added and removed events receive.
    struct Entry {
        const char* name;
        IDynamicObject* object; // may be null
    };
    using EntryEventProvider = Core::TIArgEventProvider<Entry&>;

    // The object filed under name, or null (null for a null name).
    virtual IDynamicObject* Find(const char* name) const = 0;
    // New iterators in the map's own (unspecified) order; the caller deletes them.
    virtual Containers::IIterator<IDynamicObject>* NewIterator() const = 0;
    virtual Containers::IConstIterator<IDynamicObject>* NewConstIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* NewNamesIterator() const = 0;
    virtual EntryEventProvider& GetAddedEventProvider() const = 0;
    virtual EntryEventProvider& GetRemovedEventProvider() const = 0;
    virtual ~IConstDynamicObjectsDictionary() = default;
};

} // namespace Vesk::Runtime
