#pragma once
// The widget of a grid over two axis configurations of its own, each connected to a parameter
// description by the element. Main thread.
#include "framework/appengine/widgets/CGridGraphics.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIGrid : public GUI::CLightWidget {
public:
    CGUIGrid();
    ~CGUIGrid() override;

    [[nodiscard]] CGridGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewerConfig& GetXConfig() { return m_xConfig; }
    [[nodiscard]] Controls::CParamViewerConfig& GetYConfig() { return m_yConfig; }

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    CGridGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
