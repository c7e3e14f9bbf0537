#pragma once
// This platform's colour panel: a current colour that the user changes (each change is announced)
// and a window whose close is announced before it goes.
// Main thread.
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/dialogs/CSystemPanel.h"

namespace Vesk::GUI::Dialogs {

class CColorPanel : public CSystemPanel {
public:
    // Continuous panels announce every change while the user moves the control.
    void SetContinuous(bool continuous) { m_continuous = continuous; }
    [[nodiscard]] bool IsContinuous() const { return m_continuous; }
    // Sets the colour and announces the change.
    void SetColor(const Core::CColor& color);
    [[nodiscard]] Core::CColor GetColor() const { return m_color; }
    Core::IEventProvider& GetColorChangedEvent() { return m_colorChanged; }
    // Fired when the panel's window is about to close (its close button, Close, Escape, Destroy).
    Core::IEventProvider& GetWillCloseEvent() { return m_willClose; }

    // Runs the panel modally until something stops the run or the panel closes.
    void RunModalForWindow();

protected:
    void HandToScript(ISystemPanelScript& script) override;
    void OnWillCloseHook() override;

private:
    Core::CEventProvider m_colorChanged;
    Core::CEventProvider m_willClose;
    Core::CColor m_color{255, 255, 255};
    bool m_continuous = false;
    bool m_closeAnnounced = false;
};

} // namespace Vesk::GUI::Dialogs
