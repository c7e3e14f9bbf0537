#pragma once
// A light widget that shows a text: the owner sets the text through GetTextValue and the font,
// colours and alignment on the drawer (GetGraphics). Main thread.
#include "framework/datamodel/CCaptureText.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::GUI::LightWidgets {

class CTextLightWidget : public CLightWidget {
public:
    // Transparent leaves the background unpainted; an automatic size follows the text.
    CTextLightWidget(bool transparent, bool automaticSize);
    ~CTextLightWidget() override;

    [[nodiscard]] Graphics::CTextDrawer& GetGraphics() override { return m_drawer; }
    [[nodiscard]] DataModel::CCaptureText& GetTextValue() { return m_text; }

private:
    // Declared before the drawer, which reads it and goes first.
    DataModel::CCaptureText m_text{""};
    Graphics::CTextDrawer m_drawer;
};

} // namespace Vesk::GUI::LightWidgets
