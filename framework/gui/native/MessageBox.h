#pragma once
// Modal message boxes: an alert with a message (the title line), an informative text, a style and
// up to four buttons, optionally closed by a timeout. They run the main loop until answered.
// Main thread.

namespace Vesk::GUI {

class IMessageBoxRecorder;

// What ShowMessageBox reads.
struct MessageBoxDescription {
    // The window the box belongs to (not used here: boxes float above every window).
    void* owner = nullptr;
    // UTF-8; null gives the empty text.
    const char* informativeText = nullptr;
    const char* messageText = nullptr;
    // UTF-8; null gives an empty title.
    const char* buttonTitles[4] = {nullptr, nullptr, nullptr, nullptr};
    // At most the first four are used.
    int buttonCount = 0;
    // Seconds; below 1 means none.
    int timeoutSeconds = 0;
    // One of the kMessageBox... styles.
    int style = 0;
};

// The styles of a message box; the skin action that shows boxes names them "none", "info",
// "error" and "warning".
constexpr int kMessageBoxNone = 0;
constexpr int kMessageBoxInfo = 1;
constexpr int kMessageBoxError = 2;
constexpr int kMessageBoxWarning = 3;

// The alert style (Native::CAlertWindow) a message box style shows with: error critical, warning
// warning, any other informational.
[[nodiscard]] int GetAlertStyle(int messageBoxStyle);
// The index of the button pressed (0 for the first), or -1 when the timeout closed the box. Never
// fails.
[[nodiscard]] int ShowMessageBox(const MessageBoxDescription& description);
// Hands every later box (ShowMessageBox and the three below) to the recorder instead of showing it;
// null shows real boxes again. The recorder is not owned and must stay alive while installed. The
// three one-button boxes reach it with no buttons and the kMessageBoxInfo, kMessageBoxWarning and
// kMessageBoxError styles. Main thread.
void SetMessageBoxRecorder(IMessageBoxRecorder* recorder);
// The recorder installed now, or null. Main thread.
[[nodiscard]] IMessageBoxRecorder* GetMessageBoxRecorder();
// A box with one default button, in the informational, warning and critical style.
void ShowInfoMessage(void* owner, const char* informativeText, const char* messageText);
void ShowWarningMessage(void* owner, const char* informativeText, const char* messageText);
void ShowErrorMessage(void* owner, const char* informativeText, const char* messageText);

} // namespace Vesk::GUI
