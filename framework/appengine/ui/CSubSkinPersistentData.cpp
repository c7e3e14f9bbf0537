/*
 * Converts a sub-skin value to and from three named stream entries and answers interface queries
 * by class id. The source kind is stored as a word, not as its enum number, and writer and reader
 * share the same two constants, so saved states depend on that spelling.
 */
#include "framework/appengine/ui/CSubSkinPersistentData.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <cstring>
#include <memory>

namespace Vesk::AppEngine {

namespace {

constexpr const char* kFileType = "file";
constexpr const char* kStringType = "string";

} // namespace

const bool CSubSkinPersistentData::kRegistered = Runtime::RegisterClass(
    ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId,
    &Runtime::TObjectFactory<CSubSkinPersistentData, DataModel::Objects::IDynamicPropertyValue>::GetInstance());

void* CSubSkinPersistentData::GetMember(const char* id)
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

const void* CSubSkinPersistentData::GetMember(const char* id) const
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

bool CSubSkinPersistentData::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool type = stream.WriteString("srcType", m_kind == kStringSource ? kStringType : kFileType);
    const bool source = stream.WriteString("src", m_source.c_str());
    const bool state = stream.WriteObject("state", m_state);
    // The results are combined only here, so a failed entry does not keep the later ones from
    // being written.
    return type && source && state;
}

bool CSubSkinPersistentData::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (stream.ReadString("srcType", text) && text != nullptr) {
        if (std::strcmp(text, kFileType) == 0)
            m_kind = kFileSource;
        else if (std::strcmp(text, kStringType) == 0)
            m_kind = kStringSource;
    }
    delete[] text;
    // Reset so that a second read that fails without setting the pointer leaves null for the
    // delete below, not the array just freed.
    text = nullptr;
    const bool source = stream.ReadString("src", text);
    if (source)
        m_source = text != nullptr ? text : "";
    delete[] text;
    const bool state = stream.ReadObject("state", m_state);
    // The kind does not count towards the result. An incremental stream is accepted even without
    // source or state; otherwise either one failing gives false, though fields already read stay
    // changed.
    return (source && state) || stream.IsIncremental();
}

} // namespace Vesk::AppEngine
