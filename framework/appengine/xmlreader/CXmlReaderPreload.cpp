#include "framework/appengine/xmlreader/CXmlReaderPreload.h"

#include <string>

#include "framework/appengine/xmlreader/XmlReaderModule.h"

namespace Vesk::AppEngine {

namespace {

// Limits for a session that reads nothing.
constexpr SXmlReaderLimits kIdleLimits{1u << 20, 0};

} // namespace

CXmlReaderPreload::CXmlReaderPreload() : m_thread(&CXmlReaderPreload::Load) {}

CXmlReaderPreload::~CXmlReaderPreload()
{
    m_thread.join();
}

void CXmlReaderPreload::Load()
{
    std::string failure;
    IXmlReaderLibrary* library = LoadXmlReaderLibrary(failure);
    // The library is set up with its first session.
    if (IXmlReaderSession* session = library != nullptr ? library->CreateSession(kIdleLimits) : nullptr)
        session->Destroy();
}

} // namespace Vesk::AppEngine
