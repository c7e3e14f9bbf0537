#pragma once

#include "framework/core/runtime/IRTTypeInfo.h"

namespace Vesk::Runtime {

// Name and identifier of the interface T. Each interface that objects are asked for by
// identifier gives its record once, with VESK_DECLARE_TYPE_INFO (at global namespace scope).
template <class T>
struct TTypeInfoTraits;

// The run-time type record of T: one function-local static instance, made on first use.
template <class T>
class TTypeInfo : public IRTTypeInfo {
public:
    static const TTypeInfo& Get()
    {
        static const TTypeInfo instance;
        return instance;
    }
    static const char* Name() { return TTypeInfoTraits<T>::Name; }
    static const char* Id() { return TTypeInfoTraits<T>::Id; }

    const char* GetName() const override { return Name(); }
    const char* GetId() const override { return Id(); }
};

} // namespace Vesk::Runtime

// Declares the type record of an interface. Use at global namespace scope, after the interface
// is declared. A template instance whose arguments hold commas is passed through an alias.
#define VESK_DECLARE_TYPE_INFO(TYPE, NAME, ID)                                                                                   \
    template <>                                                                                                                  \
    struct Vesk::Runtime::TTypeInfoTraits<TYPE> {                                                                                \
        static constexpr const char* Name = NAME;                                                                                \
        static constexpr const char* Id = ID;                                                                                    \
    }
