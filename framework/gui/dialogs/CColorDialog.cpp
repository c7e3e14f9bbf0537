#include "framework/gui/dialogs/CColorDialog.h"
#include "framework/gui/dialogs/CColorDialogCallback.h"
#include "framework/gui/dialogs/CColorPanel.h"

namespace Vesk::GUI::Dialogs {

void CColorDialog::SetInitialColor(const Core::CColor* color)
{
    m_hasInitialColor = color != nullptr;
    if (color)
        m_initialColor = *color;
}

bool CColorDialog::Run(void* /*owner*/, IColorDialogCallback* callback)
{
    CColorPanel panel;
    panel.SetContinuous(true);
    if (m_hasInitialColor)
        panel.SetColor(m_initialColor);
    CColorDialogCallback observer(callback);
    observer.Observe(panel);
    panel.RunModalForWindow();
    observer.Stop();
    if (callback)
        callback->OnColorChanged(panel.GetColor());
    return true;
}

} // namespace Vesk::GUI::Dialogs
