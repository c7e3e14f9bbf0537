/*
 * Wraps raw bitmap memory in the pixel access for its depth and computes how many bytes that
 * memory takes. Both switches pad rows to four bytes and must stay in step.
 */
#include "framework/graphics/TDIBPixelAccess.h"

#include "framework/core/core/C2DSize.h"

namespace Vesk::Graphics {

IRGBPixelAccess* CreateDIBPixelAccess(void* bits, int bitsPerPixel, const Core::C2DSize& size)
{
    if (!bits)
        return nullptr;
    int const w = size.width;
    switch (bitsPerPixel) {
    case 32: return new TDIBPixelAccess<CDIB32BGRIterator>(bits, w, size.height, w);
    // The stride is in bytes here, so width 5 gives 15, padded to 16; the 16-bit form counts
    // words, where 5 gives 6.
    case 24: return new TDIBPixelAccess<CDIB24BGRIterator>(bits, w, size.height, (3 * w + 3) & ~3);
    case 16: return new TDIBPixelAccess<CDIB16BGRIterator>(bits, w, size.height, w + (w & 1));
    case 8: return new TDIBPixelAccess<CDIB8MonoIterator>(bits, w, size.height, (w + 3) & ~3);
    default: return nullptr;
    }
}

std::size_t GetDIBByteCount(int bitsPerPixel, const Core::C2DSize& size)
{
    // Tested before the casts, since a negative size would turn into a huge unsigned one.
    if (size.width <= 0 || size.height <= 0)
        return 0;
    auto const w = static_cast<std::size_t>(size.width);
    auto const h = static_cast<std::size_t>(size.height);
    switch (bitsPerPixel) {
    case 8: return ((w + 3) & ~std::size_t{3}) * h;
    case 16: return (w + (w & 1)) * 2 * h;
    case 24: return ((3 * w + 3) & ~std::size_t{3}) * h;
    case 32: return w * 4 * h;
    default: return 0;
    }
}

} // namespace Vesk::Graphics
