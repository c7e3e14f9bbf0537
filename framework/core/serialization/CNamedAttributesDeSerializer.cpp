#include "framework/core/serialization/CNamedAttributesDeSerializer.h"

#include "framework/core/containers/INamedAttributes.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"

#include <list>

namespace Vesk::Serialization {

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    std::list<TSerializableNamedValue<char*>> records;
    if (stream.IsIncremental())
        records = CNamedAttributesSerializer::GetSortedRecords(*m_attributes);
    TStdContainerDeSerializer<TSerializableNamedValue<char*>> reader(records, "item");
    const bool read = stream.ReadObject("namedValues", reader);
    m_attributes->Clear();
    if (!read && !stream.IsIncremental())
        return false;
    for (const auto& record : records)
        m_attributes->SetValue(record.GetName(), record.GetValue());
    return read || stream.IsIncremental();
}

} // namespace Vesk::Serialization
