#pragma once

#include <cstring>

#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// What counts as "no change" when a capture object is set. Each compares the stored value with
// the new one; the stored side of the object kinds is a pointer that may be null.

// Exact IEEE equality: a NaN equals nothing (itself included), +0 equals -0.
struct ParamFloatEquals {
    bool operator()(double stored, double value) const { return stored == value; }
};

// Both null, or both not null and equal by strcmp: a null text differs from the empty text.
struct StringEquals {
    bool operator()(const char* stored, const char* value) const
    {
        if (stored == value)
            return true;
        return stored != nullptr && value != nullptr && std::strcmp(stored, value) == 0;
    }
};

// The very same function object: an identical copy is a change, the stored object itself is not.
struct MathFunctionEquals {
    bool operator()(const Math::IFunction* stored, const Math::IFunction& value) const
    {
        return stored != nullptr && stored == &value;
    }
};

struct MathBinaryFunctionEquals {
    bool operator()(const Math::IBinaryFunction* stored, const Math::IBinaryFunction& value) const
    {
        return stored != nullptr && stored == &value;
    }
};

// The stored value's own Equals; nothing stored equals nothing.
struct DynamicPropertyValueEquals {
    bool operator()(const IDynamicPropertyValue* stored, const IDynamicPropertyValue& value) const
    {
        return stored != nullptr && stored->Equals(value);
    }
};

} // namespace Vesk::DataModel::Objects
