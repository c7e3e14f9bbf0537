#pragma once
// Opaque bitmap images made in memory for drawer tests: a solid colour, or a film strip whose
// frames (stacked vertically) each have a colour of their own.
#include "framework/core/core/CColor.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include <functional>
#include <memory>

namespace Vesk::TestSupport {

// Colour of pixel (x, y).
inline Graphics::CSharedBitmapResource* MakeImage(int width, int height, const std::function<Core::CColor(int, int)>& color)
{
    auto* bitmap = new Graphics::CDIBBitmap(Core::C2DSize(width, height), 32);
    std::unique_ptr<Graphics::IRGBPixelAccess> access(bitmap->CreatePixelAccess());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            access->SetPixel(Core::C2DPoint(x, y), color(x, y));
    return new Graphics::CSharedBitmapResource(bitmap, false, nullptr, "test", 1.0);
}

inline Graphics::CSharedBitmapResource* MakeSolidImage(int width, int height, Core::CColor color)
{
    return MakeImage(width, height, [color](int, int) { return color; });
}

// frames frames of width x frameHeight, frame k in frameColor(k).
inline Graphics::CSharedBitmapResource* MakeFilmStrip(int width, int frameHeight, int frames,
                                                      const std::function<Core::CColor(int)>& frameColor)
{
    return MakeImage(width, frameHeight * frames, [frameHeight, &frameColor](int, int y) { return frameColor(y / frameHeight); });
}

} // namespace Vesk::TestSupport
