#pragma once

#include <cstddef>
#include <cstring>

namespace Vesk::Serialization {

// The memory data objects keep their values in maps whose keys are copies of the names made
// with new[] and owned by the map.

// A copy of a name (not null) for use as a key; the map's owner deletes it with delete[].
inline char* CopyName(const char* name)
{
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

// Removes the entry of a name and hands its value to dispose; nothing when the name is null
// or not in the map.
template <class Map, class Dispose>
void RemoveOwnedName(Map& values, const char* name, Dispose dispose)
{
    if (name == nullptr)
        return;
    const auto found = values.find(name);
    if (found == values.end())
        return;
    const char* key = found->first;
    auto* value = found->second;
    values.erase(found);
    delete[] key;
    dispose(value);
}

} // namespace Vesk::Serialization
