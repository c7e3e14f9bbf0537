#pragma once

#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/IFilterProperties.h"

namespace Vesk::Audio::DSP::Filters {

// Whether any value of one kind carries its changed flag.
inline bool HasDirtyKind(const IConstFilterProperties& properties, int kind)
{
    const auto& flags = properties.GetDirtyFlags(kind);
    for (int i = 0, n = flags.GetCount(); i < n; ++i)
        if (flags.GetAt(i).IsDirty())
            return true;
    return false;
}

// Whether any value of any kind carries its changed flag.
inline bool HasDirtyProperties(const IConstFilterProperties& properties)
{
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind)
        if (HasDirtyKind(properties, kind))
            return true;
    return false;
}

} // namespace Vesk::Audio::DSP::Filters
