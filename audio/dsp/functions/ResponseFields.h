#pragma once

#include <initializer_list>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

// The response functions store their settings as a flat list of named doubles; these helpers
// read and write such a list in one place, so every record treats missing keys the same way.

// One stored setting: its key and its current value.
struct SResponseValue {
    const char* key;
    double value;
};

// One setting to read: its key, the field, and the value the field takes when a complete
// (non-incremental) stream lacks the key.
struct SResponseField {
    const char* key;
    double& field;
    double fallback;
};

// Writes every value in order (a failed write does not stop the others); true when all succeeded.
inline bool WriteResponseValues(Serialization::IWriteDataStream& stream, std::initializer_list<SResponseValue> values)
{
    bool ok = true;
    for (const SResponseValue& entry : values)
        ok = stream.WriteDouble(entry.key, entry.value) && ok;
    return ok;
}

// Reads every field in order. A key that cannot be read gives its field the fallback unless the
// stream is incremental (then the field keeps its value). True when all keys were read.
inline bool ReadResponseFields(const Serialization::IReadDataStream& stream, std::initializer_list<SResponseField> fields)
{
    bool all = true;
    for (const SResponseField& entry : fields) {
        if (stream.ReadDouble(entry.key, entry.field))
            continue;
        if (!stream.IsIncremental())
            entry.field = entry.fallback;
        all = false;
    }
    return all;
}

} // namespace Vesk::Audio::DSP::Functions
