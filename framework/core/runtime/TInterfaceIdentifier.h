#pragma once

#include "framework/core/runtime/TClassIdentifier.h"

namespace Vesk::Runtime {

// Where the interface identifier of I is found: its static `InterfaceId` text when it has one,
// else its class identifier (a class registered as itself uses its class identifier for both
// halves of the key). Specialise for types that carry neither.
template <class I>
struct TInterfaceIdentifier {
    static const char* Get()
    {
        if constexpr (requires { I::InterfaceId; })
            return I::InterfaceId;
        else
            return TClassIdentifier<I>::Get();
    }
};

} // namespace Vesk::Runtime
