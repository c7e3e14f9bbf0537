#include "framework/datamodel/objects/CStringInfo.h"

#include <cstring>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::DataModel::Objects {

CStringInfo::CStringInfo(const char* name, const char* description, const char* defaultText,
                         const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, description, metadata), m_default(defaultText)
{
}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(other), IObjectInfo(other), IConstStringInfo(other), IStringInfo(other), CObjectInfo(other),
      m_default(other.m_default)
{
}

CStringInfo::CStringInfo(const IConstStringInfo& other)
    : CObjectInfo(static_cast<const IConstObjectInfo&>(other)), m_default(other.GetDefault())
{
}

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
    if (this != &other)
        CopyFrom(static_cast<const IConstStringInfo&>(other));
    return *this;
}

CStringInfo& CStringInfo::operator=(const IConstStringInfo& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CStringInfo::~CStringInfo() = default;

const char* CStringInfo::GetDefault() const
{
    return Core::TextOrEmpty(m_default.Get());
}

void CStringInfo::SetDefault(const char* text)
{
    m_default.Assign(text);
    NotifyInfoChanged();
}

bool CStringInfo::DescribesAlike(const CStringInfo& other) const
{
    return std::strcmp(GetName(), other.GetName()) == 0 && std::strcmp(GetDescription(), other.GetDescription()) == 0 &&
           std::strcmp(GetDefault(), other.GetDefault()) == 0 && HaveAlikeMetadata(*this, other);
}

void CStringInfo::CopyFrom(const IConstStringInfo& other)
{
    CopyValues(other);
    m_default.Assign(other.GetDefault());
    NotifyInfoChanged();
}

} // namespace Vesk::DataModel::Objects
