/*
 * Answers size and depth from the native image in the shared holder; without one, the size is
 * default-constructed and the depth 0.
 */
#include "framework/graphics/CImage.h"

namespace Vesk::Graphics {

Core::C2DSize CImage::GetSize() const
{
    const CNativeImage* image = GetNativeImage();
    return image ? Core::C2DSize(image->GetWidth(), image->GetHeight()) : Core::C2DSize();
}

int CImage::GetBitsPerPixel() const
{
    const CNativeImage* image = GetNativeImage();
    return image ? image->GetBitsPerPixel() : 0;
}

} // namespace Vesk::Graphics
