#pragma once

#include <cstring>

namespace Vesk::Core {

// Equality of observable values: exact == (a NaN equals nothing, so storing NaN always notifies).
template <class T>
struct DefaultEqualFunctor {
    bool operator()(T const& a, T const& b) const { return a == b; }
};

// Texts compare by content; two null texts are equal, a null text differs from every other.
template <>
struct DefaultEqualFunctor<char const*> {
    bool operator()(char const* a, char const* b) const
    {
        if (!a || !b)
            return a == b;
        return std::strcmp(a, b) == 0;
    }
};

} // namespace Vesk::Core
