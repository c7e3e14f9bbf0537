#pragma once
// Connects a back end to a loop so that native windows show in back end windows: the back end's
// events reach the windows (input, resize, close request, exposure) and each window copies what it
// paints to its back end window. The application (or a test) makes one and keeps it while windows
// are made; while it lives it is the current one, which framework windows bind to at creation.
// Main thread (the loop's thread).
#include "framework/gui/native/CNativeWindowDispatcher.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/NativeEvent.h"
#include <memory>

namespace Vesk::GUI::Native {

class CNativeLoop;
class CNativeView;
class CNativeWindow;
class CToolTipPresenter;
class INativeBackend;

class CBackendWindows {
public:
    // Becomes the current connection and makes the back end the application's (SetNativeBackend).
    CBackendWindows(INativeBackend& backend, CNativeLoop& loop);
    // Stops hearing the back end and unbinds the windows still shown in it; when still current, no
    // connection (and no back end) is.
    ~CBackendWindows();
    CBackendWindows(const CBackendWindows&) = delete;
    CBackendWindows& operator=(const CBackendWindows&) = delete;

    // The connection made last and still alive; null for none.
    [[nodiscard]] static CBackendWindows* GetCurrent();
    // The view an editor opens in for the parent it is handed: an editor window on the X11 back end
    // names its parent by the window's id (as hosted editors expect), and a window of ours shown
    // on the current connection stands for its content view; anything else is taken as our view.
    [[nodiscard]] static CNativeView* ParentViewFor(void* nativeParentView);

    // Makes a back end window for the native window (at least 1 x 1 point; undecorated for a
    // borderless one), binds them and routes its events there. 0 when the back end refuses. A
    // titled window is a dialog of its owner or parent window; one without either belongs to the
    // main window, when there is one, and closes with it.
    NativeWindowId AddWindow(CNativeWindow& window, int width, int height, const char* title);
    // The application's main window (not owned; null: none), which the dialogs belong to.
    void SetMainWindow(CNativeWindow* window) { m_mainWindow = window; }
    [[nodiscard]] CNativeWindow* GetMainWindow() const { return m_mainWindow; }
    // Tells the back end what the window is and the window it belongs to.
    void SetWindowKind(CNativeWindow& window, ENativeWindowKind kind, CNativeWindow* owner);
    // Unbinds and destroys the back end window.
    void RemoveWindow(CNativeWindow& window, NativeWindowId id);
    [[nodiscard]] INativeBackend& GetBackend() const { return m_backend; }
    [[nodiscard]] CNativeWindowDispatcher& GetDispatcher() { return m_dispatcher; }
    // The tooltips of the windows shown here.
    [[nodiscard]] CToolTipPresenter& GetToolTips() { return *m_toolTips; }

private:
    // A framed window's kind: a dialog of its owner (the main window when it has none), else a
    // window of its own; a panel without a title or buttons is a splash screen.
    void DeclareDialog(CNativeWindow& window);

    INativeBackend& m_backend;
    CNativeLoop& m_loop;
    CNativeWindowDispatcher m_dispatcher;
    CNativeWindow* m_mainWindow = nullptr;
    std::unique_ptr<CToolTipPresenter> m_toolTips;
};

} // namespace Vesk::GUI::Native
