#pragma once
// A window of the native layer as views see it: a content view, a first responder, key status,
// a backing scale, its place on the screen (top-left corner, y downwards) and a backing image the
// view tree is painted into; when bound to a back end window, what was painted is copied there.
// Main thread.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/NativeEvent.h"
#include <memory>
#include <vector>

namespace Vesk::GUI::Native {

class CNativeLoop;
class INativeBackend;
class INativeWindowDelegate;

class CNativeWindow {
public:
    // The window shows the content view (not owned) filling its content area.
    explicit CNativeWindow(CNativeView* contentView);
    virtual ~CNativeWindow();
    CNativeWindow(const CNativeWindow&) = delete;
    CNativeWindow& operator=(const CNativeWindow&) = delete;

    [[nodiscard]] CNativeView* GetContentView() const { return m_contentView; }
    [[nodiscard]] CNativeView* GetFirstResponder() const { return m_firstResponder; }
    // Null makes the window itself the first responder (no view holds the focus).
    bool MakeFirstResponder(CNativeView* view);
    // A view (or one of its ancestors) leaving the window gives up the focus.
    void ForgetFocus(CNativeView* view);
    // The content view is going away.
    void ForgetView(CNativeView* view);
    // The view of the push button that Return activates, or null; the button clears it when its
    // view goes.
    void SetDefaultButtonCell(CNativeView* cell) { m_defaultButtonCell = cell; }
    [[nodiscard]] CNativeView* GetDefaultButtonCell() const { return m_defaultButtonCell; }
    [[nodiscard]] bool IsKeyWindow() const { return m_key; }
    void MakeKeyWindow();
    void ResignKeyWindow() { m_key = false; }
    [[nodiscard]] double GetBackingScaleFactor() const { return m_scale; }
    void SetBackingScaleFactor(double scale) { m_scale = scale; }
    // The content area's top-left corner on the screen.
    void GetScreenOrigin(double& x, double& y) const;
    void SetScreenOrigin(double x, double y);

    // Paints what the views marked for display into the backing image (made or remade to the
    // content size at the backing scale) and copies it to the bound back end window. Answers the
    // repainted area in window coordinates (top-left origin), empty when nothing was damaged.
    NativeRect DisplayIfNeeded();
    // The backing image, null before the first display.
    [[nodiscard]] Graphics::CBitmapContext* GetBacking() const { return m_backing.get(); }
    // The back end window that shows this one (null back end: none).
    void BindBackend(INativeBackend* backend, NativeWindowId window);

    void SetDelegate(INativeWindowDelegate* delegate) { m_delegate = delegate; }
    // Shown windows only are drawn by the back end.
    void SetShown(bool shown);
    [[nodiscard]] bool IsShown() const { return m_shown; }
    [[nodiscard]] int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // Content size in points; the top edge stays where it is. Tells the delegate.
    void SetContentSize(double width, double height);
    void MoveTo(double screenX, double screenY);
    // An owned window closes when its owner closes (null: none).
    void SetOwner(CNativeWindow* owner);
    [[nodiscard]] CNativeWindow* GetOwner() const { return m_owner; }
    [[nodiscard]] const std::vector<CNativeWindow*>& GetOwnedWindows() const { return m_owned; }
    // A user close: the delegate may refuse it; answers whether the window closed.
    bool PerformClose();
    // Closes without asking: owned windows first, then the delegate hears it; a closed window stays
    // an object but shows nothing until it is shown again.
    void Close();
    [[nodiscard]] bool IsClosed() const { return m_closed; }
    // Escape: the delegate's cancel operation.
    bool CancelOperation();
    // Runs the loop in the modal mode until StopModal (or the window closes); returns at once for a
    // closed window or inside another run of this window.
    void RunModal(CNativeLoop& loop);
    void StopModal() { m_modal = false; }
    [[nodiscard]] bool IsInModalRun() const { return m_modal; }

    // Routes an input event of this window: a mouse down to the view under the pointer (its drags
    // and the up follow it there), keys to the first responder (Escape, when no view takes it, to
    // the cancel operation), wheel steps to the view under the pointer, and pointer moves to the
    // tracking views as entered, moved and exited. Answers whether some view took it.
    bool SendEvent(NativeEvent& event);

private:
    bool EnsureBacking();
    [[nodiscard]] CNativeView* ViewAt(const NativeEvent& event) const;
    void Track(NativeEvent& event);
    void CopyToBackend(const NativeRect& area);

    std::unique_ptr<Graphics::CBitmapContext> m_backing;
    INativeWindowDelegate* m_delegate = nullptr;
    CNativeWindow* m_owner = nullptr;
    std::vector<CNativeWindow*> m_owned;
    CNativeView* m_mouseDownView = nullptr;
    std::vector<CNativeView*> m_inside;
    int m_level = 0;
    bool m_shown = false;
    bool m_closed = false;
    bool m_modal = false;
    INativeBackend* m_backend = nullptr;
    NativeWindowId m_backendWindow = 0;
    CNativeView* m_contentView;
    CNativeView* m_firstResponder = nullptr;
    double m_scale = 1.0;
    double m_screenX = 0.0;
    double m_screenY = 0.0;
    bool m_key = false;
    CNativeView* m_defaultButtonCell = nullptr;
};

} // namespace Vesk::GUI::Native
