#pragma once
// The common part of this platform's system panels (file, folder and colour): a titled, closable
// toolkit dialog run application-modally; a person answers it with its controls. The modal run starts by handing the panel to the
// system panel script when one is set; it ends when the panel is answered, stopped or closed. Main thread.
#include "framework/gui/dialogs/CToolkitDialog.h"
#include <memory>

namespace Vesk::GUI::Dialogs {

class ISystemPanelScript;

class CSystemPanel : public CToolkitDialog {
public:
    CSystemPanel();
    ~CSystemPanel() override;
    CSystemPanel(const CSystemPanel&) = delete;
    CSystemPanel& operator=(const CSystemPanel&) = delete;

    // The user's close: the window closes as through its close button and the run ends.
    void Close();
    // Whether the panel is in its modal run now.
    [[nodiscard]] bool IsRunning() const { return m_running; }

protected:
    // Creates the panel, runs it modally and destroys it again. False when it could not be made.
    bool RunPanelModal();
    // Ends the modal run (the window goes when the run returns).
    void EndRun();
    // Hands the panel to the script.
    virtual void HandToScript(ISystemPanelScript& script) = 0;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_running = false;
};

} // namespace Vesk::GUI::Dialogs
