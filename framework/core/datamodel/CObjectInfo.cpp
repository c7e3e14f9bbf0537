#include "framework/core/datamodel/CObjectInfo.h"

#include "framework/core/core/CCharString.h"

namespace Vesk::DataModel {

namespace {

const Runtime::IClonableNamedObjectsFactory* CloneOf(const Runtime::IClonableNamedObjectsFactory* factory)
{
    return factory != nullptr ? factory->Clone() : nullptr;
}

} // namespace

CObjectInfo::CObjectInfo(const char* name, const char* description, const Runtime::IClonableNamedObjectsFactory* factory)
    : m_name(name), m_description(description), m_factory(CloneOf(factory), true)
{
}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), m_name(other.m_name), m_description(other.m_description),
      m_factory(CloneOf(other.m_factory.GetConst()), true)
{
}

CObjectInfo::CObjectInfo(const IConstObjectInfo& other)
    : m_name(other.GetName()), m_description(other.GetDescription()), m_factory(CloneOf(other.GetFactory()), true)
{
}

CObjectInfo::~CObjectInfo() = default;

const char* CObjectInfo::GetName() const
{
    return Core::TextOrEmpty(m_name.Get());
}

const char* CObjectInfo::GetDescription() const
{
    return Core::TextOrEmpty(m_description.Get());
}

const Runtime::IClonableNamedObjectsFactory* CObjectInfo::GetFactory() const
{
    return m_factory.GetConst();
}

Core::IEventProvider& CObjectInfo::GetEventProvider() const
{
    return m_eventProvider.Get();
}

void CObjectInfo::SetName(const char* name)
{
    m_name.Assign(name);
    NotifyInfoChanged();
}

void CObjectInfo::SetDescription(const char* description)
{
    m_description.Assign(description);
    NotifyInfoChanged();
}

void CObjectInfo::SetFactory(const Runtime::IClonableNamedObjectsFactory* factory)
{
    SetFactoryValue(factory);
    NotifyInfoChanged();
}

void CObjectInfo::SetFactoryValue(const Runtime::IClonableNamedObjectsFactory* factory)
{
    // Clone first: factory may be the one held now.
    m_factory.Set(CloneOf(factory), true);
}

void CObjectInfo::AttachFactory(const Runtime::IClonableNamedObjectsFactory* factory, bool owned)
{
    m_factory.Set(factory, owned);
    NotifyInfoChanged();
}

void CObjectInfo::CopyNamesValues(const IConstObjectInfo& other)
{
    m_name.Assign(other.GetName());
    m_description.Assign(other.GetDescription());
}

void CObjectInfo::CopyValues(const IConstObjectInfo& other)
{
    CopyNamesValues(other);
    SetFactoryValue(other.GetFactory());
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
    CopyValues(other);
    NotifyInfoChanged();
}

void CObjectInfo::CopyNames(const IConstObjectInfo& other)
{
    CopyNamesValues(other);
    NotifyInfoChanged();
}

IObjectInfo& CObjectInfo::operator=(const IConstObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

bool CObjectInfo::Equals(const IConstObjectInfo& other) const
{
    // Stored texts against the other's answers: an info with a null text equals no info.
    return Core::TextEquals(m_name.Get(), other.GetName()) && Core::TextEquals(m_description.Get(), other.GetDescription());
}

} // namespace Vesk::DataModel
