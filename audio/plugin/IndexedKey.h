#pragma once

#include <string>

namespace Vesk::Audio::Plugin {

// A section's key for element index: the prefix followed by the decimal index ("p0", "obj12").
[[nodiscard]] inline std::string IndexedKey(const char* prefix, int index)
{
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

} // namespace Vesk::Audio::Plugin
