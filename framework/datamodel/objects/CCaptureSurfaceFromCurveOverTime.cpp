#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"

#include "framework/datamodel/objects/CCurveFromParamOverTime.h"
#include "framework/datamodel/objects/NumberText.h"
#include "framework/datamodel/objects/OverTimeHistory.h"
#include "framework/math/CConstantFunction.h"

namespace Vesk::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve* source,
                                                                   System::ITimerProvider& timers,
                                                                   const IHostClock* clock)
    : m_timers(&timers), m_info(nullptr, nullptr), m_clock(clock != nullptr ? clock : &CHostClock::Get()),
      m_sourceInfoCommand(this, &CCaptureSurfaceFromCurveOverTime::OnSourceInfoChanged)
{
    if (source != nullptr)
        Connect(*source);
    SetRefreshTime(100);
    SetDuration(10000);
    m_start = m_clock->Now();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    // Quiet: listeners are not told of the destruction.
    Detach(false);
    if (m_timerCommand != nullptr)
        m_timers->RemoveTimer(m_timerCommand, true);
}

char* CCaptureSurfaceFromCurveOverTime::GetValueText() const
{
    return NumberText::NewText(m_info.GetName());
}

void CCaptureSurfaceFromCurveOverTime::Detach(bool notify)
{
    if (m_source != nullptr)
        m_source->GetInfo().GetEventProvider().RemoveListenerRef(m_sourceInfoCommand);
    m_source = nullptr;
    m_history.SetDefaultFunction(Math::CConstantFunction(0.0));
    if (notify)
        m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::Connect(const IConstCaptureCurve& source)
{
    Detach(true);
    m_source = &source;
    OnSourceInfoChanged();
    source.GetInfo().GetEventProvider().AddListenerRef(m_sourceInfoCommand);
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    Detach(true);
}

void CCaptureSurfaceFromCurveOverTime::OnSourceInfoChanged()
{
    if (m_source == nullptr)
        return;
    const IConstCurveInfo& info = m_source->GetInfo();
    m_history.SetDefaultFunction(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    m_info.SetYInfo(info.GetXInfo());
    m_info.SetZInfo(info.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds)
{
    SetHistoryWindow(m_history, m_info, milliseconds, m_refreshPeriod);
    m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds)
{
    RestartHistoryTimer(*m_timers, m_timerCommand, this, &CCaptureSurfaceFromCurveOverTime::OnTimer, m_history,
                        m_refreshPeriod, milliseconds);
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!m_recording || m_source == nullptr)
        return;
    m_history.AddCurve(ElapsedSeconds(*m_clock, m_start), m_source->GetValue());
    m_valueChanged.Notify();
}

} // namespace Vesk::DataModel::Objects
