#pragma once

#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"

namespace Vesk::Runtime {

// Writable dictionary of dynamic objects.
class IDynamicObjectsDictionary : public virtual IConstDynamicObjectsDictionary {
public:
    // Removes every entry, telling the removed listeners about each.
    virtual void Clear() = 0;
    // Files object under a copy of name. False when the name exists: the existing entry stays and
    // the new object is deleted when owned (left alone otherwise).
    virtual bool Add(const char* name, IDynamicObject* object, bool owned) = 0;
    // Removes the entry (deleting the object when owned); nothing for a null or absent name.
    virtual void Remove(const char* name) = 0;
    // Removes the entry without deleting the object and hands it back with its owned flag; null
    // when absent.
    virtual IDynamicObject* Detach(const char* name, bool& owned) = 0;
};

} // namespace Vesk::Runtime
