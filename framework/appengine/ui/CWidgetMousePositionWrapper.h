#pragma once
// What the ".mouse_position" properties of a skin widget read: the last pointer position over the
// widget (widget pixels, 0,0 before the first move), with an event per coordinate that changed,
// and the element's pixel scale factor that turns pixels back into skin units. The widget must
// outlive the wrapper. Main thread.
#include "framework/core/core/C2DPoint.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::AppEngine {

class CWidgetMousePositionWrapper {
public:
    // A scale below 0 counts as 1.
    CWidgetMousePositionWrapper(GUI::IWidgetBase& widget, double scale);
    ~CWidgetMousePositionWrapper();
    CWidgetMousePositionWrapper(const CWidgetMousePositionWrapper&) = delete;
    CWidgetMousePositionWrapper& operator=(const CWidgetMousePositionWrapper&) = delete;

    [[nodiscard]] Core::CEventProvider& GetXChangedEvent() { return m_xChanged; }
    [[nodiscard]] Core::CEventProvider& GetYChangedEvent() { return m_yChanged; }
    // Widget pixels.
    [[nodiscard]] const Core::C2DPoint& GetPoint() const { return m_point; }
    [[nodiscard]] double GetScale() const { return m_scale; }
    // The coordinates divided by the scale (unchanged for a scale of 0).
    [[nodiscard]] double GetScaledX() const;
    [[nodiscard]] double GetScaledY() const;

private:
    void OnMove(const Core::C2DPoint& point);

    Core::CEventProvider m_xChanged;
    Core::CEventProvider m_yChanged;
    Core::TArgCommand<CWidgetMousePositionWrapper, const Core::C2DPoint&> m_moveListener;
    Core::C2DPoint m_point;
    double m_scale;
    GUI::IWidgetBase& m_widget;
};

} // namespace Vesk::AppEngine
