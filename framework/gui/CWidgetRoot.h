#pragma once
// The platform-neutral root of every native widget: stores enabled, shown, size, position, opacity,
// focus and mouse flags, owns the cursor and the event providers, and answers what needs no more
// than the native view. Creating, adopting and painting the view is left to derived classes.
// Main thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/events/IWindowProc.h"
#include "framework/gui/input/CKeyEventsManager.h"

namespace Vesk::GUI {

namespace Native {
class CNativeView;
class CNativeWindow;
} // namespace Native

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc {
public:
    CWidgetRoot();
    ~CWidgetRoot() override;
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;

    // IEnable / I2DSize
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    [[nodiscard]] Core::C2DSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize& size) override;

    // IObject
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;
    [[nodiscard]] void* GetOwnerWindow() override;
    void Show(bool show) override;
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    [[nodiscard]] bool IsVisibleOnScreen() const override;
    Core::IEventProvider& GetShowChangedEvent() override { return m_showChanged; }
    Core::C2DPoint SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetPosition() const override { return m_position; }
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() const override;
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return m_input; }

    // IWidgetBase
    void SetAcceptFocus(bool accept) override { m_acceptFocus = accept; }
    [[nodiscard]] bool AcceptsFocus() const override { return m_acceptFocus; }
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    [[nodiscard]] bool IsAutoFocus() const override { return m_autoFocus; }
    void SetAllowFocusLoss(bool allow) override { m_allowFocusLoss = allow; }
    [[nodiscard]] bool AllowsFocusLoss() const override { return m_allowFocusLoss; }
    [[nodiscard]] bool IsMouseOver() const override { return m_mouseOver; }
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePointEvent() override { return m_mousePoint; }
    Core::IEventProvider& GetMouseEnterLeaveEvent() override { return m_mouseEnterLeave; }
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseMoveEvent() override { return m_mouseMove; }
    Core::TIArgEventProvider<const IMouseEvent&>& GetMouseButtonEvent() override { return m_mouseButton; }
    Core::TIArgEventProvider<const IMouseEvent&>& GetMouseDoubleClickEvent() override { return m_doubleClick; }
    Core::TIArgEventProvider<const IMouseWheelEvent&>& GetMouseWheelEvent() override { return m_wheel; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    [[nodiscard]] bool IsMouseSensitive() const override { return m_mouseSensitive; }
    Core::TIArgEventProvider<const IKeyEvent&>* AddKeyDownFilter(IKeyEventFilter* filter) override;
    Core::TIArgEventProvider<const IKeyEvent&>* AddKeyUpFilter(IKeyEventFilter* filter) override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    [[nodiscard]] ICursor* GetCursor() const override { return m_cursor; }
    [[nodiscard]] IWidget* GetHostWidget() override;
    [[nodiscard]] Core::C2DPoint GetPositionInHost() const override;
    Core::IEventProvider& GetPositionInHostChangedEvent() override { return m_positionInHostChanged; }

    // IWidget
    [[nodiscard]] void* GetNativeHandle() const override;
    void SetParent(IWidget* parent) override;
    [[nodiscard]] Containers::IIterator<IWidget>* CreateChildIterator(bool includeForeign) override;
    void PlaceAbove(IWidget* sibling) override;
    void SendToBack() override;
    void PlaceBelow(IWidget* sibling) override;
    [[nodiscard]] Core::C2DPoint GetScreenPosition() const override;
    Core::IEventProvider& GetWindowChangedEvent() override { return m_windowChanged; }
    void Reset() override {}

    // ISystemObject
    void Destroy() override;
    Core::IEventProvider& GetDestroyEvent() override { return m_destroyed; }
    [[nodiscard]] bool IsCreated() const override { return m_view != nullptr; }
    [[nodiscard]] Core::C2DSize GetClientSize() const override { return m_size; }
    [[nodiscard]] Core::C2DRectangle GetClientRect() const override;
    void VisitNativeHandle(INativeHandleVisitor& visitor) override;
    [[nodiscard]] double GetBackingScaleFactor() const override;
    Core::IEventProvider& GetCreatedEvent() override { return m_created; }

    // Fired together with size changed.
    Core::IEventProvider& GetResizedEvent() { return m_resized; }
    // Fired at the start of the widget object's destruction.
    Core::IEventProvider& GetDeletedEvent() { return m_deleted; }
    // The framework widget behind a native view; null for a foreign view.
    [[nodiscard]] static IWidget* FromView(const Native::CNativeView* view);

protected:
    [[nodiscard]] Native::CNativeView* GetView() const { return m_view; }
    [[nodiscard]] Native::CNativeWindow* GetNativeWindow() const;
    // Adopts the view (not owned here); when claiming, marks it as this widget's.
    void SetView(Native::CNativeView* view, bool claim = true);
    // The light widget the widget was created in; positions are relative to it.
    void SetLightWidgetParent(IWidgetBase* parent) { m_lightParent = parent; }
    [[nodiscard]] IWidgetBase* GetLightWidgetParent() const { return m_lightParent; }
    // Reads the stored position and size from the view's frame (sizes rounded); fires nothing.
    void ReadFrame();
    void FireSizeChanged();
    void FireFocusChanged() { m_focusChanged.Notify(); }
    void FirePositionInHostChanged() { m_positionInHostChanged.Notify(); }
    void FireCreated() { m_created.Notify(); }
    void FireDestroyed() { m_destroyed.Notify(); }
    void SetMouseOver(bool over);
    [[nodiscard]] CKeyEventsManager& GetKeyDownManager() { return m_keyDown; }
    [[nodiscard]] CKeyEventsManager& GetKeyUpManager() { return m_keyUp; }
    // Where a view with this top-left corner (framework coordinates) sits in its superview.
    void PlaceViewAt(const Core::C2DPoint& topLeft);
    // The view's top-left corner in framework coordinates of its superview ({0, 0} for a content view).
    [[nodiscard]] Core::C2DPoint GetViewPosition() const;
    void Order(int order, IWidget* sibling);

private:
    Core::CEventProvider m_deleted;
    Native::CNativeView* m_view = nullptr;
    ICursor* m_cursor = nullptr;
    IWidgetBase* m_lightParent = nullptr;
    Core::C2DSize m_requestedSize;
    Core::C2DSize m_size;
    Core::C2DPoint m_position;
    float m_opacity = 1.0F;
    bool m_mouseOver = false;
    bool m_enabled = true;
    bool m_shown = true;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
    bool m_acceptFocus = true;
    bool m_allowFocusLoss = true;
    Core::CEventProvider m_created;
    Core::CEventProvider m_destroyed;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_resized;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_showChanged;
    Core::CEventProvider m_positionInHostChanged;
    Core::CEventProvider m_windowChanged;
    Core::CEventProvider m_mouseEnterLeave;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mousePoint;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mouseMove;
    Core::TArgEventProvider<const IMouseEvent&> m_mouseButton;
    Core::TArgEventProvider<const IMouseEvent&> m_doubleClick;
    Core::TArgEventProvider<const IMouseWheelEvent&> m_wheel;
    Core::TArgEventProvider<const IEvent&> m_input;
    CKeyEventsManager m_keyDown;
    CKeyEventsManager m_keyUp;
};

} // namespace Vesk::GUI
