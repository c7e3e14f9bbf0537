#pragma once
// A light widget over a fill graphics whose answers a test chooses (transparency, whether it
// applies opacity itself, hit test), counting its paint passes, and a recording input handler.
#include "framework/core/core/CColor.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/gui/light/CLightWidget.h"
#include "tests/support/gui/LightTestEvents.h"
#include <string>

namespace Vesk::TestSupport {

class CTestGraphics : public Graphics::C2DGraphicsBase {
public:
    void Draw(Graphics::IDrawSurface& surface) override
    {
        ++draws;
        const Core::C2DSize size = GetSize();
        surface.GetSource().SetRGBA(color.r / 255.0, color.g / 255.0, color.b / 255.0, appliesOpacity ? opacity : 1.0);
        surface.GetPath().Rectangle(0, 0, size.width, size.height);
        surface.FillPath();
        surface.GetPath().Clear();
    }
    bool HitTest(const Core::C2DPoint&) override { return hits; }
    bool SetOpacity(double value) override
    {
        opacity = value;
        return appliesOpacity;
    }
    bool IsTransparent() override { return transparent; }
    void SetBackingScaleFactor(double scale) override { backingScale = scale; }
    // Announces a redraw of a rectangle, as a graphics object does when its look changes.
    void Announce(const Core::C2DRectangle& rect) { GetInvalidateEvent().Notify(rect); }

    Core::CColor color{255, 255, 255};
    bool transparent = false;
    bool appliesOpacity = false;
    bool hits = true;
    double opacity = 1.0;
    double backingScale = 0.0;
    int draws = 0;
};

class CTestLightWidget : public GUI::CLightWidget {
public:
    explicit CTestLightWidget(Core::C2DSize size = {10, 10}, Core::CColor color = {255, 255, 255})
    {
        m_graphics.SetSize(size);
        m_graphics.color = color;
        ConnectGraphics();
    }
    ~CTestLightWidget() override { DisconnectGraphics(); }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CTestGraphics& Fill() { return m_graphics; }
    using CLightWidget::GetRecursiveGraphics;

private:
    CTestGraphics m_graphics;
};

// A test light widget whose input handler logs into a shared log under the widget's name.
class CLoggingLightWidget : public CTestLightWidget {
public:
    CLoggingLightWidget(std::string& log, const std::string& name, Core::C2DSize size = {10, 10})
        : CTestLightWidget(size), handler(log, name)
    {
    }
    GUI::IMouseTarget& GetMouseHandler() override { return handler; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return handler; }

    CRecordingHandler handler;
};

} // namespace Vesk::TestSupport
