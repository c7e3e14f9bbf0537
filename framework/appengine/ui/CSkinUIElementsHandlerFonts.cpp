// STAND-IN, owned by the layout branch: the font attributes of an element over the text-style
// entry it inherits. The layout branch's file of this name replaces this one whole.

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontAttributes.h"

namespace Vesk::AppEngine {

void CSkinUIElementsHandler::ApplyFontAttributes(STextStyle& entry, const Containers::IConstNamedAttributes& attributes)
{
    const std::string warning = ApplyFontAttributeValues(entry.font.GetDescription(), entry.sizeMode, attributes,
                                                         GetPixelScaleFactor(), m_parser->GetCurrentElementName());
    if (!warning.empty())
        Log(1, warning);
}

} // namespace Vesk::AppEngine
