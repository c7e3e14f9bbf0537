#pragma once
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/math/TOwnershipWithClone.h"
#include "framework/math/TOwnershipWithCloneTypeDeSerializer.h"

namespace Vesk::Math::Detail {

// Writes a nested function as a typed record under the key (a null object writes "isNull" true).
inline bool WriteTypedMember(Serialization::IWriteDataStream& stream, const char* key,
                             const Serialization::ITypeSerializable* object)
{
    Serialization::CTypeSerializer serializer(object);
    return stream.WriteObject(key, serializer);
}

// Reads a held member through the holder reader. A member that a complete stream lacks or cannot
// give, and a member stored as null, take the class's default (installDefault), so that nothing
// ever evaluates through an empty holder. Returns whether the record was read.
template <class I, class InstallDefault>
bool ReadHolderMember(const Serialization::IReadDataStream& stream, const char* key, Core::TOwnershipWithClone<const I>& holder,
                      InstallDefault installDefault)
{
    Serialization::TOwnershipWithCloneTypeDeSerializer<I> reader(&holder);
    const bool read = stream.ReadObject(key, reader);
    if ((!read && !stream.IsIncremental()) || holder.Get() == nullptr)
        installDefault(holder);
    return read;
}

} // namespace Vesk::Math::Detail
