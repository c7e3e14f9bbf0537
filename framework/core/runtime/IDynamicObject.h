#pragma once

#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::Runtime {

// An object asked for its faces at run time: GetMember (identifier) answers the member
// registered under an interface identifier (the Id of a TTypeInfo<T>), which the caller treats
// as a T*; null when the object has no such member. Members belong to the object.
class IDynamicObject {
public:
    virtual void* GetMember(const char* id) = 0;
    virtual const void* GetMember(const char* id) const = 0;
    virtual ~IDynamicObject() = default;

    // The data model's names for the same look-ups.
    void* QueryInterface(const char* id) { return GetMember(id); }
    const void* QueryInterfaceConst(const char* id) const { return GetMember(id); }

    // Typed look-up through T's type record.
    template <class T>
    T* GetMemberAs()
    {
        return static_cast<T*>(GetMember(TTypeInfo<T>::Id()));
    }
    template <class T>
    const T* GetMemberAs() const
    {
        return static_cast<const T*>(GetMember(TTypeInfo<T>::Id()));
    }
};

} // namespace Vesk::Runtime

VESK_DECLARE_TYPE_INFO(Vesk::Runtime::IDynamicObject, "Runtime::IDynamicObject", "{D8677D56-C42F-4831-BB39-F0F1036244A9}");
