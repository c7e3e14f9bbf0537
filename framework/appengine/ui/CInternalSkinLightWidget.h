#pragma once
// The root light widget of a skin widget: its graphics is the skin's background (a wrapper over
// the graphics the SKIN root sets) and its mouse handler runs the right-click action. The skin's
// top light widgets are its children. Main thread.
#include "framework/appengine/ui/CSkinWidgetMouseTarget.h"
#include "framework/appengine/ui/GraphicsWrapper.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::AppEngine {

class CInternalSkinLightWidget : public GUI::CLightWidget {
public:
    CInternalSkinLightWidget();
    ~CInternalSkinLightWidget() override;
    CInternalSkinLightWidget(const CInternalSkinLightWidget&) = delete;
    CInternalSkinLightWidget& operator=(const CInternalSkinLightWidget&) = delete;

    Graphics::I2DGraphics& GetGraphics() override { return m_background; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseTarget; }

    [[nodiscard]] GraphicsWrapper& GetBackground() { return m_background; }
    [[nodiscard]] CSkinWidgetMouseTarget& GetSkinMouseTarget() { return m_mouseTarget; }

private:
    GraphicsWrapper m_background;
    CSkinWidgetMouseTarget m_mouseTarget;
};

} // namespace Vesk::AppEngine
