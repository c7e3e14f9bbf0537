#pragma once
#include "framework/appengine/parser/CSkinParser.h"

namespace Vesk::AppEngine {

// A parser that writes every element no handler claims back out as XML text: expanded markup
// (definitions, substitution, templates and REPEAT applied) becomes plain markup, as inline SVG
// needs it. One tag per line, no declaration, no indentation, no self-closing tags. Attribute
// values are escaped completely, every '&' included, so that no value can end its attribute or add
// markup. Main thread.
class CSkinParserToXmlString : public CSkinParser {
public:
    explicit CSkinParserToXmlString(Core::IMessageLog* log) : CSkinParser(log) {}

    const Core::CCharString& GetText() const { return m_text; }

protected:
    bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled) override;
    bool HandleEndElement(const char* name, bool& handled) override;

private:
    Core::CCharString m_text;
};

} // namespace Vesk::AppEngine
