#pragma once
// File URLs: the only kind of URL the framework builds and reads.
#include "platform/corefoundation/CFBase.h"

#include <string>

namespace Vesk::Platform::CF {

class CFURL final : public CFObject {
public:
    explicit CFURL(std::string text) : fText(std::move(text)) {}
    const std::string& GetText() const { return fText; }

private:
    std::string fText;
};

using CFURLRef = CFURL*;

// "file://" + the absolute path with every byte outside the unreserved set
// and '/' percent-encoded; a trailing '/' when isDirectory. Null for a null,
// empty or relative path.
CFURLRef URLCreateFileURLFromPOSIXPath(const char* path, bool isDirectory);
// A URL from its text (+1 reference); null when the text is not a URL
// ("scheme:" followed by something).
CFURLRef URLCreateWithText(const char* text);
// The URL's text.
const char* URLGetText(CFURLRef url);
// The POSIX path of a "file:" URL with an empty or "localhost" host,
// percent-decoded, without a trailing '/' (except for the root). False for any
// other URL or a bad escape; the path never holds a NUL byte.
bool URLCopyPOSIXPath(CFURLRef url, std::string& path);

} // namespace Vesk::Platform::CF
