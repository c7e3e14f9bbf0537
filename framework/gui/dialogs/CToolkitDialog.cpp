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

IWidget* CToolkitDialog::PrepareContent()
{
    IWidget* content = GetContent();
    if (content && !content->IsCreated() && !m_content.CreateInWindow(this))
        return nullptr;
    return content;
}

} // namespace Vesk::GUI::Dialogs
