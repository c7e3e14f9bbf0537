#include "framework/datamodel/objects/MetadataReaders.h"

#include <memory>
#include <typeinfo>

#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::DataModel::Objects {

namespace {

// The item's value > 0, or fallback when there is no metadata or no such item.
bool ReadFlag(const IConstObjectInfo& info, const char* name, bool fallback)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return fallback;
    bool flag = fallback;
    (void)ReadItem<IConstCaptureParam>(*metadata, name, [&](const IConstCaptureParam& item) { flag = item.GetValue() > 0.0; });
    return flag;
}

// metadata as a CMTSharedMetadata of that very type, or null: a comparison of type records, where
// a cast searches the virtual bases (every record an aggregate keeps asks).
const CMTSharedMetadata* ExactlySharedMetadata(const Runtime::IClonableNamedObjectsFactory& metadata)
{
    if (typeid(metadata) != typeid(CMTSharedMetadata))
        return nullptr;
    return static_cast<const CMTSharedMetadata*>(dynamic_cast<const void*>(&metadata));
}

} // namespace

bool HasUnchangingMetadata(const IConstObjectInfo& info)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return true;
    const CMTSharedMetadata* shared = ExactlySharedMetadata(*metadata);
    return shared != nullptr && shared->IsUnchanging();
}

bool HaveAlikeMetadata(const IConstObjectInfo& a, const IConstObjectInfo& b)
{
    const Runtime::IClonableNamedObjectsFactory* first = a.GetFactory();
    const Runtime::IClonableNamedObjectsFactory* second = b.GetFactory();
    if (first == nullptr || second == nullptr)
        return first == second;
    const CMTSharedMetadata* firstShared = ExactlySharedMetadata(*first);
    const CMTSharedMetadata* secondShared = ExactlySharedMetadata(*second);
    return firstShared != nullptr && secondShared != nullptr && firstShared->HoldsTheSameAs(*secondShared);
}

ICaptureParam* FindLockedItem(const Runtime::IClonableNamedObjectsFactory* metadata)
{
    if (metadata == nullptr)
        return nullptr;
    return static_cast<ICaptureParam*>(metadata->CreateNamedObject("locked", Runtime::TTypeInfo<ICaptureParam>::Id(), nullptr));
}

bool IsReadOnly(const IConstObjectInfo& info)
{
    return ReadFlag(info, "read_only", false);
}

bool IsPersistent(const IConstObjectInfo& info)
{
    return ReadFlag(info, "persistent", true);
}

bool IsReference(const IConstObjectInfo& info)
{
    return ReadFlag(info, "is_reference", false);
}

} // namespace Vesk::DataModel::Objects
