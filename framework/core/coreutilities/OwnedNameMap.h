#pragma once

namespace Vesk::CoreUtilities {

// Maps keyed by copies of names that the map owns (made with new[], as Core::DuplicateText
// makes them), as the named attributes and the memory data objects keep them.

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
    auto value = found->second;
    values.erase(found);
    delete[] key;
    dispose(value);
}

} // namespace Vesk::CoreUtilities
