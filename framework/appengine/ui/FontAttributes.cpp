/*
 * Turns the font attributes of an element into calls on a font description that already holds the
 * inherited settings. The texts are gathered first, then one size text is chosen, computed against
 * the font's current size and set together with the mode, and the style flags follow. Because a
 * relative size starts from what the font holds on entry, applying the same attributes twice to
 * one font compounds it: "150%" takes 12 to 18 and then to 27.
 */
#include "framework/appengine/ui/FontAttributes.h"

#include "framework/datamodel/objects/NumberText.h"
#include "framework/gui/layout/LayoutRounding.h"

#include <cctype>
#include <cstring>

namespace Vesk::AppEngine {

namespace {

// Blanks, an optional sign, then at least one digit.
bool BeginsWithInteger(const char* text)
{
    if (text == nullptr)
        return false;
    // The cast keeps characters above 127 from reaching isspace as negative values, which is
    // undefined. The loop stops at the terminator, which is not a blank. "  +2" and "12px" pass;
    // "+" and "px12" do not.
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

bool Is(const char* value, const char* expected)
{
    return value != nullptr && std::strcmp(value, expected) == 0;
}

void ApplyStyleAttributes(Graphics::IFontDescription& font, const SFontAttributeTexts& texts)
{
    // The "normal" and "none" branches are needed to switch off a setting the font inherited; a
    // text such as "600" matches neither branch and changes nothing.
    if (Is(texts.weight, "bold"))
        font.SetWeight(700);
    else if (Is(texts.weight, "normal"))
        font.SetWeight(400);
    if (Is(texts.decoration, "underline"))
        font.SetUnderline(true);
    else if (Is(texts.decoration, "none"))
        font.SetUnderline(false);
    if (Is(texts.style, "italic"))
        font.SetItalic(true);
    else if (Is(texts.style, "normal"))
        font.SetItalic(false);
    const char* quality = texts.quality;
    if (Is(quality, "cleartype"))
        font.SetQuality(Graphics::kFontQualityClearType);
    else if (Is(quality, "anti_alias"))
        font.SetQuality(Graphics::kFontQualityAntiAlias);
    else if (Is(quality, "no_anti_alias"))
        font.SetQuality(Graphics::kFontQualityNoAntiAlias);
    else if (Is(quality, "default"))
        font.SetQuality(Graphics::kFontQualityDefault);
}

} // namespace

SFontAttributeTexts ReadFontAttributeTexts(const Containers::IConstNamedAttributes& attributes)
{
    // The pointers are stored as GetValue returns them, without copying the text, so use the
    // result only while they remain valid.
    SFontAttributeTexts texts;
    texts.face = attributes.GetValue("font_face");
    texts.sizeMode = attributes.GetValue("font_size_mode");
    texts.size = attributes.GetValue("font_size");
    texts.height = attributes.GetValue("font_height");
    texts.weight = attributes.GetValue("font_weight");
    texts.decoration = attributes.GetValue("text_decoration");
    texts.style = attributes.GetValue("font_style");
    texts.quality = attributes.GetValue("font_quality");
    return texts;
}

const char* FindFontSizeText(const Containers::IConstNamedAttributes& attributes)
{
    return FindFontSizeText(attributes.GetValue("font_size"), attributes.GetValue("font_height"));
}

const char* FindFontSizeText(const char* size, const char* height)
{
    // The text is returned whole, since ComputeFontSize still has to find a '%' or a sign in it.
    // With size "big" and height "14" the result is "14".
    if (BeginsWithInteger(size))
        return size;
    return BeginsWithInteger(height) ? height : nullptr;
}

SFontSize ComputeFontSize(const char* text, int inheritedSize, double scale)
{
    // The text must not be null, because strchr and strpbrk read it below; FindFontSizeText's null
    // result has to be filtered out by the caller.
    std::int32_t n = 0;
    DataModel::Objects::NumberText::ParseInt32(text, n);
    SFontSize result;
    if (std::strchr(text, '%') != nullptr) {
        // "150%" over an inherited 12 gives 18. The scale is left out here, as the inherited size
        // is taken as it stands.
        result.size = Layout::TruncateToInt(static_cast<double>(inheritedSize) * n / 100.0);
        result.relative = true;
    } else {
        result.size = Layout::RoundToInt(scale * n);
    }
    // Runs after the percentage branch and replaces its result, so a text with both a '%' and a
    // sign counts as a step. The sign is already part of n: "-2" at scale 1.5 is a step of -3,
    // taking 12 to 9, while an inherited 2 would reach -1 and becomes 0.
    if (std::strpbrk(text, "+-") != nullptr) {
        const int grown = Layout::RoundToInt(static_cast<double>(inheritedSize) + Layout::RoundToInt(scale * n));
        result.size = grown < 1 ? 0 : grown;
        result.relative = true;
    }
    return result;
}

std::string ApplyFontAttributeValues(Graphics::IFontDescription& font, int& sizeMode,
                                     const Containers::IConstNamedAttributes& attributes, double scale, const char* elementName)
{
    return ApplyFontAttributeValues(font, sizeMode, ReadFontAttributeTexts(attributes), scale, elementName);
}

std::string ApplyFontAttributeValues(Graphics::IFontDescription& font, int& sizeMode, const SFontAttributeTexts& texts,
                                     double scale, const char* elementName)
{
    const char* face = texts.face;
    if (face != nullptr && face[0] != '\0')
        font.SetFaceName(face);
    // Saved before sizeMode is overwritten at the end, for the comparison that decides on the
    // warning.
    const int inheritedMode = sizeMode;
    const char* modeText = texts.sizeMode;
    const int mode = Is(modeText, "character") ? Graphics::kFontSizeInPoints
                     : Is(modeText, "cell")    ? Graphics::kFontSizeInPixels
                                               : inheritedMode;
    std::string warning;
    if (const char* sizeText = FindFontSizeText(texts.size, texts.height)) {
        const SFontSize size = ComputeFontSize(sizeText, font.GetSize(), scale);
        // A percentage of a size counted in pixels would be set as points, or the reverse. The
        // size is applied all the same; the caller only gets the text to log.
        if (size.relative && mode != inheritedMode)
            warning = std::string(elementName != nullptr ? elementName : "") + " font_size=" + sizeText +
                      ": mixing font size modes may result in unexpected font size";
        font.SetSize(size.size, mode);
    }
    // Updated even without a size text, in which case SetSize was not called and the font was not
    // given the new mode.
    sizeMode = mode;
    ApplyStyleAttributes(font, texts);
    return warning;
}

} // namespace Vesk::AppEngine
