#include "framework/gui/controls/CTooltipOwner.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Widgets {

CTooltipOwner* CTooltipOwner::Create(void* area, TextRequest request)
{
    Native::RuntimeClass const cls = GetModuleClass("CTooltipBase_COSXTooltipOwner", nullptr);
    return cls ? new CTooltipOwner(cls, area, request) : nullptr;
}

const char* CTooltipOwner::StringForToolTip(Native::CNativeView* view, int64_t, double x, double y, void* userData)
{
    if (!userData || !m_request)
        return nullptr;
    return m_request(userData, view, x, y);
}

} // namespace Vesk::GUI::Widgets
