#pragma once
// The base of every light widget: the child list in z-order, shown/enabled/position/opacity,
// the state value, the cursor, the event providers, the drag-and-drop registry, and three
// embedded objects: the recursive graphics (the widget with its subtree as one graphics object),
// the mouse target and the keyboard target. Derived classes make the graphics object, answer
// GetGraphics and call ConnectGraphics in their constructor and DisconnectGraphics in their
// destructor. Main thread (every operation).
// A skin makes thousands of widgets and listens to few of their events: the providers, key
// filters and drag-and-drop registry that most widgets never hand out live in one block made
// the first time one of them is asked for, and kept (with every reference handed out) for the
// widget's life. Until then nobody can be listening, and a notification costs one pointer test.
#include "framework/core/core/TOwnership.h"
#include "framework/core/core/TValue.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/events/IMultiTouchTarget.h"
#include "framework/gui/input/CDragDropRegistry.h"
#include "framework/gui/input/CKeyEventsManager.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/light/ILightWidget.h"
#include <memory>
#include <vector>

namespace Vesk::Graphics {
class IBitmap;
}

namespace Vesk::GUI {

class CLightWidget : public virtual ILightWidget {
public:
    using StateValue = Core::TValue<EWidgetState, Core::CEventProvider, Core::DefaultEqualFunctor<EWidgetState>>;
    // A child with its ownership; light is the child as a CLightWidget (null for another kind), so
    // that walks over the tree need no cast per node. The list holds them by value: moving one hands
    // its child and ownership over.
    class ChildHolder : public Core::TOwnership<ILightWidget> {
    public:
        ChildHolder(ILightWidget* child, bool owned);
        CLightWidget* light;
    };
    // The compositing operator every widget starts with: over.
    static constexpr int kOverOperator = 2;

    // The widget and all its descendants drawn, hit-tested and scaled as one graphics object.
    class CRecursiveGraphics : public Graphics::I2DGraphics {
    public:
        explicit CRecursiveGraphics(CLightWidget& owner);
        ~CRecursiveGraphics() override;
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;

        void Draw(Graphics::IDrawSurface& surface) override;
        bool HitTest(const Core::C2DPoint& point) override;
        bool SetOpacity(double opacity) override;
        Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() override { return m_invalidate; }
        bool IsTransparent() override;
        void ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                             const Core::C2DRectangle& clip) override;
        void SetBackingScaleFactor(double scale) override;
        void SetSize(const Core::C2DSize& size) override;
        [[nodiscard]] Core::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeChangedEvent() override;

        [[nodiscard]] bool IsBuffered() const { return m_buffered; }
        void SetBuffered(bool buffered);
        [[nodiscard]] bool IsDirty() const { return m_dirty; }

    private:
        void OnOwnerInvalidated(const Core::C2DRectangle& rect);
        void DrawOffscreen(Graphics::IDrawSurface& surface, double alpha);
        // Makes or remakes the cached bitmap for the pixel size.
        Graphics::IBitmap* PrepareBitmap(const Core::C2DSize& pixels);
        void DrawDirect(Graphics::IDrawSurface& surface);
        void ExcludeChildren(Graphics::IDrawSurface& surface, const Core::C2DPoint& origin, const Core::C2DRectangle& clip);
        void DrawChildren(Graphics::IDrawSurface& surface);
        // Cuts the opaque shown children out of the clip before the owner paints itself.
        void CutOutOpaqueChildren(Graphics::IDrawSurface& surface);
        void ExcludeShownChildren(Graphics::IDrawSurface& surface);

        CLightWidget& m_owner;
        Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_command;
        bool m_buffered = false;
        std::unique_ptr<Graphics::IBitmap> m_bitmap;
        bool m_dirty = true;
    };

    // Takes the mouse and touch calls of the hosting adapter (positions in the widget's own
    // coordinates), keeps the mouse-over flag and the state, and hands them to the mouse handler.
    class CLightMouseTarget : public CMouseTarget, public IMultiTouchTarget {
    public:
        explicit CLightMouseTarget(CLightWidget& owner) : m_owner(owner) {}
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        bool OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        IMultiTouchTarget* GetMultiTouchTarget() override;

        void OnTouchBegin(const IMultiTouchEvent& event) override;
        bool OnTouchMove(const IMultiTouchEvent& event) override;
        void OnTouchEnd(const IMultiTouchEvent& event) override;
        void OnTouchCancel(const IMultiTouchEvent& event) override;

        [[nodiscard]] bool IsMouseOver() const { return m_mouseOver; }
        [[nodiscard]] bool IsAutoFocus() const { return m_autoFocus; }
        void SetAutoFocus(bool autoFocus) { m_autoFocus = autoFocus; }

    private:
        void SetOver(bool over);
        // The press of a button: over, state, input event and focus, before the handler hears it.
        void Press(const IMouseEvent& event);
        void AutoFocusOnEnter();

        CLightWidget& m_owner;
        bool m_mouseOver = false;
        bool m_autoFocus = false;
    };

    // Takes the key and focus calls for the focused widget and hands them to the keyboard handler.
    class CLightKeyboardTarget : public IKeyboardTarget {
    public:
        explicit CLightKeyboardTarget(CLightWidget& owner) : m_owner(owner) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyChar(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        // Whether a key-down or key-up filter with listeners takes the key; prunes on the way.
        bool AcceptedByFilters(const IKeyEvent& event);

        CLightWidget& m_owner;
    };

    CLightWidget();
    ~CLightWidget() override;
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;

    // IEnable / I2DSize
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &Rare().enableChanged; }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    // The graphics' size.
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    // Notified after the graphics' size changed.
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }

    // IObject
    Core::IEventProvider& GetEnableChangedEvent() override { return Rare().enableChanged; }
    void Enable(bool enable) override;
    [[nodiscard]] void* GetOwnerWindow() override;
    void Show(bool show) override;
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    [[nodiscard]] bool IsVisibleOnScreen() const override;
    Core::IEventProvider& GetShowChangedEvent() override { return Rare().showChanged; }
    Core::C2DPoint SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetPosition() const override { return m_position; }
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() const override;
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return Rare().focusChanged; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return static_cast<float>(m_opacity); }
    Core::IEventProvider& GetOpacityChangedEvent() override { return Rare().opacityChanged; }
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return Rare().inputEvent; }

    // IWidgetBase
    void SetAcceptFocus(bool accept) override { m_acceptFocus = accept; }
    [[nodiscard]] bool AcceptsFocus() const override { return m_acceptFocus; }
    void SetAutoFocus(bool autoFocus) override;
    [[nodiscard]] bool IsAutoFocus() const override { return m_mouseTarget.IsAutoFocus(); }
    void SetAllowFocusLoss(bool allow) override { m_allowFocusLoss = allow; }
    [[nodiscard]] bool AllowsFocusLoss() const override { return m_allowFocusLoss; }
    [[nodiscard]] bool IsMouseOver() const override { return m_mouseTarget.IsMouseOver(); }
    [[nodiscard]] bool HasMouseCapture() const override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePointEvent() override { return Rare().mousePoint; }
    Core::IEventProvider& GetMouseEnterLeaveEvent() override { return Rare().mouseEnterLeave; }
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseMoveEvent() override { return Rare().mouseMove; }
    Core::TIArgEventProvider<const IMouseEvent&>& GetMouseButtonEvent() override { return Rare().mouseButton; }
    Core::TIArgEventProvider<const IMouseEvent&>& GetMouseDoubleClickEvent() override { return Rare().mouseDoubleClick; }
    Core::TIArgEventProvider<const IMouseWheelEvent&>& GetMouseWheelEvent() override { return Rare().mouseWheel; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    [[nodiscard]] bool IsMouseSensitive() const override { return m_mouseSensitive; }
    Core::TIArgEventProvider<const IKeyEvent&>* AddKeyDownFilter(IKeyEventFilter* filter) override;
    Core::TIArgEventProvider<const IKeyEvent&>* AddKeyUpFilter(IKeyEventFilter* filter) override;
    bool RegisterDragSource(IDragDropSource* source) override;
    bool UnregisterDragSource(IDragDropSource* source) override;
    bool RegisterDropTarget(IDragDropTarget* target) override;
    bool UnregisterDropTarget(IDragDropTarget* target) override;
    void InvalidateRect(const Core::C2DRectangle& rect) override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    [[nodiscard]] ICursor* GetCursor() const override;
    [[nodiscard]] IWidget* GetHostWidget() override;
    [[nodiscard]] Core::C2DPoint GetPositionInHost() const override;
    Core::IEventProvider& GetPositionInHostChangedEvent() override { return m_positionInHostChanged; }

    // ILightWidget
    [[nodiscard]] IInputManager* GetInputManager() override;
    void SetHost(IWidget* host, IInputManager* inputManager) override;
    [[nodiscard]] Core::C2DPoint GetScreenPosition() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChanged; }
    void NotifyVisibilityChanged() override;
    void NotifyPositionChanged() override;
    [[nodiscard]] ILightWidget* GetParent() override { return m_parent; }
    [[nodiscard]] CLightWidget* AsLightWidget() override { return this; }
    void SetParent(ILightWidget* parent, int ownership, ILightWidget* above) override;
    void AddChild(ILightWidget* child, int ownership, ILightWidget* above) override;
    int RemoveChild(ILightWidget* child) override;
    void RemoveAllChildren() override;
    [[nodiscard]] Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() override;
    [[nodiscard]] const Graphics::I2DGraphics& GetConstGraphics() const override;
    [[nodiscard]] Graphics::I2DGraphics& GetDrawGraphics() override { return m_recursiveGraphics; }
    [[nodiscard]] const Graphics::I2DGraphics& GetConstDrawGraphics() const override { return m_recursiveGraphics; }
    [[nodiscard]] IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }
    [[nodiscard]] IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    [[nodiscard]] IDragDropSource* GetDragSource(const Core::C2DPoint& point) override;
    [[nodiscard]] IDragDropTarget* GetDropTarget(const Core::C2DPoint& point) override;
    [[nodiscard]] Core::TIValue<EWidgetState>& GetStateValue() override { return m_state; }
    void SetBuffered(bool buffered) override { m_recursiveGraphics.SetBuffered(buffered); }
    [[nodiscard]] bool IsBuffered() const override { return m_recursiveGraphics.IsBuffered(); }
    void SetDrawOperator(int drawOperator) override;
    [[nodiscard]] int GetDrawOperator() const override { return m_drawOperator; }
    // The children from the lowest to the topmost, for the tree searches; read only.
    [[nodiscard]] const std::vector<ChildHolder>& GetChildHolders() const { return m_children; }
    // Whether the point (in the parent's coordinates) lies strictly inside the shown widget's
    // rectangle; the size is the connected graphics' last announced one. For the tree searches.
    [[nodiscard]] bool IsShownStrictlyAround(const Core::C2DPoint& point) const
    {
        return m_shown && m_position.x < point.x && point.x < int64_t{m_position.x} + m_lastSize.width &&
               m_position.y < point.y && point.y < int64_t{m_position.y} + m_lastSize.height;
    }

    // CLightWidget
    [[nodiscard]] virtual Core::IEventProvider& GetInvalidatedEvent() { return Rare().invalidated; }
    [[nodiscard]] virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidateRectEvent()
    {
        return m_invalidateRect;
    }
    // The targets that handle input; derived classes wrap their own or override these.
    [[nodiscard]] virtual IKeyboardTarget& GetKeyboardHandler() { return m_keyboardHandler; }
    [[nodiscard]] virtual IMouseTarget& GetMouseHandler() { return m_mouseHandler; }

protected:
    // Hooks the graphics' invalidations and size changes to the widget; once the graphics exists.
    void ConnectGraphics();
    void DisconnectGraphics();
    // The state rule: Disabled, else MouseOver, else Focused, else Normal.
    void UpdateState();
    // The widget with its subtree as one graphics object (what GetDrawGraphics answers).
    [[nodiscard]] CRecursiveGraphics& GetRecursiveGraphics() { return m_recursiveGraphics; }

private:
    friend class CRecursiveGraphics;
    friend class CLightMouseTarget;
    friend class CLightKeyboardTarget;

    // The providers, key filters and drag-and-drop registry few widgets use.
    struct CRarelyUsed {
        Core::CEventProvider showChanged;
        Core::CEventProvider enableChanged;
        Core::CEventProvider invalidated;
        Core::CEventProvider mouseEnterLeave;
        Core::CEventProvider focusChanged;
        Core::CEventProvider opacityChanged;
        Core::TArgEventProvider<const Core::C2DPoint&> mousePoint;
        Core::TArgEventProvider<const Core::C2DPoint&> mouseMove;
        Core::TArgEventProvider<const IMouseEvent&> mouseButton;
        Core::TArgEventProvider<const IMouseEvent&> mouseDoubleClick;
        Core::TArgEventProvider<const IMouseWheelEvent&> mouseWheel;
        Core::TArgEventProvider<const IEvent&> inputEvent;
        CKeyEventsManager keyDownFilters;
        CKeyEventsManager keyUpFilters;
        CDragDropRegistry dragDrop;
    };

    // The rarely used parts, made on the first demand.
    [[nodiscard]] CRarelyUsed& Rare()
    {
        if (!m_rare)
            m_rare = std::make_unique<CRarelyUsed>();
        return *m_rare;
    }
    // Notifies one of the rarely used providers; before they are made nobody can be listening.
    template <class Provider, class Arg>
    void NotifyRare(Provider CRarelyUsed::*provider, const Arg& arg)
    {
        if (m_rare)
            (m_rare.get()->*provider).Notify(arg);
    }
    void NotifyRare(Core::CEventProvider CRarelyUsed::*provider)
    {
        if (m_rare)
            (m_rare.get()->*provider).Notify();
    }

    [[nodiscard]] Core::C2DRectangle GetLocalRect() const;
    void Invalidate(const Core::C2DRectangle& rect, bool notify);
    void ChangePosition(const Core::C2DPoint& position);
    void OnGraphicsSizeChanged();
    // The child's index in the list, -1 when it is not a child.
    [[nodiscard]] int FindChild(const ILightWidget* child) const;
    [[nodiscard]] int FindLastChild(const ILightWidget* child) const;
    // Detaches every child (deleting the owned ones), invalidating their areas when asked.
    void ReleaseChildren(bool invalidate);
    // Puts a child on top of its siblings without leaving the tree.
    bool RaiseChild(ILightWidget* child);
    // The widget's registrations (with its descendants' when recursive), added to or taken from a
    // manager.
    void CountRegistrations(IInputManager& manager, bool add, bool recursive);
    void PropagateBackingScale(IWidget* oldHost);
    // Marks the widget and its whole subtree drawn (the children a draw skipped too).
    void MarkDrawnInTree();

    // What the invalidations, the tree walks and the searches read, together at the start.
    ILightWidget* m_parent = nullptr;
    bool m_shown = true;
    // Whether the widget or an ancestor has been drawn since it joined its tree. Until then nothing
    // of the tree is on a screen and its first paint draws it whole: invalidations do not climb.
    bool m_drawnInTree = false;
    bool m_enabled = true;
    bool m_mouseSensitive = true;
    bool m_childListGuard = false;
    bool m_acceptFocus = true;
    bool m_allowFocusLoss = true;
    mutable bool m_cursorChosen = false;
    Core::C2DPoint m_position;
    // The graphics size seen by the last size notification; beside the position for the searches.
    Core::C2DSize m_lastSize;
    std::vector<ChildHolder> m_children;
    IWidget* m_host = nullptr;
    IInputManager* m_inputManager = nullptr;
    std::unique_ptr<CRarelyUsed> m_rare;
    double m_opacity = 1.0;
    int m_drawOperator = kOverOperator;
    // The arrow is made when the cursor is first asked for: most widgets are never pointed at.
    mutable std::unique_ptr<ICursor> m_cursor;
    // The recursive graphics always listens here; layout cells to the size, tooltips to the
    // position in the host and the visibility.
    Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidateRect;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_positionInHostChanged;
    Core::CEventProvider m_visibilityChanged;
    StateValue m_state;
    CKeyboardTarget m_keyboardHandler;
    CMouseTarget m_mouseHandler;
    CLightMouseTarget m_mouseTarget{*this};
    CLightKeyboardTarget m_keyboardTarget{*this};
    CRecursiveGraphics m_recursiveGraphics{*this};
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_invalidateCommand;
    Core::TCommand<CLightWidget> m_sizeCommand;
};

} // namespace Vesk::GUI
