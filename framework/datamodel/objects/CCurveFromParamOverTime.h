#pragma once

#include <cstdint>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/math/CSweptValues.h"

namespace Vesk::DataModel::Objects {

// Window lengths beyond this (ten minutes) are cut to it before any ring is sized: a ring holds
// window / period points, so markup must not be able to ask for an arbitrary allocation.
inline constexpr int kMaxOverTimeDurationMs = 600000;

// A read-only curve of the recent history of a parameter (not owned): sampled on a timer, the
// value at x is the parameter's value x seconds before the newest sample (x <= 0), interpolated
// linearly. Runs on the timer provider's thread; no lock.
class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public virtual Core::IRefreshTime {
public:
    // clock: the host clock to stamp samples with (the platform's when null).
    CCurveFromParamOverTime(const IConstCaptureParam* source, System::ITimerProvider& timers,
                            const IHostClock* clock = nullptr);
    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;
    ~CCurveFromParamOverTime() override;

    void Connect(const IConstCaptureParam& source);
    void Disconnect() override;
    void SetDuration(int milliseconds);
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return static_cast<int>(m_refreshPeriod); }
    void SetPaused(bool paused) { m_recording = !paused; }
    bool IsPaused() const { return !m_recording; }

    const Math::IFunction& GetValue() const override { return m_history; }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstCurveInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override;
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_capture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_release; }
    bool IsCapturing() const override { return false; }

    // The history, for tests and viewers that need its ring.
    const Math::CSweptValues& GetHistory() const { return m_history; }
    CCurveInfo& GetInfoRecord() { return m_info; }

private:
    void OnTimer();
    void OnSourceInfoChanged();
    void Detach();

    const IConstCaptureParam* m_source = nullptr;
    System::ITimerProvider* m_timers;
    Core::ICommand* m_timerCommand = nullptr;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_capture;
    mutable Core::CEventProvider m_release;
    Math::CSweptValues m_history;
    CCurveInfo m_info;
    double m_refreshPeriod = 50.0;
    std::uint8_t m_recording = 1;
    const IHostClock* m_clock;
    std::uint64_t m_start = 0;
    Core::TCommand<CCurveFromParamOverTime> m_sourceInfoCommand;
};

// Seconds since start on clock, rounded to single precision.
double ElapsedSeconds(const IHostClock& clock, std::uint64_t start);
// The window in seconds as the history takes it: milliseconds in single precision times 0.001.
double DurationSeconds(int milliseconds);

} // namespace Vesk::DataModel::Objects

#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"

namespace Vesk::DataModel::Objects {

// The pause switch published beside an object over time: 1 while paused; any value but 0 pauses.
template <class OverTime>
using TOverTimePausedParam = TCaptureValueWrapper<OverTime, IConstParamInfo, CParamInfo, bool, bool,
                                                  DefaultGetValueConverter<bool, double, bool>>;

} // namespace Vesk::DataModel::Objects
