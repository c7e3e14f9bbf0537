#pragma once

#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::Graphics {

// Draws nothing: an invisible hit area (both flags set) or a placeholder. Main thread.
class C2DEmptyGraphics : public C2DGraphicsBase {
public:
    C2DEmptyGraphics(bool transparent, bool hitTestable) : m_transparent(transparent), m_hitTestable(hitTestable) {}
    void Draw(IDrawSurface& /*surface*/) override {}
    bool HitTest(const Core::C2DPoint& point) override
    {
        return m_hitTestable && point.x >= 0 && point.x < GetSize().width && point.y >= 0 && point.y < GetSize().height;
    }
    bool SetOpacity(double /*opacity*/) override { return true; }
    bool IsTransparent() override { return m_transparent; }

private:
    bool m_transparent;
    bool m_hitTestable;
};

} // namespace Vesk::Graphics
