#pragma once
#include "framework/core/serialization/CXmlBaseDataObject.h"
#include "framework/core/serialization/CXmlDocHolder.h"

namespace Vesk::Serialization {

// A whole XML document with a data stream on its root element: the form of presets, settings,
// plug-in states and clipboard contents. New documents start with the XML declaration and one root
// element.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
public:
    explicit CXmlDataObject(const char* rootName = "Root", std::int32_t mode = eAttributeMode);
    // Takes the other's mode, context and incremental flag and a parsed copy of its text.
    CXmlDataObject(const CXmlDataObject& other);
    CXmlDataObject& operator=(const CXmlDataObject&) = delete;
    ~CXmlDataObject() override;

    // Prints the document compactly into a new[] text that the caller frees with delete[]; always true.
    bool SaveToText(char*& text) const;
    // Replaces the document by the parsed text (length -1: up to the NUL). On success the first element,
    // whatever its name, becomes current. A document with text beside its root element is refused, so
    // that whatever loads also saves into a form that loads again. On failure the document is empty and
    // every access fails.
    bool LoadFromText(const char* text, long long length = -1);
    bool LoadFromFile(const char* path);
    // Writes the document in indented form beside the file and renames it over (System::CReplacingFile):
    // false, the old file kept as it was, when it could not be written whole.
    bool SaveToFile(const char* path) const;

private:
    // The end of both loads: keeps a sound parsed document and makes its first element current.
    bool TakeParsed(bool parsed);
};

} // namespace Vesk::Serialization
