#pragma once
// A light widget that shows an image; the owner gives it the image through GetGraphics.
// Main thread.
#include "framework/graphics/CImageGraphics.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::GUI::LightWidgets {

class CBitmapLightWidget : public CLightWidget {
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    [[nodiscard]] Graphics::CImageGraphics& GetGraphics() override { return m_graphics; }

private:
    Graphics::CImageGraphics m_graphics;
};

} // namespace Vesk::GUI::LightWidgets
