#pragma once
// A window of the native layer as views see it: a content view, a first responder, key status,
// a backing scale, its place on the screen (top-left corner, y downwards) and a backing image the
// view tree is painted into; when bound to a back end window, what was painted is copied there.
// Main thread.
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/NativeEvent.h"
#include "framework/gui/native/WindowStyleMask.h"
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::GUI::Native {

class CMenuBar;
class CNativeLoop;
class CNativeMenu;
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
    // When the first responder is the view or inside it, the window becomes the first responder
    // (the view is told it resigns; it cannot refuse).
    void ResignFocusWithin(CNativeView* view);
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
    // 1 or 2 (other values are refused): the views paint at that scale into the backing image, and
    // a bound back end window is that many pixels per point, so a scale of 2 shows sharp at twice
    // the size.
    void SetBackingScaleFactor(double scale);
    // A point of the window (base coordinates, bottom-left origin) and the screen's (top-left
    // origin, in the back end's pixels), both ways.
    void BaseToScreen(double& x, double& y) const;
    void ScreenToBase(double& x, double& y) const;
    // The content area's top-left corner on the screen.
    void GetScreenOrigin(double& x, double& y) const;
    void SetScreenOrigin(double x, double y);

    // Paints what the views marked for display into the backing image (made or remade to the
    // content size at the backing scale) and copies it to the bound back end window. Answers the
    // repainted area in window coordinates (top-left origin), empty when nothing was damaged.
    NativeRect DisplayIfNeeded();
    // A view of the window was marked for display: a window shown in a back end window paints it
    // from the main loop soon (one pass however often it is asked), without waiting for an event;
    // a hidden one keeps the damage and paints it once it is shown.
    void ScheduleDisplay();
    // The backing image, null before the first display.
    [[nodiscard]] Graphics::CBitmapContext* GetBacking() const { return m_backing.get(); }
    // The back end window that shows this one (null back end: none); it takes the window's place
    // and title (when one was set), and follows them and the shown state from then on.
    void BindBackend(INativeBackend* backend, NativeWindowId window);
    [[nodiscard]] NativeWindowId GetBackendWindow() const { return m_backendWindow; }
    void SetTitle(const char* title);
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    // The application's menus as a bar above the content (null: none; the menu is not owned and
    // outlives the bar). The back end window grows by the bar; the content keeps its size and its
    // place on the screen is still the content's.
    void SetMenuBar(CNativeMenu* menu, const char* applicationName);
    [[nodiscard]] CMenuBar* GetMenuBar() const { return m_menuBar.get(); }
    // The bar's height in points (0 without one).
    [[nodiscard]] double GetMenuBarHeight() const;
    // Paints the bar into the back end window.
    void RepaintMenuBar();
    // The back end window's size in pixels for a content size in points.
    void GetBackendSize(double width, double height, int& backendWidth, int& backendHeight) const;
    // Expires when the window is deleted.
    [[nodiscard]] std::weak_ptr<bool> GetAliveToken() const { return m_alive; }

    void SetDelegate(INativeWindowDelegate* delegate) { m_delegate = delegate; }
    // WindowStyleMask bits: which buttons the window has and whether it is a utility panel.
    [[nodiscard]] uint32_t GetStyleMask() const { return m_styleMask; }
    void SetStyleMask(uint32_t mask) { m_styleMask = mask; }
    // A button is there when the style mask gives it (the zoom button with a resizable window),
    // unless hidden; a disabled one shows but does nothing.
    [[nodiscard]] bool HasButton(EWindowButton button) const;
    void SetButtonHidden(EWindowButton button, bool hidden);
    void SetButtonEnabled(EWindowButton button, bool enabled);
    [[nodiscard]] bool IsButtonEnabled(EWindowButton button) const;
    // 0 to 1: the window is composed onto the screen with this alpha.
    [[nodiscard]] double GetAlphaValue() const { return m_alpha; }
    void SetAlphaValue(double alpha);
    // The colour the content area is filled with before the views paint (none: left as painted).
    void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
    [[nodiscard]] bool HasBackgroundColor() const { return m_hasBackground; }
    [[nodiscard]] uint32_t GetBackgroundColor() const { return m_background; }
    // Shown windows only are drawn by the back end, and painted from the main loop.
    void SetShown(bool shown);
    [[nodiscard]] bool IsShown() const { return m_shown; }
    // Whether anybody can see the window: one bound to a back end asks it (a hidden, minimised
    // or unseen window is not on screen); one without counts as seen. What the window shows is
    // refreshed only while it is.
    [[nodiscard]] bool IsOnScreen() const;
    // Fired when the window may have gone on or off the screen; listeners ask IsOnScreen. Fired
    // once more as the window goes (IsGoing), after which listeners must forget it.
    [[nodiscard]] Core::IEventProvider& GetOnScreenChangedEvent() { return m_onScreenChanged; }
    [[nodiscard]] bool IsGoing() const { return m_going; }
    void NotifyOnScreenChanged() { m_onScreenChanged.Notify(); }
    [[nodiscard]] int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // Content size in points; the top edge stays where it is. Tells the delegate.
    void SetContentSize(double width, double height);
    void MoveTo(double screenX, double screenY);
    // The window system moved the back end window's top-left corner there (the window manager):
    // the window takes its new place without asking for it again.
    void FollowBackendMove(double backendX, double backendY);
    // Asks the back end where the window is now and follows it; false when it cannot tell.
    bool SyncScreenOrigin();
    // An owned window closes when its owner closes (null: none).
    void SetOwner(CNativeWindow* owner);
    [[nodiscard]] CNativeWindow* GetOwner() const { return m_owner; }
    [[nodiscard]] const std::vector<CNativeWindow*>& GetOwnedWindows() const { return m_owned; }
    // A child window moves with its parent and is ordered above it; closing either detaches the
    // child (it stays open). A window is the child of one parent at most; no cycles.
    bool AddChildWindow(CNativeWindow* child);
    void RemoveChildWindow(CNativeWindow* child);
    [[nodiscard]] CNativeWindow* GetParentWindow() const { return m_parent; }
    [[nodiscard]] const std::vector<CNativeWindow*>& GetChildWindows() const { return m_children; }
    // A user close: the delegate may refuse it; answers whether the window closed.
    bool PerformClose();
    // Closes without asking: owned windows first, then the delegate hears it; a closed window stays
    // an object but shows nothing until it is shown again.
    void Close();
    [[nodiscard]] bool IsClosed() const { return m_closed; }
    // The menu popped up over this window (null: none); closing or deleting the window ends it.
    void SetPopupMenu(CNativeMenu* menu) { m_popupMenu = menu; }
    [[nodiscard]] CNativeMenu* GetPopupMenu() const { return m_popupMenu; }
    void ForgetPopupMenu(CNativeMenu* menu)
    {
        if (m_popupMenu == menu)
            m_popupMenu = nullptr;
    }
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
    // A key no view took goes to the delegate (WindowKeyEvent), whose default is
    // PerformDefaultKey.
    bool SendEvent(NativeEvent& event);
    // The window's own handling of a key: Escape runs the cancel operation, Tab and Shift+Tab
    // move the focus to the next or previous control, Return and Enter press the default button.
    bool PerformDefaultKey(NativeEvent& event);
    // Presses the default button when it is there, enabled and shown; answers whether it was.
    bool PerformDefaultButton();
    // Gives the focus to the next (or previous) shown, enabled view that can take it, in the
    // order of the view tree, wrapping round. Answers whether the window had such a view.
    bool SelectKeyView(bool forward);

private:
    bool EnsureBacking();
    [[nodiscard]] CNativeView* ViewAt(const NativeEvent& event) const;
    void Track(NativeEvent& event);
    void CopyToBackend(const NativeRect& area);
    void FillBackground(const NativeRect& area);
    void DetachChildren();
    // Takes the new place, tells the delegate and moves the child windows along.
    void Moved(double screenX, double screenY);
    // The back end window takes the content's size in points (with the menu bar's), and the place
    // that puts the content's top-left corner at the screen point.
    void ResizeBackendWindow(double width, double height);
    void MoveBackendWindow(double screenX, double screenY);

    std::unique_ptr<Graphics::CBitmapContext> m_backing;
    std::unique_ptr<CMenuBar> m_menuBar;
    std::string m_title;
    INativeWindowDelegate* m_delegate = nullptr;
    CNativeWindow* m_owner = nullptr;
    std::vector<CNativeWindow*> m_owned;
    CNativeWindow* m_parent = nullptr;
    std::vector<CNativeWindow*> m_children;
    uint32_t m_styleMask = WindowStyleMask::kTitled | WindowStyleMask::kClosable;
    std::array<bool, 3> m_buttonHidden{};
    std::array<bool, 3> m_buttonEnabled{true, true, true};
    double m_alpha = 1.0;
    uint32_t m_background = 0;
    bool m_hasBackground = false;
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
    CNativeMenu* m_popupMenu = nullptr;
    bool m_displayScheduled = false;
    Core::CEventProvider m_onScreenChanged;
    bool m_going = false;
    // Tells a scheduled display whether the window still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Vesk::GUI::Native
