#pragma once
// A top-level window over a native window: applies the state CWindowRoot keeps when the native
// window is made, answers the native window's questions (close, Escape, keys, resize, move), keeps
// owner and parent windows and runs modal loops. The native window and its content view belong to
// this object until they close; they are then released from the main loop's default mode, never
// from inside one of their own calls. While a back end connection exists (Native::CBackendWindows),
// each native window is shown in a back end window of its own.
// Main thread (every operation; the invoker and timers are bound to the creating thread's loop).
#include "framework/gui/events/IWindowCreateEvent.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include "framework/gui/native/NativeEvent.h"
#include "framework/gui/windows/CWindowRoot.h"
#include <memory>

namespace Vesk::GUI {

namespace Private {
class COSXNativeNSEvent;
}

namespace Native {
class CNativeLoop;
class CNativeView;
class CNativeWindow;
class INativeBackend;
} // namespace Native

class CWindowBase : public CWindowRoot, protected Native::INativeWindowDelegate {
public:
    // Makes sure, once per process, that the application may show windows.
    CWindowBase();
    ~CWindowBase() override;

    // I2DSize: the frame size (the content area's: the native layer draws no title bar).
    [[nodiscard]] Core::C2DSize GetSize() const override;
    void SetSize(const Core::C2DSize& size) override;

    // IObject
    [[nodiscard]] void* GetOwnerWindow() override { return GetParentWindow(); }
    void Show(bool show) override;
    [[nodiscard]] bool IsVisibleOnScreen() const override;
    Core::C2DPoint SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() const override { return GetOpacity() != 1.0F; }
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() const override;
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }

    // ISystemObject
    void Destroy() override;
    [[nodiscard]] bool IsCreated() const override { return m_native != nullptr; }
    // Paints what is marked for display, then runs the loop once, so the window shows it now.
    void UpdateNow() override;
    [[nodiscard]] Core::C2DSize GetClientSize() const override { return GetSize(); }
    // The content area in screen coordinates (top-left origin).
    [[nodiscard]] Core::C2DRectangle GetClientRect() const override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return *m_invoker; }
    [[nodiscard]] double GetBackingScaleFactor() const override;
    void VisitNativeHandle(INativeHandleVisitor& visitor) override;

    // IWindow
    [[nodiscard]] void* GetNativeHandle() const override { return m_native.get(); }
    void ShowOnTop() override;
    void SetTitle(const char* title) override;
    [[nodiscard]] const char* GetTitle() const override { return m_title.c_str(); }
    void SetOwner(void* ownerWindow) override { SetParentWindow(ownerWindow, false); }
    void RunModal() override;
    void StopModal() override;
    void SetModal(bool modal) override;

    // IWindowProc: the native window's own handling of a key (Escape: its cancel operation).
    void DefaultProc(INativeEvent& event) override;

    // The owner registered with SetOwner, else the window this one is a child of.
    [[nodiscard]] void* GetParentWindow() const;
    // As child: the window moves with the parent and stays above it; detached when either closes.
    // As owner: this window is destroyed when the owner closes. Null detaches. Either way the
    // window rises to the other's level.
    void SetParentWindow(void* window, bool asChild);
    // The native window's level (kNormalLevel without one).
    [[nodiscard]] int GetLevel() const;
    // Binds the invoker and the timers to the calling thread's loop.
    void BindToCurrentThread();

    // Window levels: normal windows, panels floating above them, and windows kept above both
    // (ShowOnTop).
    static constexpr int kNormalLevel = 0;
    static constexpr int kFloatingLevel = 3;
    static constexpr int kTopLevel = 1000;
    // The notification a closing window's window-event listeners hear.
    static constexpr const char* kWillCloseNotification = "NSWindowWillCloseNotification";

protected:
    [[nodiscard]] Native::CNativeWindow* GetNativeWindow() const { return m_native.get(); }
    // Makes the native window at the stored position and size with the given buttons
    // (Native::WindowStyleMask), owned by the given native window (null: none), destroying a
    // previous one first. False when the creation is refused.
    bool CreateNativeWindow(Native::CNativeWindow* owner, uint32_t styleMask = 0);
    // Asked once the native window exists; false destroys it again.
    virtual bool OnCreating(const IWindowCreateEvent& event);
    // The native window is going away (its destroy event has fired).
    virtual void OnDestroy() {}
    virtual void OnResized() {}
    virtual void OnMoved() {}
    virtual void OnWillCloseHook() {}
    // A key the window's views left: passed to OnKeyEvent.
    virtual void HandleNativeEvent(Private::COSXNativeNSEvent& call);
    // The native window's own handling here; CWindow has the window's keyboard path.
    virtual void OnKeyEvent(Private::COSXNativeNSEvent& call);
    void PlaceContent() override;

    // INativeWindowDelegate
    bool WindowShouldClose(Native::CNativeWindow& window) override;
    void WindowWillClose(Native::CNativeWindow& window) override;
    void WindowDidResize(Native::CNativeWindow& window) override;
    void WindowDidMove(Native::CNativeWindow& window) override;
    bool WindowCancelOperation(Native::CNativeWindow& window) override;
    bool WindowKeyEvent(Native::CNativeWindow& window, Native::NativeEvent& event) override;

private:
    // Fires what a closing native window fires (the window-event listeners hear the event), then
    // lets the native window go.
    void OnClose(INativeEvent& event);
    // Destroys the framework widgets in the content view and hands the native objects to the loop.
    void ReleaseNative();
    // Shows the native window in a window of the application's back end, when one is set.
    void BindToBackend();
    void UnbindBackend();
    void DetachFromParent();

    Native::CNativeLoop* m_loop;
    std::unique_ptr<Native::CNativeView> m_contentView;
    std::unique_ptr<Native::CNativeWindow> m_native;
    Native::CNativeWindow* m_owner = nullptr;
    Native::INativeBackend* m_backend = nullptr;
    Native::NativeWindowId m_backendWindow = 0;
    COSXTimerProvider m_timers;
    std::unique_ptr<COSXThreadInvoker> m_invoker;
    // Tells deferred calls (SetModal) whether the object still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_modalRun = false;
    bool m_modal = false;
};

} // namespace Vesk::GUI
