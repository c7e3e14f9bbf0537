#include "framework/gui/dialogs/CColorDialogCallback.h"
#include "framework/gui/dialogs/CColorPanel.h"
#include "framework/gui/dialogs/IColorDialogCallback.h"

namespace Vesk::GUI::Dialogs {

void CColorDialogCallback::Observe(CColorPanel& panel)
{
    panel.GetWillCloseEvent().AddListenerRef(m_willClose);
    panel.GetColorChangedEvent().AddListenerRef(m_colorChanged);
    m_colorPanel = &panel;
}

void CColorDialogCallback::Stop()
{
    if (!m_colorPanel)
        return;
    m_colorPanel->GetWillCloseEvent().RemoveListenerRef(m_willClose);
    m_colorPanel->GetColorChangedEvent().RemoveListenerRef(m_colorChanged);
    m_colorPanel = nullptr;
}

void CColorDialogCallback::OnWindowWillClose()
{
    if (m_colorPanel)
        m_colorPanel->StopModal();
}

void CColorDialogCallback::OnColorChange()
{
    if (m_colorPanel && m_callback)
        m_callback->OnColorChanged(m_colorPanel->GetColor());
}

} // namespace Vesk::GUI::Dialogs
