/*
 * Maps a bitmap depth to its channel layout and padded row size, counting a negative width as 0.
 */
#include "framework/graphics/native/BitmapFormat.h"

namespace Vesk::Graphics {

BitmapFormat GetBitmapFormat(int bitsPerPixel, const Core::C2DSize& size)
{
    BitmapFormat format;
    int const width = size.width > 0 ? size.width : 0;
    switch (bitsPerPixel) {
    case 32: format = {false, kBitmapInfoPremultipliedFirst32, width * 4, 8}; break;
    case 24: format = {false, kBitmapInfoSkipFirst32, width * 4, 8}; break;
    // Rows hold an even number of pixels: width 5 gives 6 x 2 = 12 bytes.
    case 16: format = {false, kBitmapInfoSkipFirst16, (width + (width & 1)) * 2, 5}; break;
    case 8:
    // One byte per pixel even for depth 1, rounded up to four: width 5 gives 8.
    case 1: format = {true, 0, (width + 3) & ~3, 8}; break;
    default: break;
    }
    return format;
}

} // namespace Vesk::Graphics
