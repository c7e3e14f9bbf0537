#pragma once

#include "framework/core/core/C2DSize.h"
#include "framework/graphics/native/CNativeImage.h"

namespace Vesk::Graphics {

// An image held as a native image. Used by one thread at a time.
class IImage {
public:
    virtual const CNativeImage* GetNativeImage() const = 0;
    virtual CNativeImage* GetNativeImage() = 0;
    // 0 x 0 for a null image.
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

} // namespace Vesk::Graphics
