/*
 * Wraps an XML document as a property value and offers it in two forms: as live streams that
 * GetMember hands out by id, and as one text string when the value itself is serialised. A copy
 * gets a document object of its own. The class registers its factory under its class id during
 * static initialisation.
 */
#include "audio/plugin/state/CDSPStatePropertyValue.h"

#include <cstring>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::Audio::Plugin {

namespace {
constexpr const char* kRootName = "Root";
constexpr const char* kDataName = "data";

bool Is(const char* id, const char* expected)
{
    return id != nullptr && std::strcmp(id, expected) == 0;
}
} // namespace

bool CDSPStatePropertyValue::Registered = Runtime::RegisterClass(
    ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId,
    &Runtime::TObjectFactory<CDSPStatePropertyValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance());

CDSPStatePropertyValue::CDSPStatePropertyValue() : m_document(std::make_unique<Serialization::CXmlDataObject>(kRootName)) {}

CDSPStatePropertyValue::CDSPStatePropertyValue(const CDSPStatePropertyValue& other)
    : IDynamicPropertyValue(other), m_document(std::make_unique<Serialization::CXmlDataObject>(*other.m_document))
{
}

void* CDSPStatePropertyValue::GetMember(const char* id)
{
    // The cast to the stream interface must come before the conversion to void*, because the
    // caller casts back to exactly that type and a base class may sit at another address than the
    // object.
    return Is(id, WriteStreamId) ? static_cast<Serialization::IWriteDataStream*>(m_document.get()) : nullptr;
}

const void* CDSPStatePropertyValue::GetMember(const char* id) const
{
    return Is(id, ReadStreamId) ? static_cast<const Serialization::IReadDataStream*>(m_document.get()) : nullptr;
}

bool CDSPStatePropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    char* text = nullptr;
    const bool printed = m_document->SaveToText(text);
    // A document that cannot be printed is written as an empty string, so the result reports the
    // write alone.
    const bool written = stream.WriteString(kDataName, printed && text != nullptr ? text : "");
    delete[] text;
    return written;
}

bool CDSPStatePropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (stream.ReadString(kDataName, text)) {
        const bool parsed = m_document->LoadFromText(text != nullptr ? text : "");
        delete[] text;
        // Text that does not parse is a failure for a complete stream only; an incremental one
        // reports true either way.
        return parsed || stream.IsIncremental();
    }
    // Without "data", a complete stream resets the document and reports false, while an
    // incremental one keeps it and reports true. The reset replaces the object, so stream pointers
    // obtained earlier from GetMember become invalid.
    if (!stream.IsIncremental())
        m_document = std::make_unique<Serialization::CXmlDataObject>(kRootName);
    return stream.IsIncremental();
}

} // namespace Vesk::Audio::Plugin
