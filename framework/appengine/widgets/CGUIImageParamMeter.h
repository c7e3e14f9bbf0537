#pragma once
// A meter drawn as a film strip: the frame follows the parameter's position, the strip is the
// inactive one while the widget is disabled. It edits nothing. Main thread.
#include "framework/appengine/widgets/CInactiveWidgetState.h"
#include "framework/appengine/widgets/TFilmStripParamGraphics.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIImageParamMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamMeter(const IConstCaptureParam* parameter = nullptr);
    ~CGUIImageParamMeter() override;

    [[nodiscard]] CGUIImageParamMeterGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamViewer& GetViewer() { return m_viewer; }
    // The frames of every strip, which are also the viewer's positions.
    void SetImageCount(int count);
    void SetHorizontalStrip(bool horizontal) { m_graphics.SetHorizontal(horizontal); }

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state;
    CGUIImageParamMeterGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
