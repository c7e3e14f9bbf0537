#include "framework/datamodel/CDataModelPersistencyPolicy.h"

#include <memory>
#include <optional>

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::DataModel {

namespace {

// The value of a parameter item, or nothing when the metadata lacks it.
std::optional<double> ReadParamItem(const Runtime::IClonableNamedObjectsFactory* metadata, const char* name)
{
    if (metadata == nullptr)
        return std::nullopt;
    std::optional<double> value;
    (void)Objects::ReadItem<IConstCaptureParam>(*metadata, name,
                                                [&](const IConstCaptureParam& item) { value = item.GetValue(); });
    return value;
}

// Whether a string item's text (an absent text counts as empty) matches the context list, or
// nothing when the metadata lacks the item. The text is matched in place, under the items' lock.
std::optional<bool> StringItemMatches(const Runtime::IClonableNamedObjectsFactory* metadata, const char* name,
                                      const char* applicativeContext)
{
    if (metadata == nullptr)
        return std::nullopt;
    std::optional<bool> matches;
    (void)Objects::ReadItem<IConstCaptureString>(*metadata, name, [&](const IConstCaptureString& item) {
        const char* text = item.GetValue();
        matches = CDataModelPersistencyPolicy::MatchesContextList(applicativeContext, text != nullptr ? text : "");
    });
    return matches;
}

const char* ApplicativeContext(const Containers::IConstNamedAttributes* context)
{
    return context != nullptr ? context->GetValue("ApplicativeContext") : nullptr;
}

bool IsIncremental(const Containers::IConstNamedAttributes* context)
{
    if (context == nullptr)
        return false;
    const char* incremental = context->GetValue("Incremental");
    return Core::TextEquals(incremental, "true") || Core::TextEquals(incremental, "1");
}

} // namespace

IDataModelPersistencyPolicy& CDataModelPersistencyPolicy::GetInstance()
{
    static CDataModelPersistencyPolicy instance;
    return instance;
}

bool CDataModelPersistencyPolicy::MatchesContextList(const char* applicativeContext, const char* list)
{
    if (list != nullptr && list[0] == '-')
        return !Core::ContainsItem(applicativeContext, list + 1, ';');
    if (list != nullptr && list[0] == '+')
        ++list;
    return Core::ContainsItem(applicativeContext, list, ';');
}

bool CDataModelPersistencyPolicy::IsLockEffective(const Containers::IConstNamedAttributes* context,
                                                  const Runtime::IClonableNamedObjectsFactory* metadata)
{
    const char* applicative = ApplicativeContext(context);
    if (applicative == nullptr)
        return false;
    const std::optional<bool> matches = StringItemMatches(metadata, "lock_context", applicative);
    return matches ? *matches : MatchesContextList(applicative, "Preset");
}

bool CDataModelPersistencyPolicy::IsMetadataItemPersistent(const Containers::IConstNamedAttributes* context,
                                                           const Runtime::IClonableNamedObjectsFactory* metadata,
                                                           const char* itemName) const
{
    // The lock is not part of the data of an operation it applies to.
    if (Core::TextEquals(itemName, "locked"))
        return !IsLockEffective(context, metadata);
    return true;
}

bool CDataModelPersistencyPolicy::IsMetadataItemLoadable(const Containers::IConstNamedAttributes* context,
                                                         const Runtime::IClonableNamedObjectsFactory* metadata,
                                                         const char* itemName) const
{
    return IsMetadataItemPersistent(context, metadata, itemName);
}

bool CDataModelPersistencyPolicy::IsPersistent(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info,
                                               bool* skipWhenDefault) const
{
    if (skipWhenDefault != nullptr)
        *skipWhenDefault = false;
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata == nullptr)
        return true;

    bool result = true;
    const std::optional<double> persistent = ReadParamItem(metadata, "persistent");
    if (persistent && *persistent == 0.0) {
        result = false;
    } else if (const char* applicative = ApplicativeContext(context)) {
        if (const std::optional<bool> matches = StringItemMatches(metadata, "persistence_context", applicative))
            result = *matches;
    }

    if (skipWhenDefault != nullptr && !IsIncremental(context)) {
        if (const std::optional<double> whenDefault = ReadParamItem(metadata, "persistent_when_default"))
            *skipWhenDefault = *whenDefault == 0.0;
    }
    return result;
}

bool CDataModelPersistencyPolicy::IsLoadable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata == nullptr)
        return true;
    const std::optional<double> persistent = ReadParamItem(metadata, "persistent");
    if (persistent && *persistent == 0.0)
        return false;
    if (const char* applicative = ApplicativeContext(context)) {
        const std::optional<bool> matches = StringItemMatches(metadata, "persistence_context", applicative);
        if (matches && !*matches)
            return false;
    }
    const std::optional<double> locked = ReadParamItem(metadata, "locked");
    if (!locked || *locked != 1.0)
        return true;
    return !IsLockEffective(context, metadata);
}

} // namespace Vesk::DataModel
