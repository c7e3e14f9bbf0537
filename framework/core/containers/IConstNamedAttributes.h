#pragma once

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Containers {

class CNamedAttributes;

// Read-only name -> text attributes: markup attributes and the context of every data stream.
// Returned texts belong to the attributes object and stay valid until the value is replaced or
// removed, or the object is cleared or destroyed.
class IConstNamedAttributes {
public:
    // Null for a null or absent name; otherwise the stored value (which may itself be null).
    virtual const char* GetValue(const char* name) const = 0;
    // New iterators over the names and over the values, in the same order; the caller deletes them.
    virtual IConstValueIterator<const char*>* NewNamesIterator() const = 0;
    virtual IConstValueIterator<const char*>* NewValuesIterator() const = 0;
    // This as the set it is when it is a CNamedAttributes (whose entries a reader of many names
    // may walk once instead of looking each up), else null: cheaper than a cast across the
    // virtual base.
    virtual const CNamedAttributes* AsNamedAttributes() const { return nullptr; }
    virtual ~IConstNamedAttributes() = default;
};

} // namespace Vesk::Containers
