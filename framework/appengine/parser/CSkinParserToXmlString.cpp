#include "framework/appengine/parser/CSkinParserToXmlString.h"

#include "framework/core/coreutilities/XmlTextEscaping.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Vesk::AppEngine {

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
            CoreUtilities::AppendEscapedXmlText(tag, values->GetValue(), false);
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
