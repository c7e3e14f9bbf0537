/*
 * Turns a message box request into a CAlertWindow that runs modally on the main native loop, or
 * into a call on the installed recorder. The recorder is looked at first, so no alert window is
 * built while one is set. ShowMessageBox fills in buttons, style and timeout and translates the
 * alert's response back to a button index. The three one-button functions share Record and
 * RunAlert and drop the answer.
 */
#include "framework/gui/native/MessageBox.h"
#include "framework/gui/native/CAlertWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/IMessageBoxRecorder.h"
#include <algorithm>

namespace Vesk::GUI {

using Native::CAlertWindow;

namespace {

// Touched on the main thread only.
IMessageBoxRecorder* g_recorder = nullptr;

// True when the installed recorder took the one-button box.
bool Record(void* owner, const char* informativeText, const char* messageText, int style)
{
    if (g_recorder == nullptr)
        return false;
    MessageBoxDescription description;
    description.owner = owner;
    description.informativeText = informativeText;
    description.messageText = messageText;
    description.style = style;
    (void)g_recorder->OnMessageBox(description);
    return true;
}

// Hands back the raw RunModal response; ShowMessageBox still has to subtract kFirstButtonReturn to
// get an index.
int RunAlert(CAlertWindow& alert, const char* informativeText, const char* messageText, int style, double timeout)
{
    alert.SetInformativeText(informativeText);
    alert.SetMessageText(messageText);
    alert.SetAlertStyle(style);
    return alert.RunModal(Native::CNativeLoop::Main(), timeout);
}

} // namespace

int GetAlertStyle(int messageBoxStyle)
{
    switch (messageBoxStyle) {
    case kMessageBoxError: return CAlertWindow::kCriticalStyle;
    case kMessageBoxWarning: return CAlertWindow::kWarningStyle;
    default: return CAlertWindow::kInformationalStyle;
    }
}

void SetMessageBoxRecorder(IMessageBoxRecorder* recorder)
{
    g_recorder = recorder;
}

IMessageBoxRecorder* GetMessageBoxRecorder()
{
    return g_recorder;
}

int ShowMessageBox(const MessageBoxDescription& description)
{
    if (g_recorder != nullptr)
        return g_recorder->OnMessageBox(description);
    CAlertWindow alert;
    // A negative count becomes 0 and one above kMaxButtons is cut to it, so the loop never asks
    // for a title at an index the alert has no button for.
    const int count = std::clamp(description.buttonCount, 0, CAlertWindow::kMaxButtons);
    for (int index = 0; index < count; ++index)
        alert.AddButton(description.buttonTitles[index]);
    // Anything below 1, negatives included, becomes 0.0, the value the one-button boxes pass as
    // well.
    const double timeout = description.timeoutSeconds >= 1 ? description.timeoutSeconds : 0.0;
    const int response =
        RunAlert(alert, description.informativeText, description.messageText, GetAlertStyle(description.style), timeout);
    // A box given no buttons of its own reports a response of 0 as index 0, ahead of the
    // subtraction meant for added buttons.
    if (count == 0 && response == 0)
        return 0;
    // Button responses count up from kFirstButtonReturn, so kFirstButtonReturn + 2 gives 2. A
    // response outside the button range gives -1.
    const int index = response - CAlertWindow::kFirstButtonReturn;
    return index >= 0 && index < CAlertWindow::kMaxButtons ? index : -1;
}

void ShowInfoMessage(void* owner, const char* informativeText, const char* messageText)
{
    if (Record(owner, informativeText, messageText, kMessageBoxInfo))
        return;
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kInformationalStyle, 0.0);
}

void ShowWarningMessage(void* owner, const char* informativeText, const char* messageText)
{
    if (Record(owner, informativeText, messageText, kMessageBoxWarning))
        return;
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kWarningStyle, 0.0);
}

void ShowErrorMessage(void* owner, const char* informativeText, const char* messageText)
{
    if (Record(owner, informativeText, messageText, kMessageBoxError))
        return;
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kCriticalStyle, 0.0);
}

} // namespace Vesk::GUI
