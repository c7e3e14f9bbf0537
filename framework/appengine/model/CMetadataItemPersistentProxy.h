#pragma once
// One metadata item of an information record seen as an ordinary model object, so that a model
// state captures and applies metadata items as it does objects: every face asked for is made by
// the record's metadata factory once, kept, and handed back to the factory when the proxy goes.
// The two builders fill a temporary dictionary with the proxies of the items a save or a load
// may touch. Used on the thread that owns the model's objects.
#include <map>
#include <string>

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/runtime/IDynamicObjectsDictionary.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"

namespace Vesk::AppEngine {

class CMetadataItemPersistentProxy : public Runtime::IDynamicObject {
public:
    // The factory is not owned and must outlive the proxy.
    CMetadataItemPersistentProxy(const Runtime::INamedObjectsFactory& factory, const char* itemName);
    ~CMetadataItemPersistentProxy() override;
    CMetadataItemPersistentProxy(const CMetadataItemPersistentProxy&) = delete;
    CMetadataItemPersistentProxy& operator=(const CMetadataItemPersistentProxy&) = delete;

    // The factory's object for the item and that identifier, made on the first request (a null
    // answer is kept too).
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;

    // Adds to objects, owned, a proxy of every item the policy lets a save store in the context:
    // a writable item that the policy saves and that is not left out at its default. True when
    // at least one proxy was added.
    static bool AddProxiesForSaving(Runtime::IDynamicObjectsDictionary& objects,
                                    const Runtime::IClonableNamedObjectsFactory& metadata,
                                    const DataModel::IDataModelPersistencyPolicy& policy,
                                    const Containers::IConstNamedAttributes* context);
    // The same for a load: every writable item the policy lets a load change. While the owner is
    // locked in the context, neither "locked" nor "lock_context" is offered, so that loaded data
    // cannot lift a lock the user set.
    static bool AddProxiesForLoading(Runtime::IDynamicObjectsDictionary& objects,
                                     const Runtime::IClonableNamedObjectsFactory& metadata,
                                     const DataModel::IDataModelPersistencyPolicy& policy,
                                     const Containers::IConstNamedAttributes* context);

private:
    // Whether the item can take a value: it offers a value deserializer or a writable value face.
    bool IsWritable() const;

    const Runtime::INamedObjectsFactory* m_factory;
    std::string m_itemName;
    mutable std::map<std::string, void*, std::less<>> m_cache;
};

} // namespace Vesk::AppEngine
