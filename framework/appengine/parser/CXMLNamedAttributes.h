#pragma once
#include "framework/core/containers/CNamedAttributes.h"

#include <string>

namespace Vesk::AppEngine {

// Attributes of one element as the XML reader reports them: names and values arrive as the
// library's UTF-16 strings and are kept as UTF-8. Main thread.
class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
    virtual void SetXMLValue(const char16_t* name, const char16_t* value);
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. out is replaced.
void TranscodeToUTF8(const char16_t* text, std::string& out);

} // namespace Vesk::AppEngine
