#pragma once
// Element attributes written in place for handler tests: {{"name", "value"}, ...}.
#include "framework/core/containers/CNamedAttributes.h"
#include <initializer_list>
#include <utility>

namespace Vesk::TestSupport {

inline Containers::CNamedAttributes MakeAttributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

} // namespace Vesk::TestSupport
