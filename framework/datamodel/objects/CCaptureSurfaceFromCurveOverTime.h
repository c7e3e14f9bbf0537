#pragma once

#include <cstdint>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/math/CSweptCurvesFunction.h"

namespace Vesk::DataModel::Objects {

// A read-only surface of the recent history of a curve (not owned): sampled on a timer, the value
// at (t, y) is the curve's value at y, t seconds before the newest sample, interpolated linearly
// in time. Runs on the timer provider's thread; no lock.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime {
public:
    CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve* source, System::ITimerProvider& timers,
                                     const IHostClock* clock = nullptr);
    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;
    ~CCaptureSurfaceFromCurveOverTime() override;

    void Connect(const IConstCaptureCurve& source);
    void Disconnect() override;
    void SetDuration(int milliseconds);
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return static_cast<int>(m_refreshPeriod); }
    void SetPaused(bool paused) { m_recording = !paused; }
    bool IsPaused() const { return !m_recording; }

    const Math::IBinaryFunction& GetValue() const override { return m_history; }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstSurfaceInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override;
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_capture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_release; }
    bool IsCapturing() const override { return false; }

    const Math::CSweptCurvesFunction& GetHistory() const { return m_history; }
    CSurfaceInfo& GetInfoRecord() { return m_info; }

private:
    void OnTimer();
    void OnSourceInfoChanged();
    // Detaches the source; the default function becomes 0 and the viewers are told.
    void Detach(bool notify);

    const IConstCaptureCurve* m_source = nullptr;
    System::ITimerProvider* m_timers;
    Core::ICommand* m_timerCommand = nullptr;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_capture;
    mutable Core::CEventProvider m_release;
    Math::CSweptCurvesFunction m_history;
    CSurfaceInfo m_info;
    double m_refreshPeriod = 100.0;
    std::uint8_t m_recording = 1;
    const IHostClock* m_clock;
    std::uint64_t m_start = 0;
    Core::TCommand<CCaptureSurfaceFromCurveOverTime> m_sourceInfoCommand;
};

} // namespace Vesk::DataModel::Objects
