#include "framework/datamodel/objects/MetadataReaders.h"

#include <memory>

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

} // namespace

bool HasUnchangingMetadata(const IConstObjectInfo& info)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return true;
    const auto* shared = dynamic_cast<const CMTSharedMetadata*>(metadata);
    return shared != nullptr && shared->IsUnchanging();
}

bool HaveAlikeMetadata(const IConstObjectInfo& a, const IConstObjectInfo& b)
{
    const Runtime::IClonableNamedObjectsFactory* first = a.GetFactory();
    const Runtime::IClonableNamedObjectsFactory* second = b.GetFactory();
    if (first == nullptr || second == nullptr)
        return first == second;
    const auto* firstShared = dynamic_cast<const CMTSharedMetadata*>(first);
    const auto* secondShared = dynamic_cast<const CMTSharedMetadata*>(second);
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
