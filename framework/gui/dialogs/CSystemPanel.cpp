#include "framework/gui/dialogs/CSystemPanel.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI::Dialogs {

CSystemPanel::CSystemPanel() : CToolkitDialog(WindowStyle::kTitled | WindowStyle::kClosable, false)
{
    SetCloseOnEscape(true);
}

CSystemPanel::~CSystemPanel()
{
    *m_alive = false;
}

bool CSystemPanel::RunPanelModal()
{
    if (!IsCreated() && !CreateNative(nullptr))
        return false;
    ShowOnTop();
    if (GetSystemPanelScript()) {
        // Runs inside the modal session, as a person's answer would.
        std::weak_ptr<bool> alive = m_alive;
        Native::CNativeLoop::Main().Post(
            [this, alive] {
                const auto living = alive.lock();
                ISystemPanelScript* script = GetSystemPanelScript();
                if (living && *living && m_running && script)
                    HandToScript(*script);
            },
            Native::kModalPanelRunLoopMode);
    }
    m_running = true;
    RunModal();
    m_running = false;
    if (IsCreated())
        Destroy();
    return true;
}

void CSystemPanel::Close()
{
    if (Native::CNativeWindow* window = GetNativeWindow())
        (void)window->PerformClose();
}

void CSystemPanel::EndRun()
{
    if (!m_running)
        return;
    m_running = false;
    StopModal();
}

} // namespace Vesk::GUI::Dialogs
