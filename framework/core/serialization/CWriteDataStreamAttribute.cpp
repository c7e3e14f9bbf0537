#include "framework/core/serialization/CWriteDataStreamAttribute.h"

#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Serialization {

CWriteDataStreamAttribute::CWriteDataStreamAttribute(IWriteDataStream& stream, const char* name) : m_name(name), m_stream(&stream)
{
}

bool CWriteDataStreamAttribute::WriteBool(const bool& value)
{
    return m_stream->WriteBool(m_name.GetString(), value);
}
bool CWriteDataStreamAttribute::WriteInt(const std::int32_t& value)
{
    return m_stream->WriteInt(m_name.GetString(), value);
}
bool CWriteDataStreamAttribute::WriteInt64(const std::int64_t& value)
{
    return m_stream->WriteInt64(m_name.GetString(), value);
}
bool CWriteDataStreamAttribute::WriteFloat(const float& value)
{
    return m_stream->WriteFloat(m_name.GetString(), value);
}
bool CWriteDataStreamAttribute::WriteDouble(const double& value)
{
    return m_stream->WriteDouble(m_name.GetString(), value);
}
bool CWriteDataStreamAttribute::WriteString(const char* text)
{
    return m_stream->WriteString(m_name.GetString(), text);
}

bool CWriteDataStreamAttribute::WriteData(const void* data, std::size_t size)
{
    return m_stream->WriteData(m_name.GetString(), data, size);
}

bool CWriteDataStreamAttribute::WriteObject(const ISerialize& object)
{
    if (m_name.IsEmpty())
        return object.Serialize(*m_stream);
    return m_stream->WriteObject(m_name.GetString(), object);
}

} // namespace Vesk::Serialization
