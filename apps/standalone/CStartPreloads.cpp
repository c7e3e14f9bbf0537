#include "apps/standalone/CStartPreloads.h"

#include "framework/appengine/xmlreader/XmlReaderModule.h"
#include "framework/graphics/Fonts.h"

namespace VeskExt::StandAlonePlugin {

CStartPreloads::CStartPreloads() : m_thread(&CStartPreloads::Load) {}

CStartPreloads::~CStartPreloads()
{
    m_thread.join();
}

void CStartPreloads::Load()
{
    // The splash screen's text and the skin's first pass ask for the system font first.
    (void)Vesk::Graphics::GetDefaultFontDescription();
    Vesk::AppEngine::SetUpXmlReaderLibrary();
}

} // namespace VeskExt::StandAlonePlugin
