#include "framework/core/serialization/CNamedAttributesSerializer.h"

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

#include <cstring>
#include <list>
#include <memory>

namespace Vesk::Serialization {

std::list<TSerializableNamedValue<char*>>
CNamedAttributesSerializer::GetSortedRecords(const Containers::IConstNamedAttributes& attributes)
{
    std::list<TSerializableNamedValue<char*>> records;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        records.emplace_back(names->GetValue(), const_cast<char*>(values->GetValue()));
    records.sort([](const TSerializableNamedValue<char*>& a, const TSerializableNamedValue<char*>& b) {
        return std::strcmp(a.GetName(), b.GetName()) < 0;
    });
    return records;
}

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    const auto records = GetSortedRecords(*m_attributes);
    const TStdContainerSerializer<TSerializableNamedValue<char*>> writer(records, "item");
    return stream.WriteObject("namedValues", writer);
}

} // namespace Vesk::Serialization
