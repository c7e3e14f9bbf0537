#include "framework/gui/light/COpacityTextLightWidget.h"

namespace Vesk::GUI::LightWidgets {

void COpacityTextLightWidget::Enable(bool enable)
{
    CTextLightWidget::Enable(enable);
    SetOpacity(IsEnabled() ? 1.0F : kDisabledOpacity);
}

} // namespace Vesk::GUI::LightWidgets
