#pragma once
// A top-level window as the rest of the system holds it. The object outlives its native window:
// what is set while no native window exists is stored and applied when one is made, and the native
// window may be destroyed and made again. Main thread (every operation).
#include "framework/gui/IObject.h"
#include "framework/gui/ISystemObject.h"

namespace Vesk::GUI {

class CDefaultButtonManager;
class IWidget;

class IWindow : public virtual IObject, public virtual ISystemObject {
public:
    // The native window (a Native::CNativeWindow), null while none exists.
    [[nodiscard]] virtual void* GetNativeHandle() const = 0;
    // Raises the window above normal windows and makes it key.
    virtual void ShowOnTop() = 0;
    // A user close was accepted.
    [[nodiscard]] virtual Core::IEventProvider& GetCloseEvent() = 0;
    // Moved or resized.
    [[nodiscard]] virtual Core::IEventProvider& GetFrameChangedEvent() = 0;
    // UTF-8; null gives the empty title.
    virtual void SetTitle(const char* title) = 0;
    [[nodiscard]] virtual const char* GetTitle() const = 0;
    // The widget shown in the window's content area, null without one.
    [[nodiscard]] virtual IWidget* GetContent() const = 0;
    // Replaces the content widget (the old one is deleted when it was owned and differs). With a
    // native window the widget is made in it and the window takes the widget's size; from then on
    // the window follows the widget's size changes, top edge kept.
    virtual void SetContent(IWidget* widget, bool owned) = 0;
    // Decides which push button of the window Return activates.
    [[nodiscard]] virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // Escape destroys the window when on (off by default).
    virtual void SetCloseOnEscape(bool close) = 0;
    // A user close only hides the window when on (off by default).
    virtual void SetHideOnClose(bool hide) = 0;
    // The window is destroyed when its owner (a native window, null: none) closes.
    virtual void SetOwner(void* ownerWindow) = 0;
    // Returns when StopModal is called or the window closes; at once without a native window.
    virtual void RunModal() = 0;
    // Nothing outside a modal run.
    virtual void StopModal() = 0;
    // True runs the window modally from the main loop (deferred); false stops that run.
    virtual void SetModal(bool modal) = 0;
};

} // namespace Vesk::GUI
