#pragma once
// A meter drawn as a track filled up to the parameter's position, with an optional thumb; its
// images are the inactive ones while the widget is disabled. It edits nothing. Main thread.
#include "framework/appengine/widgets/TGUISkinParamLinearMeterGraphics.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIImageParamLinearMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamLinearMeter(const IConstCaptureParam* parameter = nullptr);
    ~CGUIImageParamLinearMeter() override;

    [[nodiscard]] CGUIImageParamLinearMeterGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewer& GetViewer() { return m_viewer; }

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
