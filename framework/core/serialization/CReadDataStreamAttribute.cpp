#include "framework/core/serialization/CReadDataStreamAttribute.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

CReadDataStreamAttribute::CReadDataStreamAttribute(const IReadDataStream& stream, const char* name)
    : m_name(name), m_stream(&stream)
{
}

bool CReadDataStreamAttribute::IsIncremental() const
{
    return m_stream->IsIncremental();
}
bool CReadDataStreamAttribute::ReadBool(bool& value) const
{
    return m_stream->ReadBool(m_name.GetString(), value);
}
bool CReadDataStreamAttribute::ReadInt(std::int32_t& value) const
{
    return m_stream->ReadInt(m_name.GetString(), value);
}
bool CReadDataStreamAttribute::ReadInt64(std::int64_t& value) const
{
    return m_stream->ReadInt64(m_name.GetString(), value);
}
bool CReadDataStreamAttribute::ReadFloat(float& value) const
{
    return m_stream->ReadFloat(m_name.GetString(), value);
}
bool CReadDataStreamAttribute::ReadDouble(double& value) const
{
    return m_stream->ReadDouble(m_name.GetString(), value);
}
bool CReadDataStreamAttribute::ReadString(char*& text) const
{
    return m_stream->ReadString(m_name.GetString(), text);
}

bool CReadDataStreamAttribute::ReadData(unsigned char*& data, std::int32_t& size) const
{
    return m_stream->ReadData(m_name.GetString(), data, size);
}

bool CReadDataStreamAttribute::ReadData64(unsigned char*& data, std::size_t& size) const
{
    return m_stream->ReadData64(m_name.GetString(), data, size);
}

bool CReadDataStreamAttribute::ReadObject(IDeSerialize& object) const
{
    if (m_name.IsEmpty())
        return object.DeSerialize(*m_stream);
    return m_stream->ReadObject(m_name.GetString(), object);
}

const Containers::IConstNamedAttributes* CReadDataStreamAttribute::GetContext() const
{
    return m_stream->GetContext();
}

} // namespace Vesk::Serialization
