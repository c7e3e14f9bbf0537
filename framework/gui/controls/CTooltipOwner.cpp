/*
 * Passes a view's text request to the function given at construction, with the rectangle's user
 * data as the area, and answers null when either is missing.
 */
#include "framework/gui/controls/CTooltipOwner.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Widgets {

CTooltipOwner::CTooltipOwner(void* area, TextRequest request)
    : m_class(GetModuleClass("CTooltipBase_COSXTooltipOwner", nullptr)), m_CallbackDataMember(area), m_request(request)
{
}

const char* CTooltipOwner::StringForToolTip(Native::CNativeView* view, int64_t, double x, double y, void* userData)
{
    if (!userData || !m_request)
        return nullptr;
    return m_request(userData, view, x, y);
}

} // namespace Vesk::GUI::Widgets
