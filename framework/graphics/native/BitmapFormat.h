#pragma once

#include "framework/core/core/C2DSize.h"

#include <cstddef>

namespace Vesk::Graphics {

// Bitmap-info values of the pixel formats.
inline constexpr int kBitmapInfoPremultipliedFirst32 = 8194; // 0x2002
inline constexpr int kBitmapInfoSkipFirst32 = 8198;          // 0x2006
inline constexpr int kBitmapInfoSkipFirst16 = 4102;          // 0x1006
// The largest bitmap made from outside input (64 megapixels).
inline constexpr std::size_t kMaxBitmapPixels = std::size_t{64} << 20;

// The memory layout of a bitmap context of one depth.
struct BitmapFormat {
    bool grey = false;
    int bitmapInfo = 0;
    int bytesPerRow = 0; // 0: no context can be made
    int bitsPerComponent = 0;
};

// 32 -> RGB, 0x2002, width x 4, 8; 24 -> RGB, 0x2006, width x 4, 8; 16 -> RGB, 0x1006,
// (width + (width & 1)) x 2, 5; 8 and 1 -> grey, 0, (width + 3) & ~3, 8; others -> 0 bytes per row.
// Any thread.
[[nodiscard]] BitmapFormat GetBitmapFormat(int bitsPerPixel, const Core::C2DSize& size);

} // namespace Vesk::Graphics
