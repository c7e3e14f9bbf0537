// The XML form: a "plist" element holding one value element (dict, array,
// string, integer, real, true, false, date, data), indented with tabs.
#include "platform/corefoundation/CFPropertyList.h"

#include <tinyxml2.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Vesk::Platform::CF {

namespace {

// Leaves the plist element open; XMLPropertyListWrite closes it after the value.
constexpr const char* kXMLHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\">\n";
constexpr const char* kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Seconds from 1970-01-01 to 2001-01-01.
constexpr double kEpochShift = 978307200.0;

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. Bytes past the end count as
// zero and their digits become '='. The single byte 77 gives the digits 19 and 16, so TQ==.
std::string Base64(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += kBase64Digits[(n >> 18) & 63];
        out += kBase64Digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64Digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64Digits[n & 63] : '=';
    }
    return out;
}

// Collects 6 bits per digit and emits three bytes for every four digits. White space and '=' are
// skipped wherever they stand, so the size of the last group follows from its digit count alone.
// Bytes are appended to out, which may already hold some when the result is false.
bool UnBase64(const char* text, std::vector<uint8_t>& out)
{
    uint32_t bits = 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '=' || std::isspace(static_cast<unsigned char>(*p)))
            continue;
        // The loop ends at the NUL, so strchr cannot match the terminator of the digit table.
        const char* at = std::strchr(kBase64Digits, *p);
        if (!at)
            return false;
        bits = (bits << 6) | static_cast<uint32_t>(at - kBase64Digits);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A lone digit carries 6 bits, too few for a byte.
    if (count == 1)
        return false;
    // 12 bits, the low 4 of them padding: TQ gives 1232, and 1232 >> 4 is 77.
    if (count == 2)
        out.push_back(static_cast<uint8_t>(bits >> 4));
    // 18 bits, the low 2 of them padding: TWE gives 79236, from which the shifts take 77 and 97.
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return true;
}

// Covers element text only; quotes are left alone, so the result does not suit attribute values.
// Working byte by byte is fine for UTF-8, whose multi-byte sequences contain no ASCII bytes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string DateText(double seconds)
{
    // floor moves to the earlier second also before 1970, where a plain cast would round towards
    // zero. Fractions of a second are lost: -0.5 is written as 2000-12-31T23:59:59Z.
    time_t t = static_cast<time_t>(std::floor(seconds + kEpochShift));
    struct tm parts {};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

bool ParseDate(const char* text, double& seconds)
{
    struct tm parts {};
    char zone = 0;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour,
                    &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return false;
    // struct tm counts years from 1900 and months from 0. For 2001-01-02T00:00:00Z the fields
    // become 101 and 0, and the result is 86400.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    seconds = static_cast<double>(timegm(&parts)) - kEpochShift;
    return true;
}

// std::to_chars ignores the locale, so the decimal separator stays a point, and it gives a double
// the shortest digits that read back to the same value. Real 1.0 comes out as 1; only the element
// name keeps it a real.
template <class T>
std::string NumberText(T value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Appends a value tree to one string; depth is both the indent in tabs and the nesting measure. On
// false the text may be half written and must be thrown away.
class CXMLWriter {
public:
    bool Write(CFTypeRef object, int depth)
    {
        if (!object)
            return false;
        std::string indent(static_cast<size_t>(depth), '\t');
        if (auto* array = CFCast<CFArray>(object))
            return WriteArray(array, depth, indent);
        if (auto* dict = CFCast<CFDictionary>(object))
            return WriteDictionary(dict, depth, indent);
        // Arrays and dictionaries were handled above and write the indent themselves, as they need
        // it for the closing tag too.
        m_out += indent;
        if (auto* s = CFCast<CFString>(object))
            m_out += "<string>" + Escape(StringGetUTF8(s)) + "</string>\n";
        else if (auto* n = CFCast<CFNumber>(object))
            m_out += n->IsReal() ? "<real>" + NumberText(n->GetReal()) + "</real>\n"
                                 : "<integer>" + NumberText(n->GetInteger()) + "</integer>\n";
        else if (auto* b = CFCast<CFBoolean>(object))
            m_out += b->GetValue() ? "<true/>\n" : "<false/>\n";
        else if (auto* d = CFCast<CFDate>(object))
            m_out += "<date>" + DateText(d->GetSeconds()) + "</date>\n";
        else if (auto* data = CFCast<CFData>(object))
            m_out += "<data>" + Base64(data->GetBytes()) + "</data>\n";
        else
            return false;
        return true;
    }

    std::string& Text() { return m_out; }

private:
    bool WriteArray(CFArrayRef array, int depth, const std::string& indent)
    {
        // The same limit as in ReadElement, so nesting that can be written can also be read. It
        // also ends the recursion if an array contains itself.
        if (depth >= kPropertyListMaxDepth)
            return false;
        if (array->GetCount() == 0) {
            m_out += indent + "<array/>\n";
            return true;
        }
        m_out += indent + "<array>\n";
        for (long i = 0; i < array->GetCount(); ++i)
            if (!Write(array->GetAt(i), depth + 1))
                return false;
        m_out += indent + "</array>\n";
        return true;
    }

    bool WriteDictionary(CFDictionaryRef dict, int depth, const std::string& indent)
    {
        if (depth >= kPropertyListMaxDepth)
            return false;
        if (dict->GetCount() == 0) {
            m_out += indent + "<dict/>\n";
            return true;
        }
        m_out += indent + "<dict>\n";
        for (long i = 0; i < dict->GetCount(); ++i) {
            // The key stands one tab deeper than the dict tag, level with its value, which is
            // written at depth + 1.
            m_out += indent + "\t<key>" + Escape(StringGetUTF8(dict->GetKeyAt(i))) + "</key>\n";
            if (!Write(dict->GetValueAt(i), depth + 1))
                return false;
        }
        m_out += indent + "</dict>\n";
        return true;
    }

    std::string m_out;
};

// GetText gives null for an element without text, such as an empty string element; callers can
// then rely on a valid pointer.
const char* TextOf(const tinyxml2::XMLElement* element)
{
    const char* text = element->GetText();
    return text ? text : "";
}

// Returns a new object, or null for malformed text or an unknown element name. The callers pass
// null upwards, so one bad value rejects the whole list.
CFTypeRef ReadScalar(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = TextOf(element);
    if (std::strcmp(name, "string") == 0)
        return StringCreateWithUTF8(text);
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
        return new CFBoolean(name[0] == 't');
    if (std::strcmp(name, "integer") == 0) {
        int64_t value = 0;
        const char* end = text + std::strlen(text);
        auto result = std::from_chars(text, end, value);
        // from_chars stops at the first character that does not fit, so 12a ends before the end of
        // the text and is refused, as is surrounding white space. A value outside the int64_t
        // range sets ec.
        return result.ec == std::errc() && result.ptr == end && result.ptr != text ? new CFNumber(value) : nullptr;
    }
    if (std::strcmp(name, "real") == 0) {
        double value = 0;
        const char* end = text + std::strlen(text);
        auto result = std::from_chars(text, end, value);
        return result.ec == std::errc() && result.ptr == end && result.ptr != text ? new CFNumber(value) : nullptr;
    }
    if (std::strcmp(name, "date") == 0) {
        double seconds = 0;
        return ParseDate(text, seconds) ? new CFDate(seconds) : nullptr;
    }
    if (std::strcmp(name, "data") == 0) {
        std::vector<uint8_t> bytes;
        return UnBase64(text, bytes) ? new CFData(std::move(bytes)) : nullptr;
    }
    return nullptr;
}

// Declared ahead because arrays and dictionaries read their elements through it, and it in turn
// calls them.
CFTypeRef ReadElement(const tinyxml2::XMLElement* element, int depth);

CFTypeRef ReadArray(const tinyxml2::XMLElement* element, int depth)
{
    auto* array = new CFArray;
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CFTypeRef item = ReadElement(child, depth + 1);
        if (!item) {
            // Dropping the array also releases the elements appended so far.
            Release(array);
            return nullptr;
        }
        array->Append(item);
        // Append took a reference of its own; without this release the item would leak.
        Release(item);
    }
    return array;
}

// Walks the children in pairs, a key element followed by its value element.
CFTypeRef ReadDictionary(const tinyxml2::XMLElement* element, int depth)
{
    auto* dict = new CFDictionary;
    for (auto* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const tinyxml2::XMLElement* valueElement = key->NextSiblingElement();
        CFStringRef name = std::strcmp(key->Name(), "key") == 0 ? StringCreateWithUTF8(TextOf(key)) : nullptr;
        CFTypeRef value = name && valueElement ? ReadElement(valueElement, depth + 1) : nullptr;
        // A repeated key replaces the earlier value but keeps the earlier position.
        if (value)
            dict->SetValue(name, value);
        Release(name);
        Release(value);
        // Null here covers each failure: an element that is not a key, an ill-formed name, a key
        // without a value, or a value that cannot be read.
        if (!value) {
            Release(dict);
            return nullptr;
        }
        // Steps onto the value, so that the loop's own step reaches the next key.
        key = valueElement;
    }
    return dict;
}

CFTypeRef ReadElement(const tinyxml2::XMLElement* element, int depth)
{
    const char* name = element->Name();
    if (std::strcmp(name, "array") == 0 || std::strcmp(name, "dict") == 0) {
        // The outermost value has depth 0, so containers can nest kPropertyListMaxDepth levels;
        // scalars inside the deepest one are still accepted.
        if (depth >= kPropertyListMaxDepth)
            return nullptr;
        return name[0] == 'a' ? ReadArray(element, depth) : ReadDictionary(element, depth);
    }
    return ReadScalar(element, name);
}

} // namespace

CFTypeRef XMLPropertyListRead(const uint8_t* bytes, size_t size)
{
    // The size is checked before parsing, so an oversized input costs no parse.
    if (!bytes || size > kPropertyListMaxBytes)
        return nullptr;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(bytes), size) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* value = root ? root->FirstChildElement() : nullptr;
    // The objects hold their own data, so they outlive doc, which is destroyed on return.
    return value ? ReadElement(value, 0) : nullptr;
}

bool XMLPropertyListWrite(CFTypeRef list, std::vector<uint8_t>& out)
{
    CXMLWriter writer;
    writer.Text() = kXMLHeader;
    if (!writer.Write(list, 0))
        return false;
    writer.Text() += "</plist>\n";
    // out is replaced only here, so a failed write leaves it as it was.
    out.assign(writer.Text().begin(), writer.Text().end());
    return true;
}

} // namespace Vesk::Platform::CF
