#include "framework/gui/dialogs/CColorPanel.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"

namespace Vesk::GUI::Dialogs {

void CColorPanel::SetColor(const Core::CColor& color)
{
    m_color = color;
    m_colorChanged.Notify();
}

void CColorPanel::RunModalForWindow()
{
    m_closeAnnounced = false;
    (void)RunPanelModal();
}

void CColorPanel::HandToScript(ISystemPanelScript& script)
{
    script.RunColorPanel(*this);
}

void CColorPanel::OnWillCloseHook()
{
    if (!m_closeAnnounced) {
        m_closeAnnounced = true;
        m_willClose.Notify();
    }
}

} // namespace Vesk::GUI::Dialogs
