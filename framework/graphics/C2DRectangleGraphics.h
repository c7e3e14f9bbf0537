#pragma once

#include "framework/core/core/CColor.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::Graphics {

// A one-pixel frame round the area. Main thread.
class C2DRectangleGraphics : public C2DGraphicsBase {
public:
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return false; }
    bool SetOpacity(double opacity) override
    {
        m_opacity = opacity;
        return true;
    }
    bool IsTransparent() override { return true; }
    // Invalidates when a byte changed.
    void SetColor(const Core::CColor& color);

private:
    Core::CColor m_color{255, 255, 255};
    double m_opacity = 1.0;
};

} // namespace Vesk::Graphics
