#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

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
// is a thread-safe capture object on a lock of the metadata, so items may be read and changed
// from any thread; CreateNamedObject hands out a fresh handle on an item for the interface asked
// (the caller deletes it). Records keep their own Clone of the metadata they are given.
// A copy costs little: the read-only items cannot change once the metadata is built, so copies
// share them (one set per kind of record, however many records and instances carry it), and the
// writable items ("locked", "lock_context", ...) are shared as they were copied until the first
// handle on one of them is asked for; the metadata then makes its own copies of them, so what
// is written through it reaches no other copy.
// Adding items and factories is not locked: it is done while the metadata is built, before it is
// shared or any handle is out; an adder given shared items takes a copy of them first. The item an
// adder returns is for finishing the item's value before the metadata is copied.
class CMTSharedMetadata : public virtual Runtime::IClonableNamedObjectsFactory {
public:
    CMTSharedMetadata();
    // The aggregate factory by factory; the items are shared with other (its writable items as
    // they are now, taken under its lock).
    CMTSharedMetadata(const CMTSharedMetadata& other);
    CMTSharedMetadata& operator=(const CMTSharedMetadata&) = delete;
    ~CMTSharedMetadata() override;

    // The aggregate first, then the items: a handle on the named item seen through interfaceId
    // (the writable or read-only kind interface), or a copy of its record for the object-info
    // identifier; null when the item is missing or does not offer that face.
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    // Any thread. A handle like CreateNamedObject's through a read-only face (the kind's const
    // interface or the record), for a read that ends before anything is next written through this
    // metadata: on writable items still shared it reads the shared ones rather than making this
    // metadata's own copies first. Any other face is made as CreateNamedObject makes it.
    void* CreateReadingObject(const char* name, const char* interfaceId) const;
    // Any thread. A read through the read-only face I (interfaceId, the kind's const interface or
    // the record) of the item CreateReadingObject would hand out, without a handle: read(const I&)
    // runs once on the item itself, under the lock its handles take, and must not call this
    // metadata. False (read not run) when no item offers that face.
    template <class I, class Read>
    bool ReadItem(const char* name, Read&& read, const char* interfaceId = Runtime::TTypeInfo<I>::Id()) const
    {
        if (m_aggregate) {
            if (void* object = m_aggregate->CreateNamedObject(name, interfaceId, nullptr)) {
                const std::unique_ptr<const I> handle(static_cast<const I*>(object));
                read(*handle);
                return true;
            }
        }
        using Reader = const std::remove_reference_t<Read>;
        auto call = [](const void* face, const void* reader) { (*static_cast<Reader*>(reader))(*static_cast<const I*>(face)); };
        return ReadItemFace(name, interfaceId, call, &read);
    }
    // Any thread. Whether name is one of the writable items (those a preset stores).
    bool IsWritableItem(const char* name) const;
    // Any thread. Whether name is one of the read-only items and nothing else answers for it (there
    // is no aggregate): such an item offers neither a writable face nor a value face.
    bool IsOnlyReadOnlyItem(const char* name) const;
    // Any thread. True when nothing can change it any more through its own calls: it has no
    // writable items (its read-only items are shared as they are) and every factory of its
    // aggregate is one that never changes. An aggregate holding such a metadata shares it.
    bool IsUnchanging() const;
    // Any thread. Whether other, like this metadata, is unchanging and holds the very items and
    // factories this one holds (copies of one metadata do): no reader can tell them apart.
    bool HoldsTheSameAs(const CMTSharedMetadata& other) const;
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

private:
    // A set of items and the lock and invoker they run under.
    struct SItems {
        System::CMutexThreadInvoker invoker;
        Runtime::CDynamicObjectsDictionary items;
    };

    template <class Item, class Info>
    Item* AddItem(const char* name, const Info& info, bool writable);
    // set, made or copied so that this metadata alone holds it.
    static SItems& OwnItems(std::shared_ptr<SItems>& set);
    bool HasItem(const char* name) const;
    // A handle on an item; with reading, a read-only face of a writable item still shared comes
    // from the shared one.
    void* CreateItemObject(const char* name, const char* interfaceId, void* context, bool reading) const;
    // The items a read-only face of the named item comes from (its own, or the shared ones it has
    // not copied yet); null when none holds it.
    SItems* ReadingItems(const char* name) const;
    // ReadItem's step on the items: runs read on the item's face under the items' lock.
    bool ReadItemFace(const char* name, const char* interfaceId, void (*read)(const void* face, const void* reader),
                      const void* reader) const;
    bool UsesOwnWritableItems() const { return m_ownWritableItems.load(std::memory_order_acquire); }
    // Any thread: copies the shared writable items into m_own, once (under their lock).
    void TakeOwnWritableItems() const;

    // This metadata's own writable items, copied from m_sharedWritable when the first handle on
    // one is asked for (null until then).
    mutable std::unique_ptr<SItems> m_own;
    mutable std::atomic<bool> m_ownWritableItems{false};
    // The writable items as built or copied, shared by copies and never handed out (null when
    // there are none); and the read-only items, shared and handed out.
    std::shared_ptr<SItems> m_sharedWritable;
    std::shared_ptr<SItems> m_readOnly;
    // Shared by copies while all its factories are ones that never change.
    std::shared_ptr<CNamedObjectsFactoryAggregate> m_aggregate;
    // One bit per item name's hash: most look-ups ask for an item the metadata does not have
    // ("display_name" of every parameter, say), and are answered without searching the items.
    std::uint64_t m_itemNameBits = 0;
};

// The factory as a CMTSharedMetadata, or null when it is none. Metadata of exactly that class
// (all of it, in practice) is told by its type alone, without the search through the class
// hierarchy that a cast from the virtual base costs at every look-up of an item.
inline const CMTSharedMetadata* AsSharedMetadata(const Runtime::IClonableNamedObjectsFactory& factory)
{
    if (typeid(factory) == typeid(CMTSharedMetadata))
        return static_cast<const CMTSharedMetadata*>(dynamic_cast<const void*>(&factory));
    return dynamic_cast<const CMTSharedMetadata*>(&factory);
}

// CreateReadingObject of a CMTSharedMetadata, CreateNamedObject of any other factory.
void* CreateReadingObject(const Runtime::IClonableNamedObjectsFactory& metadata, const char* name, const char* interfaceId);

// ReadItem of a CMTSharedMetadata; on any other factory, read runs on a handle CreateNamedObject
// hands out for the call.
template <class I, class Read>
bool ReadItem(const Runtime::IClonableNamedObjectsFactory& metadata, const char* name, Read&& read,
              const char* interfaceId = Runtime::TTypeInfo<I>::Id())
{
    if (const CMTSharedMetadata* shared = AsSharedMetadata(metadata))
        return shared->ReadItem<I>(name, read, interfaceId);
    const std::unique_ptr<const I> handle(static_cast<const I*>(metadata.CreateNamedObject(name, interfaceId, nullptr)));
    if (!handle)
        return false;
    read(*handle);
    return true;
}

} // namespace Vesk::DataModel::Objects
