#pragma once
// Shows the tooltip of the view under a resting pointer. Every pointer move in a window restarts
// a wait of kRestDelayMs; when the wait ends, the deepest view under the pointer that has a
// tooltip rectangle there (or its nearest such ancestor) is asked for the text, and a non-empty
// text shows in a small borderless window below and right of the pointer, above every other
// window. Moving out of the area, leaving the window, a click, a wheel step, a key or an open menu
// hides it. The back end connection owns one and feeds it the events. Main thread.
#include "framework/core/events/TCommand.h"
#include "framework/gui/native/NativeEvent.h"
#include <memory>
#include <string>

namespace Vesk::System {
class ITimerProvider;
}

namespace Vesk::GUI::Native {

class CBackendWindows;
class CNativeLoop;
class CNativeView;
class CNativeWindow;

class CToolTipPresenter {
public:
    // How long the pointer rests before the tooltip shows.
    static constexpr int kRestDelayMs = 1000;
    // Tooltips float above popup menus and every window.
    static constexpr int kToolTipLevel = 102;

    // The tooltip window shows through the connection; the wait runs on the loop's timers.
    CToolTipPresenter(CBackendWindows& windows, CNativeLoop& loop);
    ~CToolTipPresenter();
    CToolTipPresenter(const CToolTipPresenter&) = delete;
    CToolTipPresenter& operator=(const CToolTipPresenter&) = delete;

    // The timers the wait runs on (null: the loop's own); not owned.
    void SetTimerProvider(System::ITimerProvider* timers);
    // The pointer moved to a point of the window (base coordinates, bottom-left origin).
    void PointerMoved(CNativeWindow& window, double x, double y);
    // Hides the tooltip and ends the wait.
    void Hide();
    // The window is going away: nothing of it is asked again.
    void ForgetWindow(const CNativeWindow* window);

    [[nodiscard]] bool IsShown() const { return m_shown != nullptr; }
    // The text shown; empty while hidden.
    [[nodiscard]] const std::string& GetText() const { return m_text; }
    // The tooltip's window while shown, else null.
    [[nodiscard]] CNativeWindow* GetToolTipWindow() const;

private:
    class CShown;
    struct Area {
        const CNativeView* view = nullptr;
        std::string text;
    };

    void OnRest();
    void StartWait();
    void StopWait();
    // The tooltip area under the pointer (no view when there is none).
    [[nodiscard]] Area FindArea() const;
    void Show(const Area& area);

    CBackendWindows& m_windows;
    std::unique_ptr<System::ITimerProvider> m_loopTimers;
    System::ITimerProvider* m_timers;
    Core::TCommand<CToolTipPresenter> m_restCommand{this, &CToolTipPresenter::OnRest};
    bool m_waiting = false;
    CNativeWindow* m_window = nullptr;
    double m_x = 0.0;
    double m_y = 0.0;
    std::unique_ptr<CShown> m_shown;
    const CNativeView* m_shownView = nullptr;
    std::string m_text;
};

} // namespace Vesk::GUI::Native
