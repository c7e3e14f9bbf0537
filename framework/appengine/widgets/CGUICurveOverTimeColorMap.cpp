/*
 * Connects the drawer, then starts the timer; destruction runs in reverse, so the tick is removed
 * before the drawer it calls is disconnected.
 */
#include "framework/appengine/widgets/CGUICurveOverTimeColorMap.h"

namespace Vesk::DataModel::GUIWidgets {

CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap(System::ITimerProvider* timers, const IHostClock* clock)
    : m_graphics(*this, clock), m_timers(timers)
{
    ConnectGraphics();
    if (m_timers != nullptr)
        m_timers->AddTimer(kTickPeriodMs, &m_tick);
}

CGUICurveOverTimeColorMap::~CGUICurveOverTimeColorMap()
{
    if (m_timers != nullptr)
        m_timers->RemoveTimer(&m_tick, false);
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
