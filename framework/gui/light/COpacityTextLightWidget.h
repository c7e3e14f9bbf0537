#pragma once
// A text light widget drawn at half opacity while disabled. Main thread.
#include "framework/gui/light/CTextLightWidget.h"

namespace Vesk::GUI::LightWidgets {

class COpacityTextLightWidget : public CTextLightWidget {
public:
    static constexpr float kDisabledOpacity = 0.5F;

    COpacityTextLightWidget(bool transparent, bool automaticSize) : CTextLightWidget(transparent, automaticSize) {}

    void Enable(bool enable) override;
};

} // namespace Vesk::GUI::LightWidgets
