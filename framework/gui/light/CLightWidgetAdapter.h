#pragma once
// The native widget that hosts one tree of light widgets: it draws the tree as its graphics, keeps
// its size and enabled state in step with the root, and turns the mouse, wheel, touch, key, focus
// and drag-and-drop events of its view into calls on the right light widget, translated into that
// widget's coordinates. Its input manager keeps the tree's focus, capture and touch targets.
// Main thread.
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/events/IMultiTouchTarget.h"
#include "framework/gui/light/IInputManager.h"
#include "framework/gui/light/ILightWidget.h"
#include <map>
#include <memory>

class CLightWidgetAdapterDragSource;

namespace Vesk::GUI {

class CLightWidget;
class CLightWidgetAdapterDropTarget;

class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget {
public:
    class CMouseTarget;

    // The focus, capture, touch targets and drag-and-drop registrations of the hosted tree.
    class CInputManager : public IInputManager {
    public:
        CInputManager(CLightWidgetAdapter& adapter, ILightWidget& root, CMouseTarget& mouseTarget);
        ~CInputManager() override;
        CInputManager(const CInputManager&) = delete;
        CInputManager& operator=(const CInputManager&) = delete;

        ILightWidget* SetFocus(ILightWidget* widget) override;
        [[nodiscard]] ILightWidget* GetFocus() override { return m_focus; }
        void UpdateAutoFocus() override;
        ILightWidget* SetCapture(ILightWidget* widget) override;
        [[nodiscard]] ILightWidget* GetCapture() override { return m_capture; }
        [[nodiscard]] bool IsCaptured(ILightWidget* widget) override { return widget == m_capture; }
        void CountDragSource(bool add) override;
        void CountDropType(const char* type, bool add) override;
        void ForgetWidget(ILightWidget* widget) override;
        ILightWidget* SetTouchTarget(ILightWidget* widget, uint64_t touchId) override;
        [[nodiscard]] ILightWidget* GetTouchTarget(uint64_t touchId) override;

        // Null while no light widget has a drag source or a drop type.
        [[nodiscard]] CLightWidgetAdapterDragSource* GetDragSource() const { return m_dragSource.get(); }
        [[nodiscard]] CLightWidgetAdapterDropTarget* GetDropTarget() const { return m_dropTarget.get(); }

    private:
        ILightWidget* m_focus = nullptr;
        ILightWidget* m_capture = nullptr;
        CLightWidgetAdapter& m_adapter;
        ILightWidget& m_root;
        CMouseTarget& m_mouseTarget;
        int m_dragSourceCount = 0;
        int m_dropTypeCount = 0;
        std::unique_ptr<CLightWidgetAdapterDragSource> m_dragSource;
        std::unique_ptr<CLightWidgetAdapterDropTarget> m_dropTarget;
        std::map<uint64_t, ILightWidget*> m_touchTargets;
    };

    // Routes the view's mouse and touch events to the light widget under the pointer, the capture
    // or the hovered widget. Positions arrive in view coordinates.
    class CMouseTarget : public IMouseTarget, public IMultiTouchTarget {
    public:
        CMouseTarget(ILightWidget& root, CInputManager& manager);
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent&) override {}
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent&) override {}
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        bool OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        IMultiTouchTarget* GetMultiTouchTarget() override { return this; }

        void OnTouchBegin(const IMultiTouchEvent& event) override;
        bool OnTouchMove(const IMultiTouchEvent& event) override;
        void OnTouchEnd(const IMultiTouchEvent& event) override;
        void OnTouchCancel(const IMultiTouchEvent& event) override;

        // The light widget that takes the mouse at the point (view coordinates), or null.
        [[nodiscard]] ILightWidget* FindTarget(const Core::C2DPoint& point);
        [[nodiscard]] ILightWidget* GetHovered() const { return m_hovered; }
        void ClearHovered() { m_hovered = nullptr; }
        // The last pointer position the view reported (view coordinates).
        [[nodiscard]] Core::C2DPoint GetLastPosition() const { return m_lastPosition; }

    private:
        using Press = void (IMouseTarget::*)(const IMouseEvent&);
        void ButtonDown(const IMouseEvent& event, Press press);
        void ButtonUp(const IMouseEvent& event, Press up, Press click);
        // The capture, or else the widget under the pointer.
        [[nodiscard]] ILightWidget* CaptureOrTarget(const Core::C2DPoint& point);
        void FocusUnder(const Core::C2DPoint& point);
        void Enter(ILightWidget& widget, const IMouseEvent& event);
        [[nodiscard]] Core::C2DPoint Track(const IMouseEvent& event);

        ILightWidget& m_root;
        // The root as the light widget base when it is one: searched without a cast.
        CLightWidget* m_lightRoot;
        ILightWidget* m_hovered = nullptr;
        CInputManager& m_manager;
        Core::C2DPoint m_lastPosition;
    };

    // Routes key and focus events to the focused light widget.
    class CKeyboardTarget : public IKeyboardTarget {
    public:
        explicit CKeyboardTarget(CInputManager& manager) : m_manager(manager) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyChar(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        CInputManager& m_manager;
    };

    // Hosts root at once; ownership 1 deletes the root with the adapter.
    CLightWidgetAdapter(ILightWidget* root, int ownership);
    ~CLightWidgetAdapter() override;

    [[nodiscard]] bool AllowsFocusLoss() const override;
    void SetMouseSensitive(bool sensitive) override;
    [[nodiscard]] bool IsMouseSensitive() const override;
    void SetCursor(const ICursor* cursor) override;
    [[nodiscard]] ICursor* GetCursor() const override;
    [[nodiscard]] bool AcceptsMouseAt(const Core::C2DPoint& point) override;
    void ResetMouseButtons() override;
    // The root takes the new size at once: a plain view's frame changes without a size event.
    void SetSize(const Core::C2DSize& size) override;
    bool CreateInWidget(IWidget* parent) override { return CreatePlainView(parent); }
    [[nodiscard]] Graphics::I2DGraphics* GetGraphics() const override;
    [[nodiscard]] IWidgetEventsTarget* GetEventsTarget() override { return this; }
    [[nodiscard]] IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }
    [[nodiscard]] IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardTarget; }

    // IWidgetEventsTarget
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void OnDestroy(const IEvent& event) override;

    [[nodiscard]] virtual ILightWidget* GetRootLightWidget() { return m_root.Get(); }
    [[nodiscard]] CInputManager& GetInputManager() { return m_inputManager; }
    // Drops focus, hover and capture, then deletes the owned light widgets under the root.
    void ClearLightWidgets();

private:
    // Forwards nothing: the adapter has no further events handler.
    class CNoEventsTarget : public IWidgetEventsTarget {
    public:
        void OnSize(const ISizeEvent&) override {}
        void OnMove(const IPositionEvent&) override {}
        void OnEnable(const IEnableEvent&) override {}
        void OnNotify(const IEvent&) override {}
        bool OnCreate(const IWindowCreateEvent&) override { return true; }
        void OnDestroy(const IEvent&) override {}
        void OnWindowChanged(const IEvent&) override {}
    };

    void OnRootSizeChanged();
    void OnRootEnableChanged();
    void OnOwnEnableChanged();
    void OnNativeFocusChanged();
    // Steps shared by ClearLightWidgets and OnDestroy: focus, native focus and hover dropped.
    void DropFocusAndHover();

    CNoEventsTarget m_noEventsTarget;
    Core::TOwnership<ILightWidget> m_root;
    CInputManager m_inputManager;
    CMouseTarget m_mouseTarget;
    CKeyboardTarget m_keyboardTarget;
    Core::TCommand<CLightWidgetAdapter> m_rootSizeCommand;
    Core::TCommand<CLightWidgetAdapter> m_rootEnableCommand;
    Core::TCommand<CLightWidgetAdapter> m_ownEnableCommand;
    Core::TCommand<CLightWidgetAdapter> m_focusCommand;
};

} // namespace Vesk::GUI
