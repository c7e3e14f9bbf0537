#include "framework/gui/dialogs/CToolkitDialog.h"

namespace Vesk::GUI::Dialogs {

// Stateless: one instance serves every dialog.
CToolkitDialog::CDefaultTarget CToolkitDialog::s_defaultTarget;

CToolkitDialog::CToolkitDialog(int styleFlags, bool updateAfterCreation)
    : CWidgetEventsTarget(s_defaultTarget), m_styleFlags(styleFlags), m_updateAfterCreation(updateAfterCreation)
{
    SetContent(&m_content, false);
}

CToolkitDialog::~CToolkitDialog()
{
    Destroy();
    SetContent(nullptr, false);
}

bool CToolkitDialog::CreateNative(Native::CNativeWindow* parent)
{
    if (!CreateWithFlags(parent, m_styleFlags))
        return false;
    if (m_updateAfterCreation)
        UpdateNow();
    return true;
}

void CToolkitDialog::OnResized()
{
    const Core::C2DSize size = GetSize();
    const Core::C2DSize contentSize = m_content.GetSize();
    if (size.width != contentSize.width || size.height != contentSize.height)
        m_content.SetSize(size);
}

IWidget* CToolkitDialog::PrepareContent()
{
    IWidget* content = GetContent();
    if (content && !content->IsCreated() && !m_content.CreateInWindow(this))
        return nullptr;
    return content;
}

} // namespace Vesk::GUI::Dialogs
