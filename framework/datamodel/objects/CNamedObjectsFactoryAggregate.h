#pragma once

#include <memory>
#include <vector>

#include "framework/core/runtime/IClonableNamedObjectsFactory.h"

namespace Vesk::DataModel::Objects {

// Further factories answering through one metadata, asked in the order they were added. Owns them;
// a copy clones each, except those that never change (IUnchangingNamedObjectsFactory, or a
// metadata with no writable items built only from such factories), which the copy shares.
class CNamedObjectsFactoryAggregate : public virtual Runtime::IClonableNamedObjectsFactory {
public:
    CNamedObjectsFactoryAggregate() = default;
    CNamedObjectsFactoryAggregate(const CNamedObjectsFactoryAggregate& other);
    CNamedObjectsFactoryAggregate& operator=(const CNamedObjectsFactoryAggregate&) = delete;
    ~CNamedObjectsFactoryAggregate() override;

    // The first object a factory makes; null for a null name or interface.
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    // The names of every factory in turn (those without names skipped), or null when none has any.
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override;
    Runtime::IClonableNamedObjectsFactory* Clone() const override;

    // Takes factory over.
    void Add(Runtime::IClonableNamedObjectsFactory* factory);
    int GetCount() const { return static_cast<int>(m_factories.size()); }
    // True when every factory is one that never changes (a copy would share them all).
    bool IsUnchanging() const;

private:
    static bool IsShareable(const Runtime::IClonableNamedObjectsFactory& factory);

    struct SEntry {
        std::shared_ptr<Runtime::IClonableNamedObjectsFactory> factory;
        bool shareable;
    };
    std::vector<SEntry> m_factories;
};

} // namespace Vesk::DataModel::Objects
