#pragma once
// The widget of a ruler over an axis configuration of its own, connected to a parameter
// description by the element. Main thread.
#include "framework/appengine/widgets/CGUIRulerGraphics.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIRuler : public GUI::CLightWidget {
public:
    CGUIRuler();
    ~CGUIRuler() override;

    [[nodiscard]] CGUIRulerGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
