#pragma once
// The compact text of an XML data object, and a data object parsed from a text.
#include <memory>
#include <string>

#include "framework/core/serialization/CXmlDataObject.h"

namespace Vesk::TestSupport {

inline const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

inline std::string XmlText(const Serialization::CXmlDataObject& object)
{
    char* text = nullptr;
    if (!object.SaveToText(text))
        return {};
    const std::unique_ptr<char[]> owned(text);
    return text;
}

// A document parsed from the declaration followed by body (for example "<Root a=\"1\"/>").
inline std::unique_ptr<Serialization::CXmlDataObject> XmlFromBody(const std::string& body)
{
    auto object = std::make_unique<Serialization::CXmlDataObject>();
    const std::string text = std::string(kXmlDeclaration) + body;
    if (!object->LoadFromText(text.c_str()))
        return nullptr;
    return object;
}

} // namespace Vesk::TestSupport
