/*
 * Keeps a custom property's description together with a default value that belongs to this record
 * alone. Construction stores a new empty value or a clone, and later changes store clones, so
 * GetDefault has a value to return. Copy assignment goes through CopyFrom, which takes the base's
 * values first and the default second, then notifies once. DescribesAlike compares two records
 * without changing either.
 */
#include "framework/datamodel/objects/CCustomPropertyInfo.h"

#include <cstring>
#include <typeinfo>

#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::DataModel::Objects {

CCustomPropertyInfo::CCustomPropertyInfo(const char* name, const char* description,
                                         const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, description, metadata), m_default(new CEmptyDynamicPropertyValue(), true)
{
}

// The virtual bases are named here because the most derived class constructs them; left out, they
// would be default-constructed.
CCustomPropertyInfo::CCustomPropertyInfo(const CCustomPropertyInfo& other)
    : IConstObjectInfo(other), IObjectInfo(other), IConstCustomPropertyInfo(other), CObjectInfo(other),
      m_default(other.GetDefault().Clone(), true)
{
}

CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo& other)
    : CObjectInfo(static_cast<const IConstObjectInfo&>(other)), m_default(other.GetDefault().Clone(), true)
{
}

CCustomPropertyInfo& CCustomPropertyInfo::operator=(const CCustomPropertyInfo& other)
{
    // Assigning a record to itself makes no clone and sends no notification.
    if (this != &other)
        CopyFrom(static_cast<const IConstCustomPropertyInfo&>(other));
    return *this;
}

CCustomPropertyInfo::~CCustomPropertyInfo() = default;

void CCustomPropertyInfo::CopyFrom(const IConstCustomPropertyInfo& other)
{
    CopyValues(other);
    m_default.Set(other.GetDefault().Clone(), true);
    NotifyInfoChanged();
}

void CCustomPropertyInfo::SetDefault(const IDynamicPropertyValue& value)
{
    // The clone is made before Set runs, so value may be this record's own current default.
    m_default.Set(value.Clone(), true);
    NotifyInfoChanged();
}

bool CCustomPropertyInfo::DescribesAlike(const CCustomPropertyInfo& other) const
{
    const IDynamicPropertyValue& value = GetDefault();
    const IDynamicPropertyValue& otherValue = other.GetDefault();
    // The type test comes before Equals, so values of different classes are unlike whatever Equals
    // would answer.
    return std::strcmp(GetName(), other.GetName()) == 0 && std::strcmp(GetDescription(), other.GetDescription()) == 0 &&
           typeid(value) == typeid(otherValue) && value.Equals(otherValue) && HaveAlikeMetadata(*this, other);
}

} // namespace Vesk::DataModel::Objects
