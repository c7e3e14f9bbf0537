#pragma once
// A modal alert of the native layer: a message (the title line), an informative text, an icon
// for its style and up to four buttons, the first one rightmost and the default (Return presses
// it). RunModal runs the loop until a button is pressed, the window is closed or the timeout ends
// it. With a back end connection (CBackendWindows) it shows in a back end window of its own.
// Main thread.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <memory>
#include <string>
#include <vector>

namespace Vesk::GUI::Native {

class CBackendWindows;
class CNativeLoop;

class CAlertWindow {
public:
    // The alert styles.
    static constexpr int kWarningStyle = 0;
    static constexpr int kInformationalStyle = 1;
    static constexpr int kCriticalStyle = 2;
    // What RunModal answers: kFirstButtonReturn + the button's index, or kTimedOut.
    static constexpr int kFirstButtonReturn = 1000;
    static constexpr int kTimedOut = -1;
    static constexpr int kMaxButtons = 4;
    // The smallest size; a wider or longer text makes the alert as large as it needs, up to
    // kMaxWidth (a longer line is cut there).
    static constexpr double kWidth = 420.0;
    static constexpr double kHeight = 150.0;
    static constexpr double kMaxWidth = 800.0;
    static constexpr double kButtonWidth = 90.0;
    static constexpr double kButtonHeight = 24.0;
    // Alerts float above normal windows and panels.
    static constexpr int kModalPanelLevel = 8;

    CAlertWindow();
    ~CAlertWindow();
    CAlertWindow(const CAlertWindow&) = delete;
    CAlertWindow& operator=(const CAlertWindow&) = delete;

    void SetMessageText(const char* text) { m_message = text ? text : ""; }
    void SetInformativeText(const char* text) { m_informative = text ? text : ""; }
    void SetAlertStyle(int style) { m_style = style; }
    [[nodiscard]] int GetAlertStyle() const { return m_style; }
    // Ignored past kMaxButtons.
    void AddButton(const char* title);
    [[nodiscard]] int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Shows the alert (an "OK" button when none was added) and runs the loop until it ends; a
    // timeout of 0 or less waits without end. The window is hidden afterwards.
    int RunModal(CNativeLoop& loop, double timeoutSeconds);
    [[nodiscard]] CNativeWindow& GetWindow() { return m_window; }

    // A button's rectangle (top-left origin) among count buttons, in an alert of that size.
    [[nodiscard]] static NativeRect ButtonFrame(int index, int count, double width = kWidth, double height = kHeight);
    // The alert's size for its texts: at least kWidth by kHeight, at most kMaxWidth wide (longer
    // lines wrap) and as tall as its wrapped texts need.
    [[nodiscard]] NativeRect GetFrame() const;
    // The texts as the alert shows them, wrapped to its width.
    [[nodiscard]] const std::string& GetShownMessage() const { return m_shownMessage; }
    [[nodiscard]] const std::string& GetShownInformative() const { return m_shownInformative; }

private:
    class CAlertView;
    void Press(int index);
    void FitTexts();
    void CenterOnScreen();
    void Show();
    void Hide();

    std::string m_message;
    std::string m_informative;
    std::string m_shownMessage;
    std::string m_shownInformative;
    std::vector<std::string> m_buttons;
    int m_style = kWarningStyle;
    int m_response = 0;
    bool m_running = false;
    std::unique_ptr<CAlertView> m_view;
    CNativeWindow m_window;
    CBackendWindows* m_backendWindows = nullptr;
    NativeWindowId m_backendWindow = 0;
};

} // namespace Vesk::GUI::Native
