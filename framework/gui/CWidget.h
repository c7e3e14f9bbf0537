#pragma once
// The creatable native widget every control, pane, host and dialog content derives from: makes
// its view under a parent widget, light widget or window and paints its graphics into the
// window's backing image, clipped to the damaged rectangle. Main thread.
#include "framework/graphics/I2DGraphics.h"
#include "framework/gui/CWidgetBase.h"
#include "framework/gui/ICreatableWidget.h"
#include "framework/gui/IWidgetEventsTarget.h"

namespace Vesk::GUI {

class CWidget : public CWidgetBase, public virtual ICreatableWidget {
public:
    CWidget();
    ~CWidget() override;

    [[nodiscard]] bool IsTransparent() const override;
    [[nodiscard]] bool HasMouseCapture() const override;
    void SetBufferingMode(int mode) override { m_bufferingMode = mode; }
    void SetSize(const Core::C2DSize& size) override;
    Graphics::I2DDrawer* GetDrawer() override { return GetGraphics(); }
    [[nodiscard]] bool AcceptsMouseAt(const Core::C2DPoint& point) override;

    bool CreateInLightWidget(IWidgetBase* parent) override;
    bool CreateInWindow(IWindow* window) override;
    // Each widget class makes its view here (CreatePlainView for a plain one).
    bool CreateInWidget(IWidget* parent) override = 0;

    // The events target's OnCreate (true without one).
    virtual bool OnCreated(const IWindowCreateEvent& event);
    void OnDraw(const Native::ViewDrawContext& context) override;
    // The graphics the widget draws; null here.
    [[nodiscard]] virtual Graphics::I2DGraphics* GetGraphics() const { return nullptr; }
    // Hears the widget's notifications; null here.
    [[nodiscard]] virtual IWidgetEventsTarget* GetEventsTarget() { return nullptr; }

    // Makes the view as a subview of the parent view, at the widget's position and size; false
    // without a parent view or when OnCreated refuses.
    bool CreateNativeView(Native::CNativeView* parent);
    bool CreatePlainView(IWidget* parent);

protected:
    void OnDestroy() override;
    void OnFrameChanged() override;
    // Mouse state kept by event dispatch.
    void SetButtonDown(int button, bool down);
    void SetTracking(bool tracking) { m_tracking = tracking; }

private:
    bool m_buttons[3] = {false, false, false};
    bool m_tracking = false;
    int m_bufferingMode = 1;
};

} // namespace Vesk::GUI
