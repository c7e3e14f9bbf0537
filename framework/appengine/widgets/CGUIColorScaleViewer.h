#pragma once
// The widget of a colour scale over an axis configuration of its own, connected to a parameter
// description by the element. Main thread.
#include "framework/appengine/widgets/CColorScaleGraphics.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIColorScaleViewer : public GUI::CLightWidget {
public:
    CGUIColorScaleViewer();
    ~CGUIColorScaleViewer() override;

    [[nodiscard]] CColorScaleGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
