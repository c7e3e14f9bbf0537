#include "framework/appengine/parser/CSkinParserToXmlString.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Vesk::AppEngine {

namespace {

void AppendEscaped(std::string& out, const char* text)
{
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (c < 32) {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", c);
                out += reference;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

} // namespace

bool CSkinParserToXmlString::HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes,
                                                bool& handled)
{
    const bool result = CSkinParser::HandleStartElement(name, attributes, handled);
    if (!handled) {
        std::string tag = std::string("<") + name;
        std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.NewNamesIterator());
        std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
        for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
            tag += ' ';
            tag += names->GetValue();
            tag += "=\"";
            AppendEscaped(tag, values->GetValue());
            tag += '"';
        }
        tag += ">\n";
        m_text.Append(tag.c_str());
    }
    handled = true;
    return result;
}

bool CSkinParserToXmlString::HandleEndElement(const char* name, bool& handled)
{
    const bool result = CSkinParser::HandleEndElement(name, handled);
    if (!handled)
        m_text.Append((std::string("</") + name + ">\n").c_str());
    handled = true;
    return result;
}

} // namespace Vesk::AppEngine
