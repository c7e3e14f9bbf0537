#pragma once
#include "framework/appengine/xmlreader/IXmlReaderSession.h"

namespace Vesk::AppEngine {

// The XML reader module's entry: the library behind every session, set up once per process by
// the module's first entry call and kept until the process ends. Any thread.
class IXmlReaderLibrary {
public:
    // Null when the XML library could not be set up.
    [[nodiscard]] virtual IXmlReaderSession* CreateSession(const SXmlReaderLimits& limits) = 0;

protected:
    ~IXmlReaderLibrary() = default;
};

// The module's only export: extern "C" IXmlReaderLibrary* <kXmlReaderEntry>(int interfaceVersion),
// null for a version it does not speak.
inline constexpr const char* kXmlReaderEntry = "LumbraXmlReaderLibrary";
inline constexpr int kXmlReaderInterfaceVersion = 1;
inline constexpr const char* kXmlReaderModuleName = "liblumbra_xmlreader.so";

} // namespace Vesk::AppEngine
