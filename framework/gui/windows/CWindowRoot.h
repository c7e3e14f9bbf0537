#pragma once
// A window's platform-neutral state: title, enabled, shown, position, size, opacity, the content
// widget, the close and Escape flags, the default button manager and the window's events. What is
// set here while no native window exists is kept and applied when one is made (CWindowBase).
// The native side (CWindowBase) answers the operations that read or move the native window.
// Main thread (every operation).
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/events/IWindowProc.h"
#include "framework/gui/windows/CDefaultButtonManager.h"
#include "framework/gui/windows/IWindow.h"
#include <string>

namespace Vesk::GUI {

class CWidgetRoot;

class CWindowRoot : public virtual IWindow, public virtual IWindowProc {
public:
    CWindowRoot() = default;
    // Releases the content widget when owned.
    ~CWindowRoot() override;
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;

    // IEnable / IObject state: the flag does not reach the native window.
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    void Enable(bool enable) override;
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChanged; }
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    Core::IEventProvider& GetShowChangedEvent() override { return m_showChanged; }
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    // Every listener hears an event on each resize, move and close.
    Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() override { return m_windowEvents; }

    // ISystemObject events
    Core::IEventProvider& GetCreatedEvent() override { return m_created; }
    Core::IEventProvider& GetDestroyEvent() override { return m_destroy; }

    // IWindow state
    Core::IEventProvider& GetCloseEvent() override { return m_closed; }
    Core::IEventProvider& GetFrameChangedEvent() override { return m_frameChanged; }
    [[nodiscard]] IWidget* GetContent() const override { return m_content; }
    void SetContent(IWidget* widget, bool owned) override;
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    void SetHideOnClose(bool hide) override { m_hideOnClose = hide; }
    [[nodiscard]] CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }

    // Fired when the window object itself is being destroyed.
    Core::IEventProvider& GetDeletedEvent() { return m_deleted; }

protected:
    // The content widget is to be shown in the native window (when one exists).
    virtual void PlaceContent() {}
    // The content's size changed: the window resizes so its content area has that size.
    void FitToContent();
    void NotifyWindowEvent();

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
    std::string m_title;
    bool m_enabled = true;
    // The frame size; the native layer draws no title bar, so the frame is the content area.
    Core::C2DSize m_size;
    bool m_shown = true;
    // The frame's top-left corner on the screen.
    Core::C2DPoint m_position;
    float m_opacity = 1.0F;
    CDefaultButtonManager m_defaultButtons;
    bool m_closeOnEscape = false;
    bool m_closeAccepted = false;
    bool m_hideOnClose = false;

private:
    // A content widget deleted before the window is forgotten (its events go with it).
    void ForgetDeletedContent();

    IWidget* m_content = nullptr;
    bool m_contentOwned = false;
    // The content as a toolkit widget, whose deletion the window hears; null for another kind.
    CWidgetRoot* m_contentRoot = nullptr;
    Core::TCommand<CWindowRoot> m_contentSizeCommand{this, &CWindowRoot::FitToContent};
    Core::TCommand<CWindowRoot> m_contentDeletedCommand{this, &CWindowRoot::ForgetDeletedContent};
};

} // namespace Vesk::GUI
