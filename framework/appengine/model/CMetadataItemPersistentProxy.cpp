/*
 * Presents metadata items as model objects and selects those that a save or a load may touch. Both
 * builders run AddProxies, which walks the names of the metadata factory, filters first by name
 * and then by what the proxy offers, and adds the survivors to the target dictionary. The faces a
 * proxy is asked for during that filtering stay in its cache and serve later requests. Each proxy
 * needs its factory until it is destroyed, because its destructor gives the faces back.
 */
#include "framework/appengine/model/CMetadataItemPersistentProxy.h"

#include <memory>
#include <string_view>

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/ObjectPersistence.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::AppEngine {

namespace {

// The runtime identifier of interface I, under which a face is both requested and given back.
template <class I>
const char* IdOf()
{
    return Runtime::TTypeInfo<I>::Id();
}

// Whether the item is a parameter of exactly 1.
bool IsItemOne(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    const char* id = IdOf<DataModel::IConstCaptureParam>();
    auto* param = static_cast<DataModel::IConstCaptureParam*>(metadata.CreateNamedObject(item, id, nullptr));
    const bool one = param != nullptr && param->GetValue() == 1.0;
    // The factory made the object for this identifier, so it goes back to the factory with the
    // same one.
    if (param != nullptr)
        metadata.DestroyNamedObject(param, id);
    return one;
}

bool IsLockItem(const char* item)
{
    const std::string_view name(item != nullptr ? item : "");
    return name == "locked" || name == "lock_context";
}

// Calls keep (proxy) for every item name accepted; adds the proxies kept. True when one was added.
template <class Accept, class Keep>
bool AddProxies(Runtime::IDynamicObjectsDictionary& objects, const Runtime::IClonableNamedObjectsFactory& metadata, Accept accept,
                Keep keep)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata.NewNamesIterator());
    if (!names)
        return false;
    bool added = false;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* item = names->GetValue();
        if (item == nullptr || !accept(item))
            continue;
        // A proxy is made only for an accepted name; when keep refuses it, its destructor returns
        // the faces made while testing.
        auto proxy = std::make_unique<CMetadataItemPersistentProxy>(metadata, item);
        if (!keep(*proxy))
            continue;
        if (objects.Add(item, proxy.release(), true))
            added = true;
    }
    return added;
}

} // namespace

CMetadataItemPersistentProxy::CMetadataItemPersistentProxy(const Runtime::INamedObjectsFactory& factory, const char* itemName)
    : m_factory(&factory), m_itemName(itemName != nullptr ? itemName : "")
{
}

CMetadataItemPersistentProxy::~CMetadataItemPersistentProxy()
{
    // A null entry records that the factory offered no such face, so there is nothing to give
    // back.
    for (const auto& [id, object] : m_cache) {
        if (object != nullptr)
            m_factory->DestroyNamedObject(object, id.c_str());
    }
}

void* CMetadataItemPersistentProxy::GetMember(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const auto found = m_cache.find(std::string_view(id));
    if (found != m_cache.end())
        return found->second;
    void* object = m_factory->CreateNamedObject(m_itemName.c_str(), id, nullptr);
    m_cache.emplace(id, object);
    return object;
}

const void* CMetadataItemPersistentProxy::GetMember(const char* id) const
{
    // The const version fills the cache too, so even a const lookup can create an object.
    return const_cast<CMetadataItemPersistentProxy*>(this)->GetMember(id);
}

bool CMetadataItemPersistentProxy::IsWritable() const
{
    // Metadata hands out no serializer faces of its own for most items: an item that offers a
    // writable value face can be saved and loaded as well.
    for (const char* id :
         {DataModel::Objects::kValueSerializableId, DataModel::Objects::kValueDeSerializeId, IdOf<DataModel::ICaptureParam>(),
          IdOf<DataModel::ICaptureString>(), IdOf<DataModel::ICaptureCurve>(), IdOf<DataModel::ICaptureSurface>(),
          IdOf<DataModel::ICaptureCustomProperty>(), IdOf<DataModel::IObjectsGroup>()}) {
        // The test stops at the first face found, which stays cached in the proxy.
        if (GetMember(id) != nullptr)
            return true;
    }
    return false;
}

bool CMetadataItemPersistentProxy::AddProxiesForSaving(Runtime::IDynamicObjectsDictionary& objects,
                                                       const Runtime::IClonableNamedObjectsFactory& metadata,
                                                       const DataModel::IDataModelPersistencyPolicy& policy,
                                                       const Containers::IConstNamedAttributes* context)
{
    return AddProxies(
        objects, metadata, [&](const char* item) { return policy.IsMetadataItemPersistent(context, &metadata, item); },
        [&](const CMetadataItemPersistentProxy& proxy) {
            if (!proxy.IsWritable())
                return false;
            const auto* info = static_cast<const DataModel::IConstObjectInfo*>(proxy.GetMember(DataModel::kConstObjectInfoId));
            bool skipWhenDefault = false;
            // An item without an information record is not saved, since the policy would have
            // nothing to judge.
            if (info == nullptr || !policy.IsPersistent(context, info, &skipWhenDefault))
                return false;
            // When the policy sets skipWhenDefault, an item at its default is left out, while one
            // with another value is saved.
            return !(skipWhenDefault && DataModel::Objects::IsObjectAtDefault(proxy));
        });
}

bool CMetadataItemPersistentProxy::AddProxiesForLoading(Runtime::IDynamicObjectsDictionary& objects,
                                                        const Runtime::IClonableNamedObjectsFactory& metadata,
                                                        const DataModel::IDataModelPersistencyPolicy& policy,
                                                        const Containers::IConstNamedAttributes* context)
{
    // Worked out once, before the walk. The lock is kept when the policy refuses to load "locked"
    // and the item's value is exactly 1; lock_context is then held back as well, even if the
    // policy would let it load.
    const bool keepLock = !policy.IsMetadataItemLoadable(context, &metadata, "locked") && IsItemOne(metadata, "locked");
    return AddProxies(
        objects, metadata,
        [&](const char* item) {
            return policy.IsMetadataItemLoadable(context, &metadata, item) && !(keepLock && IsLockItem(item));
        },
        [](const CMetadataItemPersistentProxy& proxy) { return proxy.IsWritable(); });
}

} // namespace Vesk::AppEngine
