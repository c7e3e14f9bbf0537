#pragma once
// The font attributes a skin element may carry over the font it inherits: face, size (absolute,
// a percentage of the inherited size, or a step up or down from it), size mode, weight,
// decoration, style and quality. Every comparison is exact and case-sensitive; an absent or
// unrecognised value leaves the inherited setting. Any thread (pure functions over their
// arguments).
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/graphics/IFontDescription.h"
#include <string>

namespace Vesk::AppEngine {

// The texts of an element's font attributes, null for those it lacks.
struct SFontAttributeTexts {
    const char* face = nullptr;       // font_face
    const char* sizeMode = nullptr;   // font_size_mode
    const char* size = nullptr;       // font_size
    const char* height = nullptr;     // font_height
    const char* weight = nullptr;     // font_weight
    const char* decoration = nullptr; // text_decoration
    const char* style = nullptr;      // font_style
    const char* quality = nullptr;    // font_quality
};
[[nodiscard]] SFontAttributeTexts ReadFontAttributeTexts(const Containers::IConstNamedAttributes& attributes);

// The size text of an element: "font_size" when it begins with an integer (blanks and a sign
// allowed before the digits), else "font_height" under the same test; null when neither does.
[[nodiscard]] const char* FindFontSizeText(const Containers::IConstNamedAttributes& attributes);
[[nodiscard]] const char* FindFontSizeText(const char* size, const char* height);

struct SFontSize {
    int size = 0;
    // A percentage or a step: relative to the inherited size.
    bool relative = false;
};

// The size a size text gives over the inherited size, at the element's pixel scale factor: N is
// the integer the text begins with; "N%" anywhere gives inherited × N ÷ 100 (truncated), a '+' or
// '-' anywhere gives inherited + N × scale (rounded; 0 below 1), otherwise N × scale (rounded).
[[nodiscard]] SFontSize ComputeFontSize(const char* text, int inheritedSize, double scale);

// Applies the font attributes to the font and its size mode (1 character, 0 cell). The size and
// mode go to the font in one call when a size text is given; sizeMode always takes the element's
// mode. Returns the warning to log ("" for none): a relative size under a changed mode mixes
// modes; elementName begins it.
[[nodiscard]] std::string ApplyFontAttributeValues(Graphics::IFontDescription& font, int& sizeMode,
                                                   const Containers::IConstNamedAttributes& attributes, double scale,
                                                   const char* elementName);
// The same for the texts read already.
[[nodiscard]] std::string ApplyFontAttributeValues(Graphics::IFontDescription& font, int& sizeMode,
                                                   const SFontAttributeTexts& texts, double scale, const char* elementName);

} // namespace Vesk::AppEngine
