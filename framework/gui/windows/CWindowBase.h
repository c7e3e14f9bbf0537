#pragma once
// A top-level window over a native window: keeps the window's state (title, position, size,
// flags, events) while no native window exists and applies it when one is made, answers the
// native window's questions (close, Escape, resize, move) and runs modal loops. The native window
// and its content view belong to this object until they close; they are then released from the
// main loop's default mode, never from inside one of their own calls.
// Main thread (every operation; the invoker and timers are bound to the main loop).
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/events/IWindowCreateEvent.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include "framework/gui/windows/IWindow.h"
#include <memory>
#include <string>

namespace Vesk::GUI {

namespace Native {
class CNativeLoop;
class CNativeView;
class CNativeWindow;
} // namespace Native

class CWindowBase : public virtual IWindow, protected Native::INativeWindowDelegate {
public:
    CWindowBase();
    ~CWindowBase() override;
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    // IEnable / I2DSize (the size is the content area's)
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    [[nodiscard]] Core::C2DSize GetSize() const override;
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
    [[nodiscard]] Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() const override { return GetOpacity() != 1.0F; }
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
    // Every listener hears an event on each resize, move and close.
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return m_windowEvents; }

    // ISystemObject
    void Destroy() override;
    Core::IEventProvider& GetCreatedEvent() override { return m_created; }
    Core::IEventProvider& GetDestroyEvent() override { return m_destroy; }
    [[nodiscard]] bool IsCreated() const override { return m_native != nullptr; }
    void UpdateNow() override;
    [[nodiscard]] Core::C2DSize GetClientSize() const override { return GetSize(); }
    [[nodiscard]] Core::C2DRectangle GetClientRect() const override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return *m_invoker; }
    [[nodiscard]] double GetBackingScaleFactor() const override;
    void VisitNativeHandle(INativeHandleVisitor& visitor) override;

    // IWindow
    [[nodiscard]] void* GetNativeHandle() const override { return m_native.get(); }
    void ShowOnTop() override;
    Core::IEventProvider& GetCloseEvent() override { return m_closed; }
    Core::IEventProvider& GetFrameChangedEvent() override { return m_frameChanged; }
    void SetTitle(const char* title) override { m_title = title ? title : ""; }
    [[nodiscard]] const char* GetTitle() const override { return m_title.c_str(); }
    [[nodiscard]] IWidget* GetContent() const override { return m_content; }
    void SetContent(IWidget* widget, bool owned) override;
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    void SetHideOnClose(bool hide) override { m_hideOnClose = hide; }
    void SetOwner(void* ownerWindow) override;
    void RunModal() override;
    void StopModal() override;
    void SetModal(bool modal) override;

    // Fired when the window object itself is being destroyed.
    Core::IEventProvider& GetDeletedEvent() { return m_deleted; }
    [[nodiscard]] void* GetParentWindow() const;
    // The native window's level (kNormalLevel without one).
    [[nodiscard]] int GetLevel() const;

    // Window levels: normal windows, panels floating above them, and windows kept above both
    // (ShowOnTop).
    static constexpr int kNormalLevel = 0;
    static constexpr int kFloatingLevel = 3;
    static constexpr int kTopLevel = 1000;

protected:
    [[nodiscard]] Native::CNativeWindow* GetNativeWindow() const { return m_native.get(); }
    // Makes the native window at the stored position and size, owned by the given native window
    // (null: none), destroying a previous one first. False when the creation is refused.
    bool CreateNativeWindow(Native::CNativeWindow* owner);
    // Asked once the native window exists; false destroys it again.
    virtual bool OnCreating(const IWindowCreateEvent& event);
    // The native window is going away (its destroy event has fired).
    virtual void OnDestroy() {}
    virtual void OnResized() {}
    virtual void OnMoved() {}
    virtual void OnWillCloseHook() {}

    // INativeWindowDelegate
    bool WindowShouldClose(Native::CNativeWindow& window) override;
    void WindowWillClose(Native::CNativeWindow& window) override;
    void WindowDidResize(Native::CNativeWindow& window) override;
    void WindowDidMove(Native::CNativeWindow& window) override;
    bool WindowCancelOperation(Native::CNativeWindow& window) override;

private:
    // Fires what a closing native window fires, then lets it go.
    void OnClose();
    void NotifyWindowEvent();
    // Destroys the framework widgets in the content view and hands the native objects to the loop.
    void ReleaseNative();
    // Makes the content widget in the native window and sizes the window to it.
    void PlaceContent();
    void FitToContent();

    Native::CNativeLoop* m_loop;
    std::unique_ptr<Native::CNativeView> m_contentView;
    std::unique_ptr<Native::CNativeWindow> m_native;
    Native::CNativeWindow* m_owner = nullptr;
    COSXTimerProvider m_timers;
    std::unique_ptr<COSXThreadInvoker> m_invoker;
    // Tells deferred calls (SetModal) whether the object still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Core::CEventProvider m_created;
    Core::CEventProvider m_destroy;
    Core::CEventProvider m_deleted;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_showChanged;
    Core::CEventProvider m_closed;
    Core::CEventProvider m_frameChanged;
    Core::TArgEventProvider<const IEvent&> m_windowEvents;
    IWidget* m_content = nullptr;
    bool m_contentOwned = false;
    Core::TCommand<CWindowBase> m_contentSizeCommand{this, &CWindowBase::FitToContent};
    std::string m_title;
    Core::C2DSize m_size;
    Core::C2DPoint m_position;
    float m_opacity = 1.0F;
    bool m_enabled = true;
    bool m_shown = true;
    bool m_closeOnEscape = false;
    bool m_closeAccepted = false;
    bool m_hideOnClose = false;
    bool m_modalRun = false;
    bool m_modal = false;
};

} // namespace Vesk::GUI
