#include "framework/datamodel/objects/ObjectPersistence.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CMetaDataValueDeserializer.h"
#include "framework/datamodel/objects/CMetaDataValueSerializer.h"
#include "framework/datamodel/objects/MetadataItemFaces.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::DataModel::Objects {

namespace {

template <class I>
const char* IdOf()
{
    return Runtime::TTypeInfo<I>::Id();
}

template <class I>
const I* ConstFace(const Runtime::IDynamicObject& object)
{
    return static_cast<const I*>(object.GetMember(IdOf<I>()));
}

template <class I>
I* Face(Runtime::IDynamicObject& object)
{
    return static_cast<I*>(object.GetMember(IdOf<I>()));
}

// A handle for a read or a write within the caller's scope.
template <class I>
std::unique_ptr<I> NewItem(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    return std::unique_ptr<I>(static_cast<I*>(CreateReadingObject(metadata, item, IdOf<I>())));
}

bool AtDefault(const IConstCaptureParam& param)
{
    return param.GetValue() == param.GetInfo().GetDefault();
}
bool AtDefault(const IConstCaptureString& string)
{
    const char* value = string.GetValue();
    const char* fallback = string.GetInfo().GetDefault();
    if (value == nullptr || fallback == nullptr)
        return value == nullptr && fallback == nullptr;
    return std::strcmp(value, fallback) == 0;
}
bool AtDefault(const IConstCaptureCurve& curve)
{
    return &curve.GetValue() == &curve.GetInfo().GetDefaultFunction();
}
bool AtDefault(const IConstCaptureSurface& surface)
{
    return &surface.GetValue() == &surface.GetInfo().GetDefaultFunction();
}
bool AtDefault(const IConstCaptureCustomProperty& property)
{
    return property.GetValue().Equals(property.GetInfo().GetDefault());
}

// A parameter item's value is one double, a string item's one text.
bool WriteItemValue(Serialization::IWriteDataHolder& holder, const IConstCaptureParam& item)
{
    return holder.WriteDouble(item.GetValue());
}
bool WriteItemValue(Serialization::IWriteDataHolder& holder, const IConstCaptureString& item)
{
    return holder.WriteString(item.GetValue());
}

// Serves a writable parameter or string item of a metadata that offers no value serializer of its
// own: the value is one double or one text; an absent value takes the item's default unless the
// store is incremental.
template <class Item>
class CItemValueAdapter : public virtual Serialization::IValueSerializable {
public:
    explicit CItemValueAdapter(Item* item) : m_item(item) {}

    bool Serialize(Serialization::IWriteDataHolder& holder) const override { return WriteItemValue(holder, *m_item); }

    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        if constexpr (std::is_same_v<Item, ICaptureParam>) {
            double value = 0.0;
            if (holder.ReadDouble(value)) {
                m_item->SetValue(value);
                return true;
            }
        } else {
            char* text = nullptr;
            if (holder.ReadString(text)) {
                std::unique_ptr<char[]> owned(text);
                m_item->SetValue(text);
                return true;
            }
        }
        if (!holder.IsIncremental())
            m_item->SetValue(m_item->GetInfo().GetDefault());
        return false;
    }

private:
    std::unique_ptr<Item> m_item;
};

// Writes a writable parameter or string item of a shared metadata as CItemValueAdapter does, through
// its read-only face read in place when the value is written: no handle on the item is made.
template <class Item>
class CItemInPlaceWriter : public virtual Serialization::IValueSerialize {
public:
    // item: the metadata's own name text, which lives as long as its items.
    CItemInPlaceWriter(const CMTSharedMetadata& metadata, const char* item) : m_metadata(metadata), m_item(item) {}

    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        // The value is taken under the items' lock and written after it is released.
        if constexpr (std::is_same_v<Item, IConstCaptureParam>) {
            double value = 0.0;
            const bool read = m_metadata.ReadItem<Item>(m_item, [&](const Item& item) { value = item.GetValue(); });
            return read && holder.WriteDouble(value);
        } else {
            std::string text;
            bool present = false;
            const bool read = m_metadata.ReadItem<Item>(m_item, [&](const Item& item) {
                const char* value = item.GetValue();
                present = value != nullptr;
                if (present)
                    text = value;
            });
            return read && holder.WriteString(present ? text.c_str() : nullptr);
        }
    }

private:
    const CMTSharedMetadata& m_metadata;
    const char* m_item;
};

Serialization::IValueSerializable* NewItemSerializable(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    if (void* face = metadata.CreateNamedObject(item, kValueSerializableId, nullptr))
        return static_cast<Serialization::IValueSerializable*>(face);
    if (auto param = NewItem<ICaptureParam>(metadata, item))
        return new CItemValueAdapter<ICaptureParam>(param.release());
    if (auto string = NewItem<ICaptureString>(metadata, item))
        return new CItemValueAdapter<ICaptureString>(string.release());
    return nullptr;
}

std::string MetaName(const char* name)
{
    return std::string(name != nullptr ? name : "") + ".meta";
}

// Whether the policy lets the item's value be written. A record without metadata of its own is
// written as the ".meta" writer writes it (Detail::WriteMetadata asks nothing of such a record).
bool IsItemWritten(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item,
                   const IDataModelPersistencyPolicy& policy, const Containers::IConstNamedAttributes* context)
{
    const std::unique_ptr<IConstObjectInfo> info = Detail::RecordWithMetadata(metadata, item);
    if (!info)
        return true;
    bool skip = false;
    return policy.IsPersistent(context, info.get(), &skip) && !(skip && IsMetadataItemAtDefault(metadata, item));
}

// Writes name.meta from the first item that qualifies on; nothing when none does.
void WriteMetadataItems(Serialization::IWriteDataStream& stream, const std::string& metaName,
                        const Runtime::IClonableNamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy,
                        const Containers::IConstNamedAttributes* context)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata.NewNamesIterator());
    if (!names)
        return;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* item = names->GetValue();
        if (policy != nullptr && !policy->IsMetadataItemPersistent(context, &metadata, item))
            continue;
        if (policy != nullptr && !IsItemWritten(metadata, item, *policy, context))
            continue;
        std::unique_ptr<Serialization::IValueSerialize> face(Detail::NewItemSerializer(metadata, item));
        if (!face)
            continue;
        const CMetaDataValueSerializer serializer(metadata, *names, face.release(), policy, context);
        (void)stream.WriteObject(metaName.c_str(), serializer);
        return;
    }
}

bool IsLoadableItem(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item,
                    const IDataModelPersistencyPolicy* policy, const Containers::IConstNamedAttributes* context, bool keepLock)
{
    if (policy != nullptr && !policy->IsMetadataItemLoadable(context, &metadata, item))
        return false;
    return !(keepLock && (Core::TextEquals(item, "locked") || Core::TextEquals(item, "lock_context")));
}

// Whether every item that a read could change is at its default. Such items are left untouched
// by a read of an absent name.meta, so a metadata that shares them keeps sharing them.
bool LoadableItemsAtDefault(const Runtime::IClonableNamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy,
                            const Containers::IConstNamedAttributes* context, bool keepLock)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata.NewNamesIterator());
    if (!names)
        return true;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* item = names->GetValue();
        if (!IsLoadableItem(metadata, item, policy, context, keepLock))
            continue;
        bool ownMetadata = false;
        (void)ReadItem<IConstObjectInfo>(
            metadata, item, [&](const IConstObjectInfo& info) { ownMetadata = info.GetFactory() != nullptr; },
            kConstObjectInfoId);
        if (ownMetadata)
            return false; // an item with metadata of its own: read it as ever
        if (!IsMetadataItemAtDefault(metadata, item))
            return false;
    }
    return true;
}

// Reads name.meta from the first loadable item on; an absent name.meta runs the items over an
// empty store that carries the stream's flag and context.
void ReadMetadataItems(const Serialization::IReadDataStream& stream, const std::string& metaName,
                       const Runtime::IClonableNamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy,
                       const Containers::IConstNamedAttributes* context, bool keepLock)
{
    if (!stream.HasValue(metaName.c_str()) && LoadableItemsAtDefault(metadata, policy, context, keepLock))
        return; // the empty store would set each item to the default it has
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata.NewNamesIterator());
    if (!names)
        return;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* item = names->GetValue();
        if (!IsLoadableItem(metadata, item, policy, context, keepLock))
            continue;
        std::unique_ptr<Serialization::IValueDeSerialize> face(Detail::NewItemDeserializer(metadata, item));
        if (!face)
            continue;
        CMetaDataValueDeserializer deserializer(metadata, *names, face.release(), policy, context, keepLock);
        (void)stream.ReadObject(metaName.c_str(), deserializer);
        if (!deserializer.m_visited && !stream.HasValue(metaName.c_str())) {
            Serialization::CEmptyDataObject empty(stream.IsIncremental(), context);
            deserializer.DeSerialize(empty);
        }
        return;
    }
}

double PriorityOf(const Runtime::IDynamicObject& object)
{
    const auto* info = static_cast<const IConstObjectInfo*>(object.GetMember(kConstObjectInfoId));
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata == nullptr)
        return 0.0;
    auto item = NewItem<IConstCaptureParam>(*metadata, "persistence_priority");
    return item ? item->GetValue() : 0.0;
}

// Whether a writer with this policy leaves the object's value out while it is at its default.
bool IsLeftOutAtDefault(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info,
                        const IDataModelPersistencyPolicy* policy)
{
    if (policy == nullptr || info == nullptr)
        return false;
    bool skipWhenDefault = false;
    return policy->IsPersistent(context, info, &skipWhenDefault) && skipWhenDefault;
}

std::vector<std::string> NamesOf(const Runtime::IConstDynamicObjectsDictionary& objects)
{
    std::vector<std::string> result;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.NewNamesIterator());
    if (!names)
        return result;
    for (names->First(); !names->IsEnd(); names->Next())
        result.emplace_back(names->GetValue());
    return result;
}

} // namespace

namespace Detail {

Serialization::IValueSerialize* NewItemSerializer(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    // A writable item is written through a read-only face: saving a state does not make a
    // metadata that shares its items take copies of them.
    const CMTSharedMetadata* shared = AsSharedMetadata(metadata);
    if (shared != nullptr && shared->IsOnlyReadOnlyItem(item))
        return nullptr;
    if (shared == nullptr || !shared->IsWritableItem(item))
        return NewItemSerializable(metadata, item);
    const auto offered = [](const auto&) {};
    if (shared->ReadItem<IConstCaptureParam>(item, offered))
        return new CItemInPlaceWriter<IConstCaptureParam>(*shared, item);
    if (shared->ReadItem<IConstCaptureString>(item, offered))
        return new CItemInPlaceWriter<IConstCaptureString>(*shared, item);
    return NewItemSerializable(metadata, item);
}

Serialization::IValueDeSerialize* NewItemDeserializer(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    if (void* face = metadata.CreateNamedObject(item, kValueDeSerializeId, nullptr))
        return static_cast<Serialization::IValueDeSerialize*>(face);
    return NewItemSerializable(metadata, item);
}

IConstObjectInfo* NewItemInfo(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    return static_cast<IConstObjectInfo*>(CreateReadingObject(metadata, item, kConstObjectInfoId));
}

std::unique_ptr<IConstObjectInfo> RecordWithMetadata(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    bool ownMetadata = false;
    const bool read = ReadItem<IConstObjectInfo>(
        metadata, item, [&](const IConstObjectInfo& info) { ownMetadata = info.GetFactory() != nullptr; }, kConstObjectInfoId);
    if (read && !ownMetadata)
        return nullptr;
    return std::unique_ptr<IConstObjectInfo>(NewItemInfo(metadata, item));
}

bool IsItemOne(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item)
{
    bool one = false;
    (void)ReadItem<IConstCaptureParam>(metadata, item, [&](const IConstCaptureParam& param) { one = param.GetValue() == 1.0; });
    return one;
}

bool WriteMetadata(Serialization::IWriteDataStream& stream, const char* name, const IConstObjectInfo* info,
                   const IDataModelPersistencyPolicy* policy, bool* skipWhenDefault,
                   const Containers::IConstNamedAttributes* context)
{
    if (skipWhenDefault != nullptr)
        *skipWhenDefault = false;
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata == nullptr)
        return true;
    WriteMetadataItems(stream, MetaName(name), *metadata, policy, context);
    return policy == nullptr || policy->IsPersistent(context, info, skipWhenDefault);
}

bool ReadMetadata(const Serialization::IReadDataStream& stream, const char* name, const IConstObjectInfo* info,
                  const IDataModelPersistencyPolicy* policy, const Containers::IConstNamedAttributes* context)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata == nullptr)
        return true;
    // A lock that holds in this operation is settled before anything is read: neither "locked"
    // nor "lock_context" may be changed by the data that the lock keeps out.
    const bool keepLock =
        policy != nullptr && !policy->IsMetadataItemLoadable(context, metadata, "locked") && IsItemOne(*metadata, "locked");
    ReadMetadataItems(stream, MetaName(name), *metadata, policy, context, keepLock);
    return policy == nullptr || policy->IsLoadable(context, info);
}

} // namespace Detail

bool WriteObjectValue(Serialization::IWriteDataStream& stream, const char* name, const Runtime::IDynamicObject& object,
                      const IDataModelPersistencyPolicy* policy)
{
    const auto* serializer = static_cast<const Serialization::IValueSerialize*>(object.GetMember(kValueSerializeId));
    if (serializer == nullptr)
        return false;
    const auto* info = static_cast<const IConstObjectInfo*>(object.GetMember(kConstObjectInfoId));
    bool skip = false;
    if (!WriteObjectMetadata(stream, name, info, policy, &skip))
        return true;
    if (skip && IsObjectAtDefault(object))
        return true;
    Serialization::CWriteDataStreamAttribute holder(stream, name);
    return serializer->Serialize(holder);
}

bool ReadObjectValue(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object,
                     const IDataModelPersistencyPolicy* policy)
{
    auto* deserializer = static_cast<Serialization::IValueDeSerialize*>(object.GetMember(kValueDeSerializeId));
    if (deserializer == nullptr)
        return false;
    const auto* info = static_cast<const IConstObjectInfo*>(object.GetMember(kConstObjectInfoId));
    if (!ReadObjectMetadata(stream, name, info, policy))
        return true;
    Serialization::CReadDataStreamAttribute holder(stream, name);
    if (deserializer->DeSerialize(holder))
        return true;
    // A writer with the same policy leaves such a value out while it is at its default: its
    // absence is the default, which the deserializer has just applied, not a loss.
    return !stream.HasValue(name) && IsLeftOutAtDefault(stream.GetContext(), info, policy);
}

bool WriteObjectMetadata(Serialization::IWriteDataStream& stream, const char* name, const IConstObjectInfo* info,
                         const IDataModelPersistencyPolicy* policy, bool* skipWhenDefault)
{
    return Detail::WriteMetadata(stream, name, info, policy, skipWhenDefault, stream.GetContext());
}

bool ReadObjectMetadata(const Serialization::IReadDataStream& stream, const char* name, const IConstObjectInfo* info,
                        const IDataModelPersistencyPolicy* policy)
{
    return Detail::ReadMetadata(stream, name, info, policy, stream.GetContext());
}

bool WriteObjects(Serialization::IWriteDataStream& stream, const Runtime::IConstDynamicObjectsDictionary& objects,
                  const IDataModelPersistencyPolicy* policy)
{
    bool result = true;
    for (const std::string& name : NamesOf(objects)) {
        const Runtime::IDynamicObject* object = objects.Find(name.c_str());
        if (object == nullptr)
            continue;
        const bool written = WriteObjectValue(stream, name.c_str(), *object, policy);
        result = written && result;
    }
    return result;
}

bool ReadObjects(const Serialization::IReadDataStream& stream, const Runtime::IConstDynamicObjectsDictionary& objects,
                 const IDataModelPersistencyPolicy* policy, bool skipReadOnly)
{
    const std::vector<std::string> names = NamesOf(objects);
    bool result = true;
    for (const bool priorityPass : {true, false}) {
        for (const std::string& name : names) {
            Runtime::IDynamicObject* object = objects.Find(name.c_str());
            if (object == nullptr)
                continue;
            // NaN is not above 0 and falls into the second pass.
            if ((PriorityOf(*object) > 0.0) != priorityPass)
                continue;
            if (skipReadOnly && object->GetMember(kValueDeSerializeId) == nullptr)
                continue;
            const bool read = ReadObjectValue(stream, name.c_str(), *object, policy);
            result = read && result;
        }
    }
    return result;
}

bool IsObjectAtDefault(const Runtime::IDynamicObject& object)
{
    if (const auto* param = ConstFace<IConstCaptureParam>(object))
        return AtDefault(*param);
    if (const auto* string = ConstFace<IConstCaptureString>(object))
        return AtDefault(*string);
    if (const auto* curve = ConstFace<IConstCaptureCurve>(object))
        return AtDefault(*curve);
    if (const auto* surface = ConstFace<IConstCaptureSurface>(object))
        return AtDefault(*surface);
    if (const auto* property = ConstFace<IConstCaptureCustomProperty>(object))
        return AtDefault(*property);
    if (const auto* group = ConstFace<IConstObjectsGroup>(object))
        return IsGroupAtDefault(*group);
    return false;
}

bool IsMetadataItemAtDefault(const Runtime::IClonableNamedObjectsFactory& metadata, const char* itemName)
{
    // Parameter and string items, by far the most, are read in place; the others on a handle, whose
    // record and value are the ones compared.
    bool atDefault = false;
    const auto check = [&](const auto& item) { atDefault = AtDefault(item); };
    if (ReadItem<IConstCaptureParam>(metadata, itemName, check) || ReadItem<IConstCaptureString>(metadata, itemName, check))
        return atDefault;
    if (auto curve = NewItem<IConstCaptureCurve>(metadata, itemName))
        return AtDefault(*curve);
    if (auto surface = NewItem<IConstCaptureSurface>(metadata, itemName))
        return AtDefault(*surface);
    if (auto property = NewItem<IConstCaptureCustomProperty>(metadata, itemName))
        return AtDefault(*property);
    return false;
}

bool IsGroupAtDefault(const IConstObjectsGroup& group)
{
    const Runtime::IConstDynamicObjectsDictionary& objects = group.GetObjects();
    for (const std::string& name : NamesOf(objects)) {
        const Runtime::IDynamicObject* object = objects.Find(name.c_str());
        if (object != nullptr && !IsObjectAtDefault(*object))
            return false;
    }
    return true;
}

bool ResetToDefault(Runtime::IDynamicObject& object)
{
    bool handled = false;
    if (auto* param = Face<ICaptureParam>(object)) {
        param->SetValue(param->GetInfo().GetDefault());
        handled = true;
    }
    if (auto* string = Face<ICaptureString>(object)) {
        string->SetValue(string->GetInfo().GetDefault());
        handled = true;
    }
    if (auto* curve = Face<ICaptureCurve>(object)) {
        curve->SetValue(curve->GetInfo().GetDefaultFunction());
        handled = true;
    }
    if (auto* surface = Face<ICaptureSurface>(object)) {
        surface->SetValue(surface->GetInfo().GetDefaultFunction());
        handled = true;
    }
    if (auto* property = Face<ICaptureCustomProperty>(object)) {
        property->SetValue(property->GetInfo().GetDefault());
        handled = true;
    }
    if (auto* group = Face<IObjectsGroup>(object)) {
        Runtime::IDynamicObjectsDictionary& members = group->GetObjects();
        for (const std::string& name : NamesOf(members)) {
            if (Runtime::IDynamicObject* member = members.Find(name.c_str()))
                ResetToDefault(*member);
        }
        handled = true;
    }
    return handled;
}

bool ResetObjectToDefault(Runtime::IDynamicObject& object)
{
    if (auto* group = Face<IObjectsGroup>(object)) {
        group->ResetValue();
        return true;
    }
    if (auto* param = Face<ICaptureParam>(object)) {
        param->SetValue(param->GetInfo().GetDefault());
        return true;
    }
    if (auto* string = Face<ICaptureString>(object)) {
        string->SetValue(string->GetInfo().GetDefault());
        return true;
    }
    if (auto* property = Face<ICaptureCustomProperty>(object)) {
        property->SetValue(property->GetInfo().GetDefault());
        return true;
    }
    if (auto* curve = Face<ICaptureCurve>(object)) {
        curve->SetValue(curve->GetInfo().GetDefaultFunction());
        return true;
    }
    if (auto* surface = Face<ICaptureSurface>(object)) {
        surface->SetValue(surface->GetInfo().GetDefaultFunction());
        return true;
    }
    return false;
}

const char* GetObjectTypeId(const Runtime::IDynamicObject& object)
{
    for (const char* id : {IdOf<IConstCaptureParam>(), IdOf<IConstCaptureString>(), IdOf<IConstCaptureCurve>(),
                           IdOf<IConstCaptureSurface>(), IdOf<IConstCaptureCustomProperty>(), IdOf<IConstObjectsGroup>()}) {
        if (object.GetMember(id) != nullptr)
            return id;
    }
    return nullptr;
}

} // namespace Vesk::DataModel::Objects
