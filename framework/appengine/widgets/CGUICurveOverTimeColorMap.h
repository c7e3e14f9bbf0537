#pragma once
// The widget of a curve over time: the viewer of one curve (connected later) whose drawer records
// the curve at every tick of a 50 ms timer of the timer provider it was built with (the skin
// model's). Main thread: the provider ticks there.
#include "framework/appengine/widgets/CGUICurveOverTimeColorMapDrawer.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUICurveOverTimeColorMap : public GUI::CLightWidget, public Controls::CCurveViewer {
public:
    static constexpr int kTickPeriodMs = 50;

    // timers (may be null: the map then never advances) and clock (null: the host clock) are
    // not owned and outlive the widget.
    explicit CGUICurveOverTimeColorMap(System::ITimerProvider* timers, const IHostClock* clock = nullptr);
    ~CGUICurveOverTimeColorMap() override;

    [[nodiscard]] CGUICurveOverTimeColorMapDrawer& GetGraphics() override { return m_graphics; }

private:
    void OnTick() { m_graphics.Tick(); }

    CGUICurveOverTimeColorMapDrawer m_graphics;
    System::ITimerProvider* m_timers;
    Core::TCommand<CGUICurveOverTimeColorMap> m_tick{this, &CGUICurveOverTimeColorMap::OnTick};
};

} // namespace Vesk::DataModel::GUIWidgets
