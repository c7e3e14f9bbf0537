#include "framework/core/serialization/CTypeSerializer.h"

#include "framework/core/coreutilities/Base64.h"
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Serialization {

Core::CCharString CTypeSerializer::GetContentName(const char* typeId)
{
    Core::CCharString plain("content");
    plain.Append(typeId);
    char* encoded = CoreUtilities::EncodeBase64FileSafe(reinterpret_cast<const unsigned char*>(plain.GetString()),
                                                        static_cast<std::size_t>(plain.GetLength()));
    return Core::CCharString(encoded, true);
}

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    if (!stream.WriteBool("isNull", m_object == nullptr))
        return false;
    if (m_object == nullptr)
        return true;
    const char* typeId = m_object->GetTypeId();
    if (typeId == nullptr)
        return true;
    if (!stream.WriteString("type", typeId))
        return false;
    return stream.WriteObject(GetContentName(typeId).GetString(), *m_object);
}

} // namespace Vesk::Serialization
