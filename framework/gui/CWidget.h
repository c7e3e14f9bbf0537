#pragma once
// The creatable native widget every control, pane, host and dialog content derives from: makes
// its view under a parent widget, light widget or window and paints its graphics into the
// window's backing image, clipped to the damaged rectangle. Main thread.
#include "framework/graphics/I2DGraphics.h"
#include "framework/gui/CWidgetBase.h"
#include "framework/gui/ICreatableWidget.h"
#include "framework/gui/IWidgetEventsTarget.h"
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/events/IMouseTarget.h"
#include "framework/gui/input/CNativeKeyboardTarget.h"
#include "framework/gui/input/CNativeMouseTarget.h"
#include "framework/gui/input/CNativeWidgetEventsHandler.h"
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI {

namespace Private {
class COSXNativeNSEvent;
}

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
    // Makes the view at the top-left corner of the window's content area and becomes the window's
    // content (not owned), so the window takes the widget's size and follows it.
    bool CreateInWindow(IWindow* window) override;
    // Each widget class makes its view here (CreatePlainView for a plain one).
    bool CreateInWidget(IWidget* parent) override = 0;

    // The events target's OnCreate (true without one).
    virtual bool OnCreated(const IWindowCreateEvent& event);
    void OnDraw(const Native::ViewDrawContext& context) override;
    // The graphics the widget draws; null here.
    [[nodiscard]] virtual Graphics::I2DGraphics* GetGraphics() const { return nullptr; }
    // Hears the widget's notifications; the default handler lets creation go ahead.
    [[nodiscard]] virtual IWidgetEventsTarget* GetEventsTarget() { return &m_defaultEventsTarget; }

    // Where input goes. The default targets give every event back to the view's own handling
    // (DefaultProc: up the responder chain), so a widget without targets of its own behaves like
    // a plain view.
    [[nodiscard]] virtual IMouseTarget* GetMouseTarget() { return &m_defaultMouseTarget; }
    [[nodiscard]] virtual IKeyboardTarget* GetKeyboardTarget() { return &m_defaultKeyboardTarget; }
    // The view's own handling of the native event being dispatched: up the responder chain, once
    // per event however many targets pass it on.
    void DefaultProc(INativeEvent& event) override;
    // A mouse, key or wheel event the window sent to the view: the targets, then the listeners.
    // Answers whether the widget kept it (false: it went up the responder chain).
    bool DispatchNativeEvent(Native::NativeEvent& event);
    // Entered, exited and moved events of the view's tracking area.
    void OnTrackingEvent(Native::NativeEvent& event);
    // A native drag started: every button counts as released.
    virtual void ResetMouseButtons();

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
    bool HandleNativeEvent(Private::COSXNativeNSEvent& call);
    // While a drag of this widget is under way, pointer moves carry it and the release drops it.
    bool FollowDrag(Native::NativeEvent& event);
    void HandleMouseDown(Private::COSXNativeNSEvent& call, int button);
    void HandleMouseUp(Private::COSXNativeNSEvent& call, int button);
    void HandleMouseDragged(Private::COSXNativeNSEvent& call);
    bool HandleKey(Private::COSXNativeNSEvent& call, bool down);
    // A key down that also stands for a control character gives the keyboard target that
    // character event too.
    void SendCharacterEvent(Private::COSXNativeNSEvent& call, const IKeyEvent& key);
    bool HandleFlagsChanged(Private::COSXNativeNSEvent& call);
    void HandleTrackingEvent(Private::COSXNativeNSEvent& call);
    void NotifyEventListeners(Private::COSXNativeNSEvent& call);
    void LeaveMouse(const IEvent& event);
    // The view's own handling (DefaultProc); answers whether some view up the chain took it.
    bool PassOn(Private::COSXNativeNSEvent& call);

    CNativeWidgetEventsHandler m_defaultEventsTarget{this};
    CNativeMouseTarget m_defaultMouseTarget{this};
    CNativeKeyboardTarget m_defaultKeyboardTarget{this};
    uint32_t m_lastModifiers = 0;
    bool m_buttons[3] = {false, false, false};
    bool m_tracking = false;
    int m_bufferingMode = 1;
};

} // namespace Vesk::GUI
