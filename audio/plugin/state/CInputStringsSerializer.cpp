/*
 * Writes text inputs in index order, using the "s" keys that CInputStringsDeSerializer looks up. A
 * row is left out when the policy refuses it, or when the policy permits skipping defaults and the
 * text equals its default.
 */
#include "audio/plugin/state/CInputStringsSerializer.h"

#include <cstring>
#include <memory>
#include <string>

#include "audio/plugin/IndexedKey.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

namespace {

bool SameText(const char* a, const char* b)
{
    // A null text counts as empty, so a null value matches an empty default and strcmp gets two
    // valid pointers.
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

} // namespace

bool CInputStringsSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int count = m_strings.GetCount();
    bool ok = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i) {
        const auto& factory = m_strings.GetAt(i);
        const std::string key = IndexedKey("s", i);
        bool skipWhenDefault = false;
        if (!DataModel::Objects::WriteObjectMetadata(stream, key.c_str(), &factory.GetObjectInfo(),
                                                     &DataModel::CDataModelPersistencyPolicy::GetInstance(), &skipWhenDefault))
            continue;
        // CreateValue returns a buffer the caller must free; the unique_ptr does so on the
        // `continue` path too.
        const std::unique_ptr<char[]> text(factory.CreateValue());
        if (skipWhenDefault && SameText(text.get(), factory.GetInfo().GetDefault()))
            continue;
        ok = stream.WriteString(key.c_str(), text.get()) && ok;
    }
    return ok;
}

} // namespace Vesk::Audio::Plugin
