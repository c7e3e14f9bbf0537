#include "framework/datamodel/objects/CCustomPropertyInfo.h"

#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"

namespace Vesk::DataModel::Objects {

CCustomPropertyInfo::CCustomPropertyInfo(const char* name, const char* description,
                                         const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, description, metadata), m_default(new CEmptyDynamicPropertyValue(), true)
{
}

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
    m_default.Set(value.Clone(), true);
    NotifyInfoChanged();
}

} // namespace Vesk::DataModel::Objects
