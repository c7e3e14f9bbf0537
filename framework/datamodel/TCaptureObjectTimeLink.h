#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CProxyTimer.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/TBaseCaptureObjectLink.h"

namespace Vesk::DataModel {

// A link that moves the target towards the source's value over a duration, stepped by a refresh
// timer. Every source change restarts the glide from wherever the target is. A release of the
// source during a glide waits for the glide's end. The timer provider must outlive the link.
template <class TConst, class T>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TConst, T>, public virtual Core::IRefreshTime {
    using Base = TBaseCaptureObjectLink<TConst, T>;

public:
    TCaptureObjectTimeLink(System::ITimerProvider& timerProvider, TConst* source = nullptr, T* target = nullptr)
        : Base(source, target), m_timerProvider(&timerProvider), m_onTimer(this, &TCaptureObjectTimeLink::OnTimer)
    {
        m_timer.emplace(*m_timerProvider, m_onTimer, m_refreshTime);
    }
    ~TCaptureObjectTimeLink() override { m_timer.reset(); }

    void Update() override
    {
        m_startStamp = m_clock->Now();
        m_watchRunning = true;
        m_gliding = StartTransition();
        if (!m_gliding && m_releasePending) {
            this->ReleaseTarget();
            m_releasePending = false;
        }
        if (m_duration <= 0.0)
            OnTimer();
    }
    void OnSourceCapture() override
    {
        if (this->m_sourceCaptured)
            return;
        if (this->m_paused || !this->m_enabled || this->m_target == nullptr) {
            m_releasePending = false;
            return;
        }
        this->m_sourceCaptured = true;
        if (this->m_captureForwarding)
            this->m_target->BeginCapture();
        m_releasePending = false;
    }
    void OnSourceRelease() override
    {
        if (!this->m_sourceCaptured)
            return;
        if (m_gliding) {
            m_releasePending = true;
            return;
        }
        if (this->m_paused || !this->m_enabled || this->m_target == nullptr)
            return;
        this->ReleaseTarget();
    }
    void SetRefreshTime(int milliseconds) override
    {
        if (milliseconds == m_refreshTime)
            return;
        m_refreshTime = milliseconds;
        m_timer->SetPeriod(milliseconds);
    }
    int GetRefreshTime() const override { return m_refreshTime; }
    // A duration below 1 completes a running glide at once (unless paused).
    virtual void SetDuration(int milliseconds)
    {
        const double duration = milliseconds;
        if (duration == m_duration)
            return;
        const double former = m_duration;
        m_duration = duration;
        if (duration < 1.0 && former > 0.0 && !this->m_paused)
            OnTimer();
    }
    // Takes the start and the goal; answers whether there is a distance to cover.
    virtual bool StartTransition() = 0;
    // Moves the target to progress t (0 to 1); answers whether it still differs from the goal.
    virtual bool ApplyTransition(double t) = 0;

    void OnTimer()
    {
        if (!m_gliding)
            return;
        const std::uint64_t now = m_watchRunning ? m_clock->Now() : m_stopStamp;
        double t = 1.0;
        if (m_duration > 0.0)
            t = static_cast<double>(m_clock->GetNumer()) * static_cast<double>(now - m_startStamp) /
                (m_duration * static_cast<double>(m_clock->GetDenom()) * 1000000.0);
        if (!std::isnan(t))
            t = std::min(t, 1.0);
        if (!std::isnan(t))
            t = std::max(t, 0.0);
        if (t == 1.0)
            m_gliding = false;
        m_applyingStep = true;
        const bool moving = ApplyTransition(t);
        m_applyingStep = false;
        // At progress 1 the glide ends even when the target cannot hold the goal exactly, and a
        // pending release is delivered then.
        if (moving && t != 1.0)
            return;
        if (t == 1.0 && m_gliding)
            return; // a new glide started while the step's notifications ran
        m_gliding = false;
        if (m_releasePending) {
            this->ReleaseTarget();
            m_releasePending = false;
        }
    }

    bool IsGliding() const { return m_gliding; }
    bool IsApplyingStep() const { return m_applyingStep; }
    double GetDuration() const { return m_duration; }
    // The clock the glides read (the host clock unless a test sets another); not owned.
    void SetClock(const IHostClock& clock) { m_clock = &clock; }

protected:
    bool m_gliding = false;
    bool m_applyingStep = false;
    bool m_releasePending = false;

private:
    const IHostClock* m_clock = &CHostClock::Get();
    std::uint64_t m_startStamp = 0;
    std::uint64_t m_stopStamp = 0;
    bool m_watchRunning = false;
    System::ITimerProvider* m_timerProvider;
    double m_duration = 250.0;
    int m_refreshTime = 50;
    Core::TCommand<TCaptureObjectTimeLink> m_onTimer;
    std::optional<CProxyTimer> m_timer; // made by the constructor, inside this object
};

} // namespace Vesk::DataModel
