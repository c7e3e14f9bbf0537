#pragma once
// The native half of every widget: keeps the widget and its view in step (frame, focus, shown,
// invalidation), owns the widget's thread invoker and timer provider (bound to the thread that
// creates the view) and destroys the view. Main thread, except where a method says otherwise.
#include "framework/gui/CWidgetRecursiveDrawer.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/native/COSXDragDropBridge.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"

namespace Vesk::GUI {

namespace Native {
struct ViewDrawContext;
}
namespace Private {
class COSXNativeHitTestEvent;
}

class CWidgetBase : public CWidgetRoot {
public:
    CWidgetBase();
    ~CWidgetBase() override;

    [[nodiscard]] bool HasFocus() const override { return m_focus; }
    void SetOpacity(float opacity) override;
    bool RegisterDragSource(IDragDropSource* source) override { return m_dragDrop.AddDragSource(source); }
    bool UnregisterDragSource(IDragDropSource* source) override { return m_dragDrop.RemoveDragSource(source); }
    bool RegisterDropTarget(IDragDropTarget* target) override { return m_dragDrop.AddDropTarget(target); }
    bool UnregisterDropTarget(IDragDropTarget* target) override { return m_dragDrop.RemoveDropTarget(target); }
    [[nodiscard]] COSXDragDropBridge& GetDragDropBridge() { return m_dragDrop; }
    [[nodiscard]] bool HasMouseCapture() const override { return false; }
    void InvalidateRect(const Core::C2DRectangle& rect) override;
    void InvalidateAll() override;
    [[nodiscard]] bool IsFocusable() const override { return m_focusable; }
    void SetFocusable(bool focusable) override { m_focusable = focusable; }
    void SetRefreshOnInvalidate(bool refresh) override { m_refreshOnInvalidate = refresh; }
    Graphics::I2DDrawer& GetRecursiveDrawer() override { return m_recursiveDrawer; }
    void Destroy() override;
    void DefaultProc(INativeEvent&) override {}

    // Paints what is marked for display in the widget's window before returning.
    virtual void UpdateNow() override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    // What draws the widget itself; null for none.
    [[nodiscard]] virtual Graphics::I2DDrawer* GetDrawer() { return nullptr; }
    // Whether a mouse event at the point (widget coordinates) is the widget's.
    [[nodiscard]] virtual bool AcceptsMouseAt(const Core::C2DPoint&) { return IsMouseSensitive(); }

    // The view's frame changed: announces size and position (see UpdateFromFrame).
    void UpdateFromFrame();
    // The view's hit test: the plain view's answer, then null where AcceptsMouseAt refuses the
    // point (so clicks pass through to the view below).
    virtual void OnHitTest(Private::COSXNativeHitTestEvent& call);
    // The view's window asks it to take or give up the keyboard focus.
    virtual bool OnAcceptsFirstResponder() { return m_focusable || AcceptsFocus(); }
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    // The view paints itself; widgets that draw override it.
    virtual void OnDraw(const Native::ViewDrawContext&) {}
    // The keep-position flag: a child that keeps its native origin when its parent's height changes.
    void SetKeepsPositionOnResize(bool keep) { m_keepPosition = keep; }
    [[nodiscard]] bool KeepsPositionOnResize() const { return m_keepPosition; }
    // Binds the invoker and the timers to the calling thread's loop.
    void BindToCurrentThread();
    // Any thread.
    [[nodiscard]] bool IsWidgetThread() { return m_invoker.IsInvokerThread(); }

protected:
    // The view is being destroyed.
    virtual void OnDestroy() {}
    // Size and position were announced for the new frame.
    virtual void OnFrameChanged() {}
    // Takes a view made for this widget (the widget owns it) and announces its frame.
    void AdoptView(Native::CNativeView* view);

private:
    void PostRefresh();
    void RaiseChildren(double heightDelta);

    COSXTimerProvider m_timers;
    COSXThreadInvoker m_invoker;
    CWidgetRecursiveDrawer m_recursiveDrawer;
    COSXDragDropBridge m_dragDrop;
    Native::CNativeView* m_ownedView = nullptr;
    Core::C2DSize m_cachedSize;
    Core::C2DPoint m_cachedPosition;
    bool m_focus = false;
    bool m_focusable = false;
    bool m_keepPosition = false;
    bool m_refreshPosted = false;
    bool m_refreshOnInvalidate = false;
};

} // namespace Vesk::GUI
