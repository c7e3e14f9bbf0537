#pragma once
// A light widget that shows any graphics object, owned (ownership 1) or lent. Main thread.
#include "framework/core/core/TOwnership.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::GUI::LightWidgets {

class CGraphicsLightWidget : public CLightWidget {
public:
    // Ownership 1 deletes the graphics with the widget; any other value leaves it to the caller.
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership);
    ~CGraphicsLightWidget() override;

    [[nodiscard]] Graphics::I2DGraphics& GetGraphics() override { return *m_graphics.Get(); }

private:
    Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

} // namespace Vesk::GUI::LightWidgets
