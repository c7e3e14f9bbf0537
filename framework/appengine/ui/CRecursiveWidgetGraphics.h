#pragma once
// The graphics that stands for a native widget where a graphics object is wanted (the drag image
// of a native drag source): it draws, hit-tests and sizes through the widget, and removes the
// widget's rectangle from a clip only when the widget is opaque. Its invalidate event is never
// fired. The widget must outlive it. Main thread.
#include "framework/core/core/C2DRectangle.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/graphics/I2DGraphics.h"

namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::AppEngine {

class CRecursiveWidgetGraphics : public virtual Graphics::I2DGraphics {
public:
    explicit CRecursiveWidgetGraphics(GUI::IWidget& widget) : m_widget(widget) {}
    ~CRecursiveWidgetGraphics() override = default;
    CRecursiveWidgetGraphics(const CRecursiveWidgetGraphics&) = delete;
    CRecursiveWidgetGraphics& operator=(const CRecursiveWidgetGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // With child widgets the widget's drawing keeps its own opacity (1) and answers; without, it
    // takes opacity × the widget's opacity and the answer is false.
    bool SetOpacity(double opacity) override;
    Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() override { return m_invalidate; }
    bool IsTransparent() override;
    void ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                         const Core::C2DRectangle& clip) override;
    void SetBackingScaleFactor(double /*scale*/) override {}
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() override;

private:
    GUI::IWidget& m_widget;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
};

} // namespace Vesk::AppEngine
