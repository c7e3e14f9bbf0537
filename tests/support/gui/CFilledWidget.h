#pragma once
// A plain native widget that fills its whole area with one colour (opaque): enough to see where
// and how a widget paints, and to count its paint passes.
#include "framework/core/core/CColor.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/gui/CWidget.h"

namespace Vesk::TestSupport {

class CFillGraphics : public Graphics::C2DGraphicsBase {
public:
    void Draw(Graphics::IDrawSurface& surface) override
    {
        ++draws;
        const Core::C2DSize size = GetSize();
        surface.GetSource().SetRGB(color.r / 255.0, color.g / 255.0, color.b / 255.0);
        surface.GetPath().Rectangle(0, 0, size.width, size.height);
        surface.FillPath();
    }
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool SetOpacity(double) override { return false; }
    bool IsTransparent() override { return false; }

    Core::CColor color{255, 255, 255};
    int draws = 0;
};

class CFilledWidget : public GUI::CWidget {
public:
    explicit CFilledWidget(Core::CColor color = {255, 255, 255}) { m_graphics.color = color; }
    ~CFilledWidget() override { Destroy(); }
    bool CreateInWidget(GUI::IWidget* parent) override { return CreatePlainView(parent); }
    Graphics::I2DGraphics* GetGraphics() const override { return &m_graphics; }
    void SetSize(const Core::C2DSize& size) override
    {
        m_graphics.SetSize(size);
        CWidget::SetSize(size);
    }
    [[nodiscard]] CFillGraphics& Fill() { return m_graphics; }
    // Widgets over a plain view (a window's content view, say).
    bool CreateIn(GUI::Native::CNativeView& parent) { return CreateNativeView(&parent); }
    using CWidgetRoot::GetDeletedEvent;

private:
    mutable CFillGraphics m_graphics;
};

} // namespace Vesk::TestSupport
