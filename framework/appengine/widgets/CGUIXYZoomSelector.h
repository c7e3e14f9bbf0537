#pragma once
// An invisible widget that tracks x and y under the pointer and lets the user draw a rubber-band
// rectangle with the left button; at the release the zoom and offset parameters of both axes are
// set so that the rectangle fills the zoomable view. A right click (or a press with the reset
// modifier) resets the four. Main thread.
#include "framework/appengine/widgets/CGUIXYZoomSelectorGraphics.h"
#include "framework/appengine/widgets/CGUIXYZoomSelectorMouseControl.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIXYZoomSelector : public GUI::CLightWidget {
public:
    CGUIXYZoomSelector();
    ~CGUIXYZoomSelector() override;
    CGUIXYZoomSelector(const CGUIXYZoomSelector&) = delete;
    CGUIXYZoomSelector& operator=(const CGUIXYZoomSelector&) = delete;

    [[nodiscard]] CGUIXYZoomSelectorGraphics& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
    [[nodiscard]] CGUIXYZoomSelectorMouseControl& GetSelectorMouseControl() { return m_mouse; }
    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }
    [[nodiscard]] Controls::CParamControl& GetXZoomControl() { return m_xZoom; }
    [[nodiscard]] Controls::CParamControl& GetYZoomControl() { return m_yZoom; }
    [[nodiscard]] Controls::CParamControl& GetXOffsetControl() { return m_xOffset; }
    [[nodiscard]] Controls::CParamControl& GetYOffsetControl() { return m_yOffset; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_xZoom;
    Controls::CParamControl m_yZoom;
    Controls::CParamControl m_xOffset;
    Controls::CParamControl m_yOffset;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouse;
};

} // namespace Vesk::DataModel::GUIWidgets
