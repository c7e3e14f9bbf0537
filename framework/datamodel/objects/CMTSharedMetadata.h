#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/core/system/CMutexThreadInvoker.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CNamedObjectsFactoryAggregate.h"

namespace Vesk::DataModel::Objects {

class CMTCaptureParam;
class CMTCaptureString;
class CMTCaptureCurve;
class CMTCaptureSurface;
class CMTCaptureCustomProperty;
class CCurveInfo;
class CSurfaceInfo;

// The metadata of information records: small named model objects ("persistent", "locked",
// "read_only", ...) that tell the rest of the system how to treat the described object. Each item
// is a thread-safe capture object on the metadata's one lock, so items may be read and changed
// from any thread; CreateNamedObject hands out a fresh handle on an item for the interface asked
// (the caller deletes it). Records keep their own deep Clone of the metadata they are given.
// Adding items and factories is not locked: it is done while the metadata is built, before it is
// shared.
class CMTSharedMetadata : public virtual Runtime::IClonableNamedObjectsFactory {
public:
    CMTSharedMetadata();
    // A deep copy: the aggregate factory by factory, every item re-created with the source
    // item's record and current value; the source's lock is held throughout.
    CMTSharedMetadata(const CMTSharedMetadata& other);
    CMTSharedMetadata& operator=(const CMTSharedMetadata&) = delete;
    ~CMTSharedMetadata() override;

    // The aggregate first, then the items: a handle on the named item seen through interfaceId
    // (the writable or read-only kind interface), or a copy of its record for the object-info
    // identifier; null when the item is missing or does not offer that face.
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override;
    Runtime::IClonableNamedObjectsFactory* Clone() const override;

    // Keeps a clone of factory in the aggregate (made on first use).
    void AddObjectsFactory(const Runtime::IClonableNamedObjectsFactory& factory);

    // Item adders: a new item named name with a copy of info, its value set to the record's
    // default. An existing name keeps its first item, and the adder then returns null.
    CMTCaptureParam* AddParam(const char* name, const IConstParamInfo& info);
    CMTCaptureString* AddString(const char* name, const IConstStringInfo& info);
    CMTCaptureCurve* AddCurve(const char* name, const IConstCurveInfo& info);
    CMTCaptureSurface* AddSurface(const char* name, const IConstSurfaceInfo& info);
    CMTCaptureCustomProperty* AddCustomProperty(const char* name, const IConstCustomPropertyInfo& info);
    CMTCaptureParam* AddWritableParam(const char* name, const IConstParamInfo& info);
    CMTCaptureString* AddWritableString(const char* name, const IConstStringInfo& info);
    CMTCaptureCurve* AddWritableCurve(const char* name, const IConstCurveInfo& info);
    CMTCaptureSurface* AddWritableSurface(const char* name, const IConstSurfaceInfo& info);
    CMTCaptureCustomProperty* AddWritableCustomProperty(const char* name, const IConstCustomPropertyInfo& info);

    // The standard items.
    CMTCaptureParam* AddLockedMetadata();
    CMTCaptureParam* AddLockedMetadata(double defaultValue);
    CMTCaptureString* AddLockContextMetadata(const char* defaultText);
    CMTCaptureParam* AddPersistentMetadata(double defaultValue);
    CMTCaptureParam* AddPersistentWhenDefaultMetadata(double defaultValue);
    CMTCaptureString* AddPersistenceContextMetadata(const char* defaultText);
    CMTCaptureParam* AddReadOnlyMetadata();
    CMTCaptureParam* AddIsReferenceMetadata();
    CMTCaptureParam* AddMaxSlopeMetadata(double maximum);
    // "persistent" (default 0), "read_only", "is_reference" and "self_plugin".
    void AddSelfPluginMetadata();

    // The lock every item and every handle's item operation runs under.
    Core::ILock* GetLock() const { return m_invoker.GetLock(); }

private:
    template <class Item, class Info>
    Item* AddItem(const char* name, const Info& info, bool writable);

    mutable System::CMutexThreadInvoker m_invoker;
    mutable Runtime::CDynamicObjectsDictionary m_items;
    std::unique_ptr<CNamedObjectsFactoryAggregate> m_aggregate;
    // One bit per item name's hash: most look-ups ask for an item the metadata does not have
    // ("display_name" of every parameter, say), and are answered without searching the items.
    std::uint64_t m_itemNameBits = 0;
};

} // namespace Vesk::DataModel::Objects
