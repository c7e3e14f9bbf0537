#include "framework/datamodel/objects/CNamedObjectsFactoryAggregate.h"

#include "framework/core/containers/TConstValueIteratorMux.h"

namespace Vesk::DataModel::Objects {

CNamedObjectsFactoryAggregate::CNamedObjectsFactoryAggregate(const CNamedObjectsFactoryAggregate& other)
    : Runtime::INamedObjectsFactory(other), Runtime::IClonableNamedObjectsFactory(other)
{
    for (const auto& factory : other.m_factories)
        if (factory)
            m_factories.emplace_back(factory->Clone());
}

CNamedObjectsFactoryAggregate::~CNamedObjectsFactoryAggregate() = default;

void* CNamedObjectsFactoryAggregate::CreateNamedObject(const char* name, const char* interfaceId, void* context) const
{
    if (name == nullptr || interfaceId == nullptr)
        return nullptr;
    for (const auto& factory : m_factories)
        if (void* object = factory->CreateNamedObject(name, interfaceId, context))
            return object;
    return nullptr;
}

bool CNamedObjectsFactoryAggregate::DestroyNamedObject(void* object, const char* interfaceId) const
{
    if (interfaceId == nullptr)
        return false;
    for (const auto& factory : m_factories)
        if (factory->DestroyNamedObject(object, interfaceId))
            return true;
    return false;
}

Containers::IConstValueIterator<const char*>* CNamedObjectsFactoryAggregate::NewNamesIterator() const
{
    Containers::IConstValueIterator<const char*>* chain = nullptr;
    for (auto it = m_factories.rbegin(); it != m_factories.rend(); ++it) {
        Containers::IConstValueIterator<const char*>* names = (*it)->NewNamesIterator();
        if (names == nullptr)
            continue;
        chain = chain == nullptr ? names : new Containers::TConstValueIteratorMux<const char*>(names, chain);
    }
    return chain;
}

Runtime::IClonableNamedObjectsFactory* CNamedObjectsFactoryAggregate::Clone() const
{
    return new CNamedObjectsFactoryAggregate(*this);
}

void CNamedObjectsFactoryAggregate::Add(Runtime::IClonableNamedObjectsFactory* factory)
{
    if (factory != nullptr)
        m_factories.emplace_back(factory);
}

} // namespace Vesk::DataModel::Objects
