#include "framework/gui/light/CBitmapLightWidget.h"

namespace Vesk::GUI::LightWidgets {

CBitmapLightWidget::CBitmapLightWidget()
{
    ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
    DisconnectGraphics();
}

} // namespace Vesk::GUI::LightWidgets
