#pragma once

#include "framework/graphics/IFontDescription.h"
#include "framework/graphics/native/CNativeFont.h"

namespace Vesk::Graphics {

// A font: a description realised as a native font on demand. Used by one thread at a time.
class IFont {
public:
    virtual IFontDescription& GetDescription() = 0;
    virtual const IFontDescription& GetConstDescription() const = 0;
    // The point size of the native font; 0 without one. The context does not change the result.
    virtual double GetSizeIn(void* context) = 0;
    // A new font of the same class with a copy of the description, owned by the caller.
    [[nodiscard]] virtual IFont* Clone() const = 0;
    // Still owned by the font; may be null.
    virtual NativeFontRef GetNativeFont() = 0;
    virtual NativeFontRef GetNativeFont() const = 0;
    virtual ~IFont() = default;
    virtual void CopyFrom(const IFont& other) = 0;
};

} // namespace Vesk::Graphics
