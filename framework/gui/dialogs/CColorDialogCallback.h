#pragma once
// Observes a running colour panel for the colour dialog: passes each colour change on to the
// dialog's callback and ends the modal run when the panel closes.
// Main thread.
#include "framework/core/events/TCommand.h"

namespace Vesk::GUI::Dialogs {

class CColorPanel;
class IColorDialogCallback;

class CColorDialogCallback {
public:
    explicit CColorDialogCallback(IColorDialogCallback* callback) : m_callback(callback) {}
    CColorDialogCallback(const CColorDialogCallback&) = delete;
    CColorDialogCallback& operator=(const CColorDialogCallback&) = delete;

    // Listens to the panel's close and colour change until Stop.
    void Observe(CColorPanel& panel);
    void Stop();

private:
    void OnWindowWillClose();
    void OnColorChange();

    IColorDialogCallback* m_callback;
    CColorPanel* m_colorPanel = nullptr;
    Core::TCommand<CColorDialogCallback> m_willClose{this, &CColorDialogCallback::OnWindowWillClose};
    Core::TCommand<CColorDialogCallback> m_colorChanged{this, &CColorDialogCallback::OnColorChange};
};

} // namespace Vesk::GUI::Dialogs
