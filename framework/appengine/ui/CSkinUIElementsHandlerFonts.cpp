// The font side of the element handler: the font attributes of an element over the text-style
// entry it inherits, and LOAD_FONT, which makes the fonts of a file in the skin's folder available
// to this process for as long as the skin is loaded.

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontAttributes.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/SkinPaths.h"

#include <string>

namespace Vesk::AppEngine {

void CSkinUIElementsHandler::ApplyFontAttributes(STextStyle& entry, const SFontAttributeTexts& texts)
{
    const std::string warning = ApplyFontAttributeValues(entry.font.GetDescription(), entry.sizeMode, texts,
                                                         GetPixelScaleFactor(), m_parser->GetCurrentElementName());
    if (!warning.empty())
        Log(1, warning);
}

bool CSkinUIElementsHandler::OnLoadFontStart(const Containers::IConstNamedAttributes& attributes)
{
    const char* file = attributes.GetValue("file");
    if (file == nullptr) {
        Log(0, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // Font files come from the skin's own folder only; a name that leaves it is logged and refused.
    std::string path;
    bool registered = false;
    if (Graphics::ResolveSkinPath(m_parser->GetSkinFolder(), file, path, m_log)) {
        // Unregistering first lets a second LOAD_FONT of the file, or a reload, succeed.
        Graphics::UnregisterFontFile(path.c_str());
        registered = Graphics::RegisterFontFile(path.c_str());
        m_skinData->AddFontFile(path.c_str());
    }
    if (!registered && !Containers::AttributeEquals(attributes, "ignore_missing", "true")) {
        Log(0, "Could not load font " + (path.empty() ? std::string(file) : path));
        return false;
    }
    return true;
}

} // namespace Vesk::AppEngine
