#pragma once

#include "framework/core/core/CColor.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::Graphics {

// A solid colour over the whole area; opaque even at a lower opacity. Main thread.
class CColorDrawer : public C2DGraphicsBase {
public:
    CColorDrawer(const Core::CColor& color, bool hitTestable) : m_color(color), m_hitTestable(hitTestable) {}
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return m_hitTestable; }
    bool SetOpacity(double opacity) override
    {
        m_opacity = opacity;
        return true;
    }
    bool IsTransparent() override { return false; }
    // Invalidates when a byte changed.
    void SetColor(const Core::CColor& color);
    const Core::CColor& GetColor() const { return m_color; }

private:
    Core::CColor m_color;
    bool m_hitTestable;
    double m_opacity = 1.0;
};

} // namespace Vesk::Graphics
