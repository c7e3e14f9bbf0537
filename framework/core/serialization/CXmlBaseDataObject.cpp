#include "framework/core/serialization/CXmlBaseDataObject.h"

#include "framework/core/coreutilities/Base64.h"
#include "framework/core/serialization/ISerializable.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace Vesk::Serialization {

namespace {

const char* const kNameAttribute = "name";

// Numbers travel as "C"-locale text whatever the user's locale.
template <class T>
bool FormatNumber(const T& value, int precision, std::string& out)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    if (precision > 0)
        stream.precision(precision);
    stream << value;
    if (!stream)
        return false;
    out = stream.str();
    return true;
}

bool OnlySpaceLeft(std::istringstream& stream)
{
    stream >> std::ws;
    return stream.eof();
}

// The printer writes infinities and not-a-numbers as "inf", "-inf", "nan" and "-nan", which stream
// extraction does not accept: recognise them so that every value written reads back.
template <class T>
bool ParseSpecialFloat(const char* text, T& value)
{
    std::string word(text);
    const auto first = word.find_first_not_of(" \t\r\n");
    const auto last = word.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    word = word.substr(first, last - first + 1);
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.erase(0, 1);
    }
    if (word == "inf" || word == "infinity") {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (word == "nan") {
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    return false;
}

// Reads the whole text as one number. A text that is not a number fails, so the caller keeps its
// value instead of receiving a made-up 0.
template <class T>
bool ParseNumber(const char* text, T& value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed{};
    stream >> parsed;
    if (!stream.fail() && OnlySpaceLeft(stream)) {
        value = parsed;
        return true;
    }
    if constexpr (std::is_floating_point_v<T>)
        return ParseSpecialFloat(text, value);
    return false;
}

bool ParseBool(const char* text, bool& value)
{
    long long number = 0;
    if (!ParseNumber(text, number))
        return false;
    value = number != 0;
    return true;
}

const char* TextOfElement(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return nullptr;
    const tinyxml2::XMLNode* child = element->FirstChild();
    if (child == nullptr || child->ToText() == nullptr)
        return nullptr;
    return child->Value();
}

char* CopyText(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

CXmlBaseDataObject::CXmlBaseDataObject(tinyxml2::XMLElement* element, std::int32_t mode,
                                       const Containers::IConstNamedAttributes* context, bool incremental)
    : m_element(element), m_mode(mode), m_context(context), m_incremental(incremental)
{
}

bool CXmlBaseDataObject::IsIncremental() const
{
    return m_incremental;
}

const Containers::IConstNamedAttributes* CXmlBaseDataObject::GetContext() const
{
    return m_context;
}

tinyxml2::XMLElement* CXmlBaseDataObject::FindValueElement(const char* name) const
{
    if (m_element == nullptr || name == nullptr)
        return nullptr;
    for (tinyxml2::XMLElement* child = m_element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (m_mode == eTypedElementMode) {
            const char* valueName = child->Attribute(kNameAttribute);
            if (valueName != nullptr && std::strcmp(valueName, name) == 0)
                return child;
        } else if (std::strcmp(child->Name(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

const char* CXmlBaseDataObject::FindValueText(const char* name) const
{
    if (m_element == nullptr || name == nullptr)
        return nullptr;
    if (m_mode == eAttributeMode)
        return m_element->Attribute(name);
    return TextOfElement(FindValueElement(name));
}

bool CXmlBaseDataObject::HasValue(const char* name) const
{
    if (m_element == nullptr || name == nullptr)
        return false;
    if (m_mode == eAttributeMode && m_element->Attribute(name) != nullptr)
        return true;
    return FindValueElement(name) != nullptr;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    const char* text = FindValueText(name);
    return text != nullptr && ParseBool(text, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, std::int32_t& value) const
{
    const char* text = FindValueText(name);
    return text != nullptr && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadInt64(const char* name, std::int64_t& value) const
{
    const char* text = FindValueText(name);
    return text != nullptr && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    const char* text = FindValueText(name);
    return text != nullptr && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    const char* text = FindValueText(name);
    return text != nullptr && ParseNumber(text, value);
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const
{
    if (!HasValue(name))
        return false;
    text = CopyText(FindValueText(name));
    return true;
}

// The value's Base64 text decoded into new[] bytes (null and size 0 for none).
template <class Size>
bool CXmlBaseDataObject::ReadBase64(const char* name, unsigned char*& data, Size& size) const
{
    if (!HasValue(name))
        return false;
    const char* text = FindValueText(name);
    Size decoded = 0;
    data = text != nullptr ? CoreUtilities::DecodeBase64(text, decoded) : nullptr;
    size = data != nullptr ? decoded : 0;
    return true;
}

bool CXmlBaseDataObject::ReadData64(const char* name, unsigned char*& data, std::size_t& size) const
{
    return ReadBase64(name, data, size);
}

bool CXmlBaseDataObject::ReadData(const char* name, unsigned char*& data, std::int32_t& size) const
{
    return ReadBase64(name, data, size);
}

bool CXmlBaseDataObject::ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const
{
    if (!HasValue(name))
        return false;
    const char* text = FindValueText(name);
    if (text == nullptr)
        return true;
    const std::size_t need = CoreUtilities::DecodedBase64Size(text, std::strlen(text));
    if (buffer == nullptr) {
        capacity = need;
        return true;
    }
    if (capacity < need) {
        capacity = need;
        return false;
    }
    capacity = CoreUtilities::DecodeBase64Into(static_cast<unsigned char*>(buffer), text);
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    tinyxml2::XMLElement* element = FindValueElement(name);
    if (element == nullptr)
        return false;
    CXmlBaseDataObject nested(element, m_mode, m_context, m_incremental);
    return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::CanWrite(const char* name) const
{
    return m_element != nullptr && m_element->GetDocument() != nullptr && name != nullptr;
}

bool CXmlBaseDataObject::WriteText(const char* name, const char* typeElementName, const char* text)
{
    if (!CanWrite(name))
        return false;
    RemoveValue(name);
    const char* value = text != nullptr ? text : "";
    if (m_mode == eAttributeMode) {
        m_element->SetAttribute(name, value);
        return true;
    }
    tinyxml2::XMLDocument* document = m_element->GetDocument();
    tinyxml2::XMLElement* element = document->NewElement(m_mode == eTypedElementMode ? typeElementName : name);
    if (m_mode == eTypedElementMode)
        element->SetAttribute(kNameAttribute, name);
    element->InsertEndChild(document->NewText(value));
    m_element->InsertEndChild(element);
    return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteText(name, "BOOL", value ? "1" : "0");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const std::int32_t& value)
{
    std::string text;
    return CanWrite(name) && FormatNumber(value, 0, text) && WriteText(name, "INTEGER", text.c_str());
}

bool CXmlBaseDataObject::WriteInt64(const char* name, const std::int64_t& value)
{
    std::string text;
    return CanWrite(name) && FormatNumber(value, 0, text) && WriteText(name, "INTEGER64", text.c_str());
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    std::string text;
    return CanWrite(name) && FormatNumber(value, 9, text) && WriteText(name, "FLOAT", text.c_str());
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    std::string text;
    return CanWrite(name) && FormatNumber(value, 17, text) && WriteText(name, "DOUBLE", text.c_str());
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text)
{
    return WriteText(name, "STRING", text);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, std::size_t size)
{
    if (!CanWrite(name))
        return false;
    char* text = CoreUtilities::EncodeBase64(static_cast<const unsigned char*>(data), data != nullptr ? size : 0);
    const bool result = WriteText(name, "DATA", text);
    delete[] text;
    return result;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!CanWrite(name))
        return false;
    RemoveValue(name);
    tinyxml2::XMLDocument* document = m_element->GetDocument();
    tinyxml2::XMLElement* element = document->NewElement(m_mode == eTypedElementMode ? "OBJECT" : name);
    if (m_mode == eTypedElementMode)
        element->SetAttribute(kNameAttribute, name);
    m_element->InsertEndChild(element);
    CXmlBaseDataObject nested(element, m_mode, m_context, m_incremental);
    return object.Serialize(nested);
}

bool CXmlBaseDataObject::RemoveValue(const char* name)
{
    if (m_element == nullptr)
        return false;
    if (name == nullptr)
        return true;
    if (m_mode == eAttributeMode)
        m_element->DeleteAttribute(name);
    if (tinyxml2::XMLElement* element = FindValueElement(name))
        m_element->DeleteChild(element);
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (m_element == nullptr)
        return;
    if (m_mode == eAttributeMode) {
        while (const tinyxml2::XMLAttribute* attribute = m_element->FirstAttribute())
            m_element->DeleteAttribute(attribute->Name());
    }
    m_element->DeleteChildren();
}

} // namespace Vesk::Serialization
