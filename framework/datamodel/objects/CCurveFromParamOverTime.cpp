#include "framework/datamodel/objects/CCurveFromParamOverTime.h"

#include <algorithm>
#include <cmath>

#include "framework/datamodel/objects/NumberText.h"
#include "framework/datamodel/objects/OverTimeHistory.h"

namespace Vesk::DataModel::Objects {

double ElapsedSeconds(const IHostClock& clock, std::uint64_t start)
{
    const double ticks = static_cast<double>(clock.Now() - start);
    return static_cast<float>(ticks * clock.GetNumer() * 0.001 / (clock.GetDenom() * 1000000.0));
}

double DurationSeconds(int milliseconds)
{
    milliseconds = std::clamp(milliseconds, 0, kMaxOverTimeDurationMs);
    return static_cast<float>(static_cast<float>(milliseconds) * 0.001f);
}

CCurveFromParamOverTime::CCurveFromParamOverTime(const IConstCaptureParam* source, System::ITimerProvider& timers,
                                                 const IHostClock* clock)
    : m_timers(&timers), m_info(nullptr, nullptr), m_clock(clock != nullptr ? clock : &CHostClock::Get()),
      m_sourceInfoCommand(this, &CCurveFromParamOverTime::OnSourceInfoChanged)
{
    if (source != nullptr)
        Connect(*source);
    SetRefreshTime(50);
    SetDuration(10000);
    m_start = m_clock->Now();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Detach();
    m_history.SetDefaultValue(0.0);
    if (m_timerCommand != nullptr)
        m_timers->RemoveTimer(m_timerCommand, true);
}

char* CCurveFromParamOverTime::GetValueText() const
{
    return NumberText::NewText(m_info.GetName());
}

void CCurveFromParamOverTime::Detach()
{
    if (m_source != nullptr)
        m_source->GetInfo().GetEventProvider().RemoveListenerRef(m_sourceInfoCommand);
    m_source = nullptr;
    m_history.SetDefaultValue(0.0);
}

void CCurveFromParamOverTime::Connect(const IConstCaptureParam& source)
{
    Detach();
    m_source = &source;
    OnSourceInfoChanged();
    source.GetInfo().GetEventProvider().AddListenerRef(m_sourceInfoCommand);
}

void CCurveFromParamOverTime::Disconnect()
{
    Detach();
}

void CCurveFromParamOverTime::OnSourceInfoChanged()
{
    if (m_source == nullptr)
        return;
    m_info.SetYInfo(m_source->GetInfo());
    m_history.SetDefaultValue(m_source->GetInfo().GetDefault());
}

void CCurveFromParamOverTime::SetDuration(int milliseconds)
{
    SetHistoryWindow(m_history, m_info, milliseconds, m_refreshPeriod);
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds)
{
    RestartHistoryTimer(*m_timers, m_timerCommand, this, &CCurveFromParamOverTime::OnTimer, m_history, m_refreshPeriod,
                        milliseconds);
}

void CCurveFromParamOverTime::OnTimer()
{
    if (!m_recording || m_source == nullptr)
        return;
    m_history.AddPoint(ElapsedSeconds(*m_clock, m_start), m_source->GetValue());
    m_valueChanged.Notify();
}

} // namespace Vesk::DataModel::Objects
