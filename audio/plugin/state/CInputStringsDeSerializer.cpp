/*
 * Restores text inputs in place, matching stored rows to live strings by index. The persistency
 * policy is asked first for each row, and a refusal leaves that string's value alone even when the
 * stream is complete.
 */
#include "audio/plugin/state/CInputStringsDeSerializer.h"

#include <memory>
#include <string>

#include "audio/plugin/IndexedKey.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

bool CInputStringsDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t storedCount = 0;
    // Only the presence of the count matters. With three live strings and a stored count of 5, the
    // loop still reads just "s0" to "s2".
    const bool hasCount = stream.ReadInt("count", storedCount);
    const bool partial = stream.IsIncremental();
    for (int i = 0; i < m_strings.GetCount(); ++i) {
        auto& factory = m_strings.GetFactory(i);
        const std::string key = IndexedKey("s", i);
        if (!DataModel::Objects::ReadObjectMetadata(stream, key.c_str(), &factory.GetObjectInfo(),
                                                    &DataModel::CDataModelPersistencyPolicy::GetInstance()))
            continue;
        char* text = nullptr;
        if (stream.ReadString(key.c_str(), text)) {
            // Takes over the buffer that ReadString filled in, so it is freed once SetValue has
            // returned.
            const std::unique_ptr<char[]> owned(text);
            factory.SetValue(text);
        } else if (!partial) {
            factory.SetValue(factory.GetInfo().GetDefault());
        }
    }
    return hasCount || partial;
}

} // namespace Vesk::Audio::Plugin
