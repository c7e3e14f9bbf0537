#pragma once

#include <cstring>

namespace Vesk::CoreUtilities {

// Key equality of the framework's text-keyed maps: byte-exact comparison with strcmp.
// Two null texts are equal; a null text differs from every other text.
struct CCharEquals {
    bool operator()(const char* a, const char* b) const noexcept
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return std::strcmp(a, b) == 0;
    }
};

} // namespace Vesk::CoreUtilities
