#include "framework/gui/native/MessageBox.h"
#include "framework/gui/native/CAlertWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include <algorithm>

namespace Vesk::GUI {

using Native::CAlertWindow;

namespace {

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

int ShowMessageBox(const MessageBoxDescription& description)
{
    CAlertWindow alert;
    const int count = std::clamp(description.buttonCount, 0, CAlertWindow::kMaxButtons);
    for (int index = 0; index < count; ++index)
        alert.AddButton(description.buttonTitles[index]);
    const double timeout = description.timeoutSeconds >= 1 ? description.timeoutSeconds : 0.0;
    const int response =
        RunAlert(alert, description.informativeText, description.messageText, GetAlertStyle(description.style), timeout);
    if (count == 0 && response == 0)
        return 0;
    const int index = response - CAlertWindow::kFirstButtonReturn;
    return index >= 0 && index < CAlertWindow::kMaxButtons ? index : -1;
}

void ShowInfoMessage(void*, const char* informativeText, const char* messageText)
{
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kInformationalStyle, 0.0);
}

void ShowWarningMessage(void*, const char* informativeText, const char* messageText)
{
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kWarningStyle, 0.0);
}

void ShowErrorMessage(void*, const char* informativeText, const char* messageText)
{
    CAlertWindow alert;
    (void)RunAlert(alert, informativeText, messageText, CAlertWindow::kCriticalStyle, 0.0);
}

} // namespace Vesk::GUI
