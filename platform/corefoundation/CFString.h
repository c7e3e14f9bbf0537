#pragma once
// A text object holding UTF-16 code units, as the system strings the framework
// converts to and from UTF-8.
#include "platform/corefoundation/CFBase.h"

#include <string>

namespace Vesk::Platform::CF {

class CFString final : public CFObject {
public:
    explicit CFString(std::u16string units) : fUnits(std::move(units)) {}
    const std::u16string& GetUnits() const { return fUnits; }
    std::u16string& GetMutableUnits() { return fUnits; }

private:
    std::u16string fUnits;
};

using CFStringRef = CFString*;

// From UTF-8 text (+1 reference); null for null or ill-formed text.
CFStringRef StringCreateWithUTF8(const char* text);
// A copy that the caller may change in place (+1 reference); null for null.
CFStringRef StringCreateMutableCopy(CFStringRef string);
// Number of UTF-16 code units; 0 for null.
long StringGetLength(CFStringRef string);
// Bytes that the UTF-8 form of that many code units can take at most.
long StringGetMaximumUTF8Size(long length);
// Case mapping in place by the rules of the user's locale (the environment's
// LC_CTYPE, or C.UTF-8 when that is not a UTF-8 locale). Unpaired surrogates
// are kept as they are.
void StringLowercase(CFStringRef string);
void StringUppercase(CFStringRef string);

} // namespace Vesk::Platform::CF
