#pragma once
#include "framework/core/containers/CNamedAttributes.h"

#include <string>

namespace Vesk::AppEngine {

// Attributes of one element as the XML reader reports them: names and values arrive as the
// library's UTF-16 strings and are kept as UTF-8. Main thread.
class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
    // The texts of one attribute while they are transcoded: a caller that reads element after
    // element keeps one, so that their room is made once.
    struct STranscoded {
        std::string name;
        std::string value;
    };

    using CNamedAttributes::CNamedAttributes;
    virtual void SetXMLValue(const char16_t* name, const char16_t* value);
    // SetXMLValue with the caller's room for the transcoded texts.
    void SetXMLValue(const char16_t* name, const char16_t* value, STranscoded& transcoded);
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. out is replaced.
void TranscodeToUTF8(const char16_t* text, std::string& out);

} // namespace Vesk::AppEngine
