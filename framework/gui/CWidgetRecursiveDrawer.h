#pragma once
#include "framework/graphics/I2DDrawer.h"

namespace Vesk::GUI {

class CWidgetBase;

// Draws a widget and the widgets of its subviews onto a surface, each translated to its place and
// clipped to its rectangle. Main thread.
class CWidgetRecursiveDrawer : public virtual Graphics::I2DDrawer {
public:
    explicit CWidgetRecursiveDrawer(CWidgetBase& widget) : m_widget(widget) {}
    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double) override { return false; }

private:
    CWidgetBase& m_widget;
};

} // namespace Vesk::GUI
