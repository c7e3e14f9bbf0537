#pragma once
// The factory presets as a host's program list (the VST3 list "Factory Presets", the VST 2
// programs): the presets the core found when it was built, in their order, named as their files
// are. The list never changes afterwards, so any thread may count and name programs; loading one
// is the main thread's.
#include <cmath>

#include "audio/plugin/presets/IPresetsManager.h"

namespace Vesk::Audio::Plugin::FactoryPrograms {

// Any thread.
inline int Count(const IPresetsManager& presets)
{
    return presets.GetPresets().GetCount();
}

// The program's name; null past the list. Any thread.
inline const char* NameAt(const IPresetsManager& presets, int index)
{
    if (index < 0 || index >= Count(presets))
        return nullptr;
    const char* name = presets.GetPresets().GetAt(index).GetName();
    return name != nullptr ? name : "";
}

// The program a normalized value picks on a list of count programs (count - 1 steps); -1 for an
// empty list. Values outside 0..1 (or not numbers) are held at the ends. Any thread.
inline int IndexOf(double normalized, int count)
{
    if (count <= 0)
        return -1;
    if (!(normalized > 0.0))
        return 0;
    if (normalized >= 1.0)
        return count - 1;
    return static_cast<int>(std::lround(normalized * (count - 1)));
}

// The normalized value of a program on a list of count programs. Any thread.
inline double NormalizedOf(int index, int count)
{
    if (count <= 1 || index <= 0)
        return 0.0;
    return index >= count - 1 ? 1.0 : static_cast<double>(index) / (count - 1);
}

// Loads the program's preset. False past the list or when its file cannot be read. Main thread.
[[nodiscard]] inline bool Load(IPresetsManager& presets, int index)
{
    if (index < 0 || index >= Count(presets))
        return false;
    return presets.GetPresets().GetAt(index).Load();
}

} // namespace Vesk::Audio::Plugin::FactoryPrograms
