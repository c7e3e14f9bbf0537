/*
 * Stores named items in up to two dictionaries, one read-only and one writable, and answers
 * look-ups from the aggregate, then the read-only items, then the writable ones. Copies of a
 * metadata share both sets through shared pointers. The first lasting handle on a writable item
 * makes TakeOwnWritableItems copy the whole writable set, under the shared set's lock, and an
 * atomic flag then sends later calls to that copy. Reads that end at once go through
 * CreateReadingObject or ReadItemFace and leave the sharing as it is. Adders copy a shared set
 * before they change it.
 */
#include "framework/datamodel/objects/CMTSharedMetadata.h"

#include <cstring>
#include <type_traits>

#include "framework/core/containers/TConstValueIteratorMux.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTCaptureCurve.h"
#include "framework/datamodel/objects/CMTCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTCaptureSurface.h"
#include "framework/datamodel/objects/CNamedObjectsMTProxyFactory.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel::Objects {

namespace {

// The writable face of every item, filed under an identifier of its own so that handles can be
// made for read-only items too (their public faces stay read-only).
constexpr const char* kItemId = "CMTSharedMetadata.Item";

// Maps an item class to its writable and read-only interfaces. The general template has no body,
// so an item class without a specialization does not compile.
template <class Item>
struct TItemKind;

template <>
struct TItemKind<CMTCaptureParam> {
    using Writable = ICaptureParam;
    using Const = IConstCaptureParam;
};
template <>
struct TItemKind<CMTCaptureString> {
    using Writable = ICaptureString;
    using Const = IConstCaptureString;
};
template <>
struct TItemKind<CMTCaptureCurve> {
    using Writable = ICaptureCurve;
    using Const = IConstCaptureCurve;
};
template <>
struct TItemKind<CMTCaptureSurface> {
    using Writable = ICaptureSurface;
    using Const = IConstCaptureSurface;
};
template <>
struct TItemKind<CMTCaptureCustomProperty> {
    using Writable = ICaptureCustomProperty;
    using Const = IConstCaptureCustomProperty;
};

template <class I>
const char* IdOf()
{
    return Runtime::TTypeInfo<I>::Id();
}

bool IsId(const char* asked, const char* id)
{
    // Equal pointers settle the common case without reading the text; the comparison is still
    // needed because equal identifiers may lie at different addresses. Neither argument may be
    // null, so callers test for that first.
    return asked == id || std::strcmp(asked, id) == 0;
}

// The bit of m_itemNameBits that stands for name.
std::uint64_t NameBit(const char* name)
{
    // Different names may share a bit, so a set bit means only that the name may be present, while
    // a clear bit proves it absent. For "a" the low six bits of the hash are 44, so the result is
    // bit 44.
    std::uint32_t hash = 2166136261u;
    // The cast to unsigned char gives bytes above 127 the same hash whether char is signed or not.
    // The multiplication wraps at 32 bits, which unsigned arithmetic allows.
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return std::uint64_t(1) << (hash & 63u);
}

// An item as the dictionary keeps it: the item (owned) and its faces, each answered from the
// item itself. Every record of the system clones its metadata, so an item costs one allocation
// here rather than a holder and an identifier copy per face.
template <class Item>
class TItemObject final : public Runtime::IDynamicObject {
public:
    using Kind = TItemKind<Item>;

    TItemObject(Item* item, bool writable) : m_item(item), m_writable(writable) {}
    ~TItemObject() override { delete m_item; }
    // Two holders of one item would both delete it, so copying is ruled out.
    TItemObject(const TItemObject&) = delete;
    TItemObject& operator=(const TItemObject&) = delete;

    void* GetMember(const char* id) override { return Face(id); }
    const void* GetMember(const char* id) const override { return Face(id); }

private:
    // The faces: the read-only kind interface, the writable one under the metadata's own
    // identifier (and under the public one for a writable item), the record, the value-changed
    // events and the capture.
    void* Face(const char* id) const
    {
        if (id == nullptr)
            return nullptr;
        // The cast to the exact interface has to come before the conversion to void*. With several
        // base classes the interface's address may differ from the item's, and callers cast the
        // pointer straight back to that interface.
        if (IsId(id, IdOf<typename Kind::Const>()))
            return static_cast<typename Kind::Const*>(m_item);
        // The private identifier reaches the writable face even when m_writable is false; the
        // public one is refused then, and this is what makes an item read-only to callers.
        if (IsId(id, kItemId) || (m_writable && IsId(id, IdOf<typename Kind::Writable>())))
            return static_cast<typename Kind::Writable*>(m_item);
        // The const is dropped only to fit the return type; whoever receives this face has to
        // treat the record as const.
        if (IsId(id, kConstObjectInfoId))
            return const_cast<IConstObjectInfo*>(&m_item->GetObjectInfo());
        if (IsId(id, kValueChangedEventProviderId))
            return static_cast<Core::IValueChangedEventProvider*>(m_item);
        if (IsId(id, kConstCaptureId))
            return static_cast<Core::IConstCapture*>(m_item);
        return nullptr;
    }

    Item* m_item;
    bool m_writable;
};

CParamInfo BooleanRecord(const char* name, const char* comment, const char* texts, double defaultValue)
{
    return CParamInfo(kParamBoolean, name, nullptr, comment, new CEnumToText(texts, 0, false), 0.0, 1.0, defaultValue);
}

// A new item under name in items, on lock, with a copy of info and the record's default value;
// null when items already hold the name (the dictionary then keeps its first item).
template <class Item, class Info>
Item* MakeItem(Runtime::CDynamicObjectsDictionary& items, Core::ILock* lock, const char* name, const Info& info, bool writable)
{
    auto* item = new Item(lock);
    // The record goes in before the value, since the default is read from the item's own record
    // and a parameter clamps its sets to that record's range.
    item->GetInfoRecord().CopyFrom(info);
    item->SetValueQuietly(TCaptureObjectKind<Info>::Default(item->GetInfo()));
    if (!items.Add(name, new TItemObject<Item>(item, writable), true))
        return nullptr; // the dictionary kept the first item and destroyed this one
    return item;
}

// Re-creates the source item under name in items, as writable as it was, with its record and
// then its value; false when the source is not an item of this kind.
template <class Item>
bool CopyItem(Runtime::CDynamicObjectsDictionary& items, Core::ILock* lock, const char* name,
              const Runtime::IDynamicObject& source)
{
    using Kind = TItemKind<Item>;
    const typename Kind::Const* item = nullptr;
    bool writable = false;
    // The writable face has to be tried first: a writable item answers to the read-only interface
    // too, so the opposite order would turn each writable item into a read-only copy.
    if (const void* face = source.GetMember(IdOf<typename Kind::Writable>())) {
        // A void* may only be cast back to the type it was made from, so the step to the read-only
        // interface is left to the implicit conversion.
        item = static_cast<const typename Kind::Writable*>(face);
        writable = true;
    } else if (const void* readOnly = source.GetMember(IdOf<typename Kind::Const>())) {
        item = static_cast<const typename Kind::Const*>(readOnly);
    } else {
        return false;
    }
    using Info = std::remove_cvref_t<decltype(item->GetInfo())>;
    // A name already held in items gives no copy, yet the result is still true, because it tells
    // that the kind matched and not that an item was added.
    if (Item* copy = MakeItem<Item, Info>(items, lock, name, item->GetInfo(), writable))
        copy->SetValue(item->GetValue());
    return true;
}

// Every item of source re-created in target, on lock.
void CopyItems(const Runtime::CDynamicObjectsDictionary& source, Runtime::CDynamicObjectsDictionary& target, Core::ILock* lock)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(source.NewNamesIterator());
    if (!names)
        return;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        const Runtime::IDynamicObject* item = source.Find(name);
        if (item == nullptr)
            continue;
        // The chain stops at the first kind that recognises the item. An item of none of the five
        // kinds is left out of target.
        CopyItem<CMTCaptureParam>(target, lock, name, *item) || CopyItem<CMTCaptureString>(target, lock, name, *item) ||
            CopyItem<CMTCaptureCurve>(target, lock, name, *item) || CopyItem<CMTCaptureSurface>(target, lock, name, *item) ||
            CopyItem<CMTCaptureCustomProperty>(target, lock, name, *item);
    }
}

// The faces a reading handle may have on a shared writable item: none of them writes.
bool IsReadingFace(const char* id)
{
    if (id == nullptr)
        return false;
    // The value-changed and capture identifiers are not listed, so asking for them makes the
    // metadata take its own items. A listener placed on the shared item would miss what is later
    // written to those copies.
    for (const char* face : {IdOf<IConstCaptureParam>(), IdOf<IConstCaptureString>(), IdOf<IConstCaptureCurve>(),
                             IdOf<IConstCaptureSurface>(), IdOf<IConstCaptureCustomProperty>(), kConstObjectInfoId})
        if (IsId(id, face))
            return true;
    return false;
}

// Holds a lock for its scope.
class CHold {
public:
    // The lock is used without a test, so it must not be null and must outlive the hold.
    explicit CHold(Core::ILock* lock) : m_lock(lock) { m_lock->Lock(); }
    ~CHold() { m_lock->Unlock(); }
    // A copied hold would unlock a second time.
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    Core::ILock* m_lock;
};

// Two name iterators as one; either may be null.
Containers::IConstValueIterator<const char*>* Joined(Containers::IConstValueIterator<const char*>* first,
                                                     Containers::IConstValueIterator<const char*>* second)
{
    // With one side null the other is returned as it is, and with both null the result is null, so
    // callers must be ready for no iterator at all.
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    return new Containers::TConstValueIteratorMux<const char*>(first, second);
}

} // namespace

CMTSharedMetadata::CMTSharedMetadata() = default;

CMTSharedMetadata::CMTSharedMetadata(const CMTSharedMetadata& other)
    : Runtime::INamedObjectsFactory(other), Runtime::IClonableNamedObjectsFactory(other), m_readOnly(other.m_readOnly),
      m_itemNameBits(other.m_itemNameBits)
{
    // An aggregate that can still change is copied factory by factory, so that later changes to
    // one metadata stay out of the other.
    if (other.m_aggregate)
        m_aggregate = other.m_aggregate->IsUnchanging() ? other.m_aggregate
                                                        : std::make_shared<CNamedObjectsFactoryAggregate>(*other.m_aggregate);
    if (!other.m_sharedWritable)
        return;
    // Other takes its own items under this lock, so whether it has is settled while it is held.
    CHold settled(other.m_sharedWritable->invoker.GetLock());
    // TakeOwnWritableItems sets its flag under this same lock, so a false answer here cannot turn
    // true before the shared set is taken.
    if (!other.UsesOwnWritableItems()) {
        m_sharedWritable = other.m_sharedWritable;
        return;
    }
    // Its own items may change from now on: this copy and its copies share a copy of them.
    CHold hold(other.m_own->invoker.GetLock());
    // The new set holds the values of this moment. If "locked" was set to 0 in other, the copy
    // starts at 0, and later writes to other do not reach it. The copy's own flag stays false, so
    // its first lasting handle on a writable item copies once more.
    m_sharedWritable = std::make_shared<SItems>();
    CopyItems(other.m_own->items, m_sharedWritable->items, m_sharedWritable->invoker.GetLock());
}

CMTSharedMetadata::~CMTSharedMetadata() = default;

void* CMTSharedMetadata::CreateNamedObject(const char* name, const char* interfaceId, void* context) const
{
    if (m_aggregate) {
        if (void* object = m_aggregate->CreateNamedObject(name, interfaceId, context))
            return object;
    }
    // With reading false, even a read-only face of a shared writable item makes the metadata take
    // its own items. The handle may be kept, and has to show what is written through this metadata
    // later.
    return CreateItemObject(name, interfaceId, context, false);
}

void* CMTSharedMetadata::CreateReadingObject(const char* name, const char* interfaceId) const
{
    if (m_aggregate) {
        if (void* object = m_aggregate->CreateNamedObject(name, interfaceId, nullptr))
            return object;
    }
    // The faces outside IsReadingFace get reading as false and so take the same path as
    // CreateNamedObject.
    return CreateItemObject(name, interfaceId, nullptr, IsReadingFace(interfaceId));
}

void* CMTSharedMetadata::CreateItemObject(const char* name, const char* interfaceId, void* context, bool reading) const
{
    // The name bits turn away most absent names before any dictionary is searched. A name that
    // shares its bit with an item passes here and fails in the searches below.
    if (name == nullptr || interfaceId == nullptr || (m_itemNameBits & NameBit(name)) == 0)
        return nullptr;
    // Items are multi-thread objects behind their lock: callers get proxies that run their item
    // operations through the items' invoker, so they may live on any thread.
    if (m_readOnly && m_readOnly->items.Find(name) != nullptr)
        return CNamedObjectsMTProxyFactory(m_readOnly->items, m_readOnly->invoker).CreateNamedObject(name, interfaceId, context);
    if (!UsesOwnWritableItems()) {
        if (!m_sharedWritable || m_sharedWritable->items.Find(name) == nullptr)
            return nullptr;
        // A handle is first made on the shared item, which shows whether the item offers the face
        // at all. For "locked" through IConstCaptureParam, a reading call returns this handle; any
        // other call drops it and gets one on the metadata's own copy.
        const CNamedObjectsMTProxyFactory shared(m_sharedWritable->items, m_sharedWritable->invoker);
        void* object = shared.CreateNamedObject(name, interfaceId, context);
        if (object == nullptr || reading)
            return object; // a face the item lacks takes nothing
        // The trial handle refers to the shared item, so it has to go before the handle on the own
        // copy is made; returning it would let writes reach the other copies.
        shared.DestroyNamedObject(object, interfaceId);
        TakeOwnWritableItems();
    }
    return m_own ? CNamedObjectsMTProxyFactory(m_own->items, m_own->invoker).CreateNamedObject(name, interfaceId, context)
                 : nullptr;
}

CMTSharedMetadata::SItems* CMTSharedMetadata::ReadingItems(const char* name) const
{
    if (m_readOnly && m_readOnly->items.Find(name) != nullptr)
        return m_readOnly.get();
    // The shared set is kept after the own one is made, so a pointer chosen here stays valid even
    // if another thread switches to its own items meanwhile.
    SItems* writable = UsesOwnWritableItems() ? m_own.get() : m_sharedWritable.get();
    return writable != nullptr && writable->items.Find(name) != nullptr ? writable : nullptr;
}

bool CMTSharedMetadata::ReadItemFace(const char* name, const char* interfaceId,
                                     void (*read)(const void* face, const void* reader), const void* reader) const
{
    // The face is checked as well as the name, so read cannot be given a writable face of an item
    // that other copies share.
    if (name == nullptr || interfaceId == nullptr || (m_itemNameBits & NameBit(name)) == 0 || !IsReadingFace(interfaceId))
        return false;
    SItems* set = ReadingItems(name);
    if (set == nullptr)
        return false;
    // The hold lasts until the function returns, so the face is good only during the call to read
    // and must not be kept by it.
    CHold hold(set->invoker.GetLock());
    const Runtime::IDynamicObject* object = set->items.Find(name);
    const void* face = object != nullptr ? object->GetMember(interfaceId) : nullptr;
    if (face == nullptr)
        return false;
    read(face, reader);
    return true;
}

bool CMTSharedMetadata::DestroyNamedObject(void* object, const char* interfaceId) const
{
    // The aggregate is asked first, as it is when objects are made; an object it does not
    // recognise is then tried as an item proxy.
    if (m_aggregate && m_aggregate->DestroyNamedObject(object, interfaceId))
        return true;
    // A proxy is destroyed alike whichever items it was made on.
    SItems* any = m_own ? m_own.get() : (m_readOnly ? m_readOnly.get() : m_sharedWritable.get());
    return any != nullptr && CNamedObjectsMTProxyFactory(any->items, any->invoker).DestroyNamedObject(object, interfaceId);
}

Containers::IConstValueIterator<const char*>* CMTSharedMetadata::NewNamesIterator() const
{
    // The own set began as a copy of the shared one, so only one of them is walked; joining both
    // would bring in the same names from each.
    Containers::IConstValueIterator<const char*>* writable =
        UsesOwnWritableItems() ? m_own->items.NewNamesIterator()
                               : (m_sharedWritable ? m_sharedWritable->items.NewNamesIterator() : nullptr);
    Containers::IConstValueIterator<const char*>* items =
        Joined(writable, m_readOnly ? m_readOnly->items.NewNamesIterator() : nullptr);
    return Joined(items, m_aggregate ? m_aggregate->NewNamesIterator() : nullptr);
}

Runtime::IClonableNamedObjectsFactory* CMTSharedMetadata::Clone() const
{
    return new CMTSharedMetadata(*this);
}

void CMTSharedMetadata::AddObjectsFactory(const Runtime::IClonableNamedObjectsFactory& factory)
{
    // A use count above 1 means that a copy of this metadata holds the same aggregate. It is
    // replaced by a private copy before the addition, so the other holders do not see the new
    // factory.
    if (!m_aggregate)
        m_aggregate = std::make_shared<CNamedObjectsFactoryAggregate>();
    else if (m_aggregate.use_count() > 1)
        m_aggregate = std::make_shared<CNamedObjectsFactoryAggregate>(*m_aggregate);
    m_aggregate->Add(factory.Clone());
}

CMTSharedMetadata::SItems& CMTSharedMetadata::OwnItems(std::shared_ptr<SItems>& set)
{
    // Makes a missing set and copies a shared one, while a set with a single holder is changed in
    // place. After a copy, item pointers that earlier adders returned still refer to the old set,
    // and changes made through them no longer reach this metadata.
    if (!set) {
        set = std::make_shared<SItems>();
    } else if (set.use_count() > 1) {
        auto copy = std::make_shared<SItems>();
        CopyItems(set->items, copy->items, copy->invoker.GetLock());
        set = std::move(copy);
    }
    return *set;
}

bool CMTSharedMetadata::IsWritableItem(const char* name) const
{
    if (name == nullptr)
        return false;
    if (UsesOwnWritableItems())
        return m_own->items.Find(name) != nullptr;
    return m_sharedWritable && m_sharedWritable->items.Find(name) != nullptr;
}

bool CMTSharedMetadata::IsOnlyReadOnlyItem(const char* name) const
{
    // Any aggregate rules the answer out, since it is asked before the items and may hold the same
    // name.
    if (name == nullptr || m_aggregate || !m_readOnly || (m_itemNameBits & NameBit(name)) == 0)
        return false;
    return m_readOnly->items.Find(name) != nullptr;
}

bool CMTSharedMetadata::IsUnchanging() const
{
    // The shared writable set is not let go when own copies are made, so a metadata that has had
    // writable items stays changeable by this test.
    return !m_sharedWritable && !UsesOwnWritableItems() && (!m_aggregate || m_aggregate->IsUnchanging());
}

bool CMTSharedMetadata::HoldsTheSameAs(const CMTSharedMetadata& other) const
{
    // Pointers are compared, not contents. Two metadata built separately with equal items differ
    // here, while two empty ones are the same because their null pointers match.
    return IsUnchanging() && other.IsUnchanging() && m_readOnly == other.m_readOnly && m_aggregate == other.m_aggregate;
}

bool CMTSharedMetadata::HasItem(const char* name) const
{
    // The aggregate is not consulted, so an item can be added under a name the aggregate also
    // answers; look-ups then get the aggregate's object first.
    return IsWritableItem(name) || (m_readOnly && m_readOnly->items.Find(name) != nullptr);
}

void CMTSharedMetadata::TakeOwnWritableItems() const
{
    // Needs a shared writable set, which CreateItemObject has checked before it calls. Threads
    // that arrive together wait here, and those after the first find the flag set and leave.
    CHold hold(m_sharedWritable->invoker.GetLock());
    // A relaxed load is enough, because the lock already orders it after the store of the thread
    // that made the copy.
    if (m_ownWritableItems.load(std::memory_order_relaxed))
        return;
    auto own = std::make_unique<SItems>();
    CopyItems(m_sharedWritable->items, own->items, own->invoker.GetLock());
    m_own = std::move(own);
    // The flag is stored last, with release order, to pair with the acquire load in
    // UsesOwnWritableItems: a thread that sees true also sees m_own complete. Setting it earlier
    // would let readers use a set that is null or half filled.
    m_ownWritableItems.store(true, std::memory_order_release);
}

template <class Item, class Info>
Item* CMTSharedMetadata::AddItem(const char* name, const Info& info, bool writable)
{
    if (name == nullptr || HasItem(name))
        return nullptr; // an existing name keeps its first item
    // Without this bit CreateItemObject and ReadItemFace would report the new item as absent.
    m_itemNameBits |= NameBit(name);
    // Once the metadata uses its own writable items its look-ups no longer search the shared set,
    // so a new item has to go into the own one.
    if (writable && UsesOwnWritableItems())
        return MakeItem<Item, Info>(m_own->items, m_own->invoker.GetLock(), name, info, true);
    SItems& set = OwnItems(writable ? m_sharedWritable : m_readOnly);
    return MakeItem<Item, Info>(set.items, set.invoker.GetLock(), name, info, writable);
}

CMTCaptureParam* CMTSharedMetadata::AddParam(const char* name, const IConstParamInfo& info)
{
    // The handles given out for this item offer no writable face, so the returned pointer is the
    // way to adjust its value while the metadata is built.
    return AddItem<CMTCaptureParam>(name, info, false);
}
CMTCaptureString* CMTSharedMetadata::AddString(const char* name, const IConstStringInfo& info)
{
    return AddItem<CMTCaptureString>(name, info, false);
}
CMTCaptureCurve* CMTSharedMetadata::AddCurve(const char* name, const IConstCurveInfo& info)
{
    return AddItem<CMTCaptureCurve>(name, info, false);
}
CMTCaptureSurface* CMTSharedMetadata::AddSurface(const char* name, const IConstSurfaceInfo& info)
{
    return AddItem<CMTCaptureSurface>(name, info, false);
}
CMTCaptureCustomProperty* CMTSharedMetadata::AddCustomProperty(const char* name, const IConstCustomPropertyInfo& info)
{
    return AddItem<CMTCaptureCustomProperty>(name, info, false);
}
CMTCaptureParam* CMTSharedMetadata::AddWritableParam(const char* name, const IConstParamInfo& info)
{
    return AddItem<CMTCaptureParam>(name, info, true);
}
CMTCaptureString* CMTSharedMetadata::AddWritableString(const char* name, const IConstStringInfo& info)
{
    return AddItem<CMTCaptureString>(name, info, true);
}
CMTCaptureCurve* CMTSharedMetadata::AddWritableCurve(const char* name, const IConstCurveInfo& info)
{
    return AddItem<CMTCaptureCurve>(name, info, true);
}
CMTCaptureSurface* CMTSharedMetadata::AddWritableSurface(const char* name, const IConstSurfaceInfo& info)
{
    return AddItem<CMTCaptureSurface>(name, info, true);
}
CMTCaptureCustomProperty* CMTSharedMetadata::AddWritableCustomProperty(const char* name, const IConstCustomPropertyInfo& info)
{
    return AddItem<CMTCaptureCustomProperty>(name, info, true);
}

CMTCaptureParam* CMTSharedMetadata::AddLockedMetadata()
{
    // Fixed at 1.0 and read-only, unlike the overload with a default. Both use the name "locked",
    // so the first one called wins and the other returns null.
    return AddParam("locked", BooleanRecord("Locked", "Item is Locked when loading presets", "Off;On", 1.0));
}

CMTCaptureParam* CMTSharedMetadata::AddLockedMetadata(double defaultValue)
{
    return AddWritableParam("locked",
                            BooleanRecord("Locked", "If true, item is Locked when loading presets", "Off;On", defaultValue));
}

CMTCaptureString* CMTSharedMetadata::AddLockContextMetadata(const char* defaultText)
{
    return AddWritableString("lock_context", CStringInfo("Lock Context", nullptr, defaultText));
}

CMTCaptureParam* CMTSharedMetadata::AddPersistentMetadata(double defaultValue)
{
    return AddParam("persistent", BooleanRecord("Persistent", "Object not saved if false", "No;Yes", defaultValue));
}

CMTCaptureParam* CMTSharedMetadata::AddPersistentWhenDefaultMetadata(double defaultValue)
{
    return AddParam("persistent_when_default",
                    BooleanRecord("Persistent When Default", "Object not saved when default if false", "No;Yes", defaultValue));
}

CMTCaptureString* CMTSharedMetadata::AddPersistenceContextMetadata(const char* defaultText)
{
    return AddString("persistence_context", CStringInfo("Persistence Context", nullptr, defaultText));
}

CMTCaptureParam* CMTSharedMetadata::AddReadOnlyMetadata()
{
    return AddParam("read_only", BooleanRecord("Read Only", "Object not editable if true", "No;Yes", 1.0));
}

CMTCaptureParam* CMTSharedMetadata::AddIsReferenceMetadata()
{
    return AddParam("is_reference",
                    BooleanRecord("Is Reference Type", "Object can be cloned without much memory usage", "No;Yes", 1.0));
}

CMTCaptureParam* CMTSharedMetadata::AddMaxSlopeMetadata(double maximum)
{
    // The range runs from 0 to maximum and the value starts at its upper end: a maximum of 5.0
    // gives 0.0 to 5.0, starting at 5.0.
    return AddParam("max_slope",
                    CParamInfo(kParamContinuous, "Max Parameter Slope", nullptr, nullptr, nullptr, 0.0, maximum, maximum));
}

void CMTSharedMetadata::AddSelfPluginMetadata()
{
    // The results are ignored, so a name added before this call keeps its earlier item: an
    // existing "persistent" at 1.0 is not lowered to 0.0.
    AddPersistentMetadata(0.0);
    AddReadOnlyMetadata();
    AddIsReferenceMetadata();
    AddParam("self_plugin", CParamInfo(kParamBoolean, "[Private]", nullptr, nullptr, nullptr, 0.0, 1.0, 1.0));
}

void* CreateReadingObject(const Runtime::IClonableNamedObjectsFactory& metadata, const char* name, const char* interfaceId)
{
    // Through this path a short read of an item such as "locked" does not make the metadata copy
    // its writable set.
    if (const CMTSharedMetadata* shared = AsSharedMetadata(metadata))
        return shared->CreateReadingObject(name, interfaceId);
    return metadata.CreateNamedObject(name, interfaceId, nullptr);
}

} // namespace Vesk::DataModel::Objects
