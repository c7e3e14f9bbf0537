#pragma once

#include "framework/graphics/Rectangle.h"
#include "framework/graphics/native/CNativeFont.h"

#include <utility>

namespace Vesk::Graphics {

class IFont;

// Text extent modes.
inline constexpr int kTextBoundaries = 0;
inline constexpr int kTextAsTypographicLine = 1;
// Font slants and weights of SelectFontFace.
inline constexpr int kFontSlantNormal = 0;
inline constexpr int kFontSlantItalic = 1;
inline constexpr int kFontWeightNormal = 0;
inline constexpr int kFontWeightBold = 1;

// The font of a draw surface and text measurement.
class IDrawFont {
public:
    // The box of the text relative to its baseline origin.
    virtual Geometry::Rectangle<double> GetTextExtents(const char* text, int mode) = 0;
    // (width, height) of GetTextExtents.
    virtual std::pair<double, double> GetTextSize(const char* text, int mode) = 0;
    virtual void SelectFontFace(const char* family, int slant, int weight) = 0;
    virtual void SetFontSize(double size) = 0;
    // Null selects the default face.
    virtual void SetNativeFont(NativeFontRef font) = 0;
    // Null selects the default face.
    virtual void SetFont(const IFont* font) = 0;
    virtual ~IDrawFont() = default;
};

} // namespace Vesk::Graphics
