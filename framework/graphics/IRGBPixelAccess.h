#pragma once

#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/CColor.h"

namespace Vesk::Graphics {

// Per-pixel access to a bitmap's memory. No bounds are tested: callers keep points inside the
// bitmap. Used by the thread that owns the bitmap.
class IRGBPixelAccess {
public:
    virtual Core::CColor GetPixel(const Core::C2DPoint& point) const = 0;
    virtual void SetPixel(const Core::C2DPoint& point, const Core::CColor& color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

} // namespace Vesk::Graphics
