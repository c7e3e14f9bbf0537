#pragma once
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Math::Detail {

// The stored form shared by the plain constants of every arity: one double "value".
inline bool WriteConstantValue(Serialization::IWriteDataStream& stream, double value)
{
    return stream.WriteDouble("value", value);
}

// A complete stream without "value" resets it to 0; an incremental one keeps it.
inline bool ReadConstantValue(const Serialization::IReadDataStream& stream, double& value)
{
    if (stream.ReadDouble("value", value))
        return true;
    if (!stream.IsIncremental())
        value = 0.0;
    return stream.IsIncremental();
}

} // namespace Vesk::Math::Detail
