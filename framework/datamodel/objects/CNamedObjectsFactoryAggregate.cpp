#include "framework/datamodel/objects/CNamedObjectsFactoryAggregate.h"

#include "framework/core/containers/TConstValueIteratorMux.h"
#include "framework/core/runtime/IUnchangingNamedObjectsFactory.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::DataModel::Objects {

CNamedObjectsFactoryAggregate::CNamedObjectsFactoryAggregate(const CNamedObjectsFactoryAggregate& other)
    : Runtime::INamedObjectsFactory(other), Runtime::IClonableNamedObjectsFactory(other)
{
    m_factories.reserve(other.m_factories.size());
    for (const SEntry& entry : other.m_factories) {
        if (entry.shareable)
            m_factories.push_back(entry);
        else if (Runtime::IClonableNamedObjectsFactory* clone = entry.factory->Clone())
            m_factories.push_back({std::shared_ptr<Runtime::IClonableNamedObjectsFactory>(clone), false});
    }
}

CNamedObjectsFactoryAggregate::~CNamedObjectsFactoryAggregate() = default;

void* CNamedObjectsFactoryAggregate::CreateNamedObject(const char* name, const char* interfaceId, void* context) const
{
    if (name == nullptr || interfaceId == nullptr)
        return nullptr;
    for (const SEntry& entry : m_factories)
        if (void* object = entry.factory->CreateNamedObject(name, interfaceId, context))
            return object;
    return nullptr;
}

bool CNamedObjectsFactoryAggregate::DestroyNamedObject(void* object, const char* interfaceId) const
{
    if (interfaceId == nullptr)
        return false;
    for (const SEntry& entry : m_factories)
        if (entry.factory->DestroyNamedObject(object, interfaceId))
            return true;
    return false;
}

Containers::IConstValueIterator<const char*>* CNamedObjectsFactoryAggregate::NewNamesIterator() const
{
    Containers::IConstValueIterator<const char*>* chain = nullptr;
    for (auto it = m_factories.rbegin(); it != m_factories.rend(); ++it) {
        Containers::IConstValueIterator<const char*>* names = it->factory->NewNamesIterator();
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

bool CNamedObjectsFactoryAggregate::IsUnchanging() const
{
    for (const SEntry& entry : m_factories)
        if (!entry.shareable)
            return false;
    return true;
}

void CNamedObjectsFactoryAggregate::Add(Runtime::IClonableNamedObjectsFactory* factory)
{
    if (factory == nullptr)
        return;
    m_factories.push_back({std::shared_ptr<Runtime::IClonableNamedObjectsFactory>(factory), IsShareable(*factory)});
}

bool CNamedObjectsFactoryAggregate::IsShareable(const Runtime::IClonableNamedObjectsFactory& factory)
{
    if (dynamic_cast<const Runtime::IUnchangingNamedObjectsFactory*>(&factory) != nullptr)
        return true;
    // A metadata handed over (the owner's file loaders in a plug-in slot's metadata, say) is this
    // aggregate's alone: once built from unchanging parts, nothing changes it.
    const auto* metadata = dynamic_cast<const CMTSharedMetadata*>(&factory);
    return metadata != nullptr && metadata->IsUnchanging();
}

} // namespace Vesk::DataModel::Objects
