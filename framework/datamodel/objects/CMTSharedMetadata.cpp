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
    return asked == id || std::strcmp(asked, id) == 0;
}

// The bit of m_itemNameBits that stands for name.
std::uint64_t NameBit(const char* name)
{
    std::uint32_t hash = 2166136261u;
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
        if (IsId(id, IdOf<typename Kind::Const>()))
            return static_cast<typename Kind::Const*>(m_item);
        if (IsId(id, kItemId) || (m_writable && IsId(id, IdOf<typename Kind::Writable>())))
            return static_cast<typename Kind::Writable*>(m_item);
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

// Re-creates the source item under name with the first kind interface it answers, copying its
// record and then its value.
template <class Item>
bool CopyItem(
    CMTSharedMetadata& target, const char* name, const Runtime::IDynamicObject& source,
    Item* (CMTSharedMetadata::*writableAdder)(const char*,
                                              const typename std::remove_cvref_t<decltype(std::declval<Item&>().GetInfo())>&),
    Item* (CMTSharedMetadata::*constAdder)(const char*,
                                           const typename std::remove_cvref_t<decltype(std::declval<Item&>().GetInfo())>&))
{
    using Kind = TItemKind<Item>;
    Item* copy = nullptr;
    const typename Kind::Const* item = nullptr;
    if (const void* writable = source.GetMember(IdOf<typename Kind::Writable>())) {
        item = static_cast<const typename Kind::Writable*>(writable);
        copy = (target.*writableAdder)(name, item->GetInfo());
    } else if (const void* readOnly = source.GetMember(IdOf<typename Kind::Const>())) {
        item = static_cast<const typename Kind::Const*>(readOnly);
        copy = (target.*constAdder)(name, item->GetInfo());
    } else {
        return false;
    }
    if (copy != nullptr)
        copy->SetValue(item->GetValue());
    return true;
}

} // namespace

CMTSharedMetadata::CMTSharedMetadata() = default;

CMTSharedMetadata::CMTSharedMetadata(const CMTSharedMetadata& other)
    : Runtime::INamedObjectsFactory(other), Runtime::IClonableNamedObjectsFactory(other)
{
    // Held for the whole copy.
    struct CHold {
        explicit CHold(Core::ILock* lock) : lock(lock) { lock->Lock(); }
        ~CHold() { lock->Unlock(); }
        Core::ILock* lock;
    } hold(other.GetLock());
    if (other.m_aggregate)
        m_aggregate.reset(new CNamedObjectsFactoryAggregate(*other.m_aggregate));
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(other.m_items.NewNamesIterator());
    if (!names)
        return;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        const Runtime::IDynamicObject* source = other.m_items.Find(name);
        if (source == nullptr)
            continue;
        CopyItem<CMTCaptureParam>(*this, name, *source, &CMTSharedMetadata::AddWritableParam, &CMTSharedMetadata::AddParam) ||
            CopyItem<CMTCaptureString>(*this, name, *source, &CMTSharedMetadata::AddWritableString,
                                       &CMTSharedMetadata::AddString) ||
            CopyItem<CMTCaptureCurve>(*this, name, *source, &CMTSharedMetadata::AddWritableCurve, &CMTSharedMetadata::AddCurve) ||
            CopyItem<CMTCaptureSurface>(*this, name, *source, &CMTSharedMetadata::AddWritableSurface,
                                        &CMTSharedMetadata::AddSurface) ||
            CopyItem<CMTCaptureCustomProperty>(*this, name, *source, &CMTSharedMetadata::AddWritableCustomProperty,
                                               &CMTSharedMetadata::AddCustomProperty);
    }
}

CMTSharedMetadata::~CMTSharedMetadata()
{
    m_aggregate.reset();
    m_items.Clear();
}

void* CMTSharedMetadata::CreateNamedObject(const char* name, const char* interfaceId, void* context) const
{
    if (m_aggregate) {
        if (void* object = m_aggregate->CreateNamedObject(name, interfaceId, context))
            return object;
    }
    if (name == nullptr || interfaceId == nullptr || (m_itemNameBits & NameBit(name)) == 0)
        return nullptr;
    // Items are multi-thread objects behind the metadata's lock: callers get proxies that run
    // their item operations through the metadata's invoker, so they may live on any thread.
    return CNamedObjectsMTProxyFactory(m_items, m_invoker).CreateNamedObject(name, interfaceId, context);
}

bool CMTSharedMetadata::DestroyNamedObject(void* object, const char* interfaceId) const
{
    if (m_aggregate && m_aggregate->DestroyNamedObject(object, interfaceId))
        return true;
    return CNamedObjectsMTProxyFactory(m_items, m_invoker).DestroyNamedObject(object, interfaceId);
}

Containers::IConstValueIterator<const char*>* CMTSharedMetadata::NewNamesIterator() const
{
    Containers::IConstValueIterator<const char*>* items = m_items.NewNamesIterator();
    Containers::IConstValueIterator<const char*>* more = m_aggregate ? m_aggregate->NewNamesIterator() : nullptr;
    if (items == nullptr)
        return more;
    if (more == nullptr)
        return items;
    return new Containers::TConstValueIteratorMux<const char*>(items, more);
}

Runtime::IClonableNamedObjectsFactory* CMTSharedMetadata::Clone() const
{
    return new CMTSharedMetadata(*this);
}

void CMTSharedMetadata::AddObjectsFactory(const Runtime::IClonableNamedObjectsFactory& factory)
{
    if (!m_aggregate)
        m_aggregate.reset(new CNamedObjectsFactoryAggregate());
    m_aggregate->Add(factory.Clone());
}

template <class Item, class Info>
Item* CMTSharedMetadata::AddItem(const char* name, const Info& info, bool writable)
{
    auto* item = new Item(m_invoker.GetLock());
    item->GetInfoRecord().CopyFrom(info);
    item->SetValueQuietly(TCaptureObjectKind<Info>::Default(item->GetInfo()));
    if (name != nullptr)
        m_itemNameBits |= NameBit(name);
    if (!m_items.Add(name, new TItemObject<Item>(item, writable), true))
        return nullptr; // the dictionary kept the first item and destroyed this one
    return item;
}

CMTCaptureParam* CMTSharedMetadata::AddParam(const char* name, const IConstParamInfo& info)
{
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
    return AddParam("max_slope",
                    CParamInfo(kParamContinuous, "Max Parameter Slope", nullptr, nullptr, nullptr, 0.0, maximum, maximum));
}

void CMTSharedMetadata::AddSelfPluginMetadata()
{
    AddPersistentMetadata(0.0);
    AddReadOnlyMetadata();
    AddIsReferenceMetadata();
    AddParam("self_plugin", CParamInfo(kParamBoolean, "[Private]", nullptr, nullptr, nullptr, 0.0, 1.0, 1.0));
}

} // namespace Vesk::DataModel::Objects
