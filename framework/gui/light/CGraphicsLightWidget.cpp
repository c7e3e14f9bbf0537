#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::GUI::LightWidgets {

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership) : m_graphics(graphics, ownership == 1)
{
    VESK_ASSERT(graphics != nullptr);
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
    DisconnectGraphics();
}

} // namespace Vesk::GUI::LightWidgets
