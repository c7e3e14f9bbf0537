#pragma once

#include <atomic>
#include <optional>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CProxyTimer.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TICaptureObjectTimerProxy.h"

namespace Vesk::DataModel::Objects {

// Stands in front of a parameter for viewers that must not be woken by every change: the
// source's notifications (on any thread) only set flags, and the timer's ticks take the value
// over at most once per refresh period, on the timer's thread. The timer is a signalled one, so a
// provider that can leaves out the ticks of a value that stands still. The source and the timer
// provider must outlive the proxy.
class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam> {
public:
    CConstCaptureParamTimerProxy(const IConstCaptureParam& source, System::ITimerProvider& timerProvider);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueEvent; }
    ~CConstCaptureParamTimerProxy() override;
    double GetValue() const override { return m_value; }
    const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetObjectInfo(); }
    const IConstParamInfo& GetInfo() const override { return m_source->GetInfo(); }
    // The source's current text, not the proxy's copy.
    char* GetValueText() const override { return m_source->GetValueText(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }
    // Re-registers the timer, also for the current period.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }
    void UpdateValue() override;
    void EnableUpdates(bool enable) override;
    virtual void OnTimer();

    // Main thread, as the ticks.
    void SetPaused(bool paused);
    bool IsPaused() const { return !m_running; }
    // Read the source at every update, and report only real differences.
    // Main thread, as the ticks.
    void SetReadEveryTick(bool readEveryTick);
    Core::ICommand* GetTimerCommand() const { return m_timer->GetCommand(); }

protected:
    mutable Core::CEventProvider m_valueEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured;
    std::atomic<bool> m_sourceCaptured;
    std::atomic<bool> m_changed{false};
    std::atomic<bool> m_captureChanged{false};
    double m_value;
    const IConstCaptureParam* m_source;

private:
    // The source's notifications, on any thread: flags, then the signal (through the provider, set
    // before the listeners are added).
    void OnSourceValueChanged()
    {
        m_changed.store(true);
        m_timerProvider->Signal();
    }
    void OnSourceCapture()
    {
        m_sourceCaptured.store(true);
        m_captureChanged.store(true);
        m_timerProvider->Signal();
    }
    void OnSourceRelease()
    {
        m_sourceCaptured.store(false);
        m_captureChanged.store(true);
        m_timerProvider->Signal();
    }
    // A tick with nothing to take over costs no lock.
    bool HasNothingToTakeOver() const { return !m_readEveryTick && !m_changed.load() && !m_captureChanged.load(); }

    System::ITimerProvider* m_timerProvider;
    Core::TCommand<CConstCaptureParamTimerProxy> m_valueListener;
    Core::TCommand<CConstCaptureParamTimerProxy> m_captureListener;
    Core::TCommand<CConstCaptureParamTimerProxy> m_releaseListener;
    Core::TCommand<CConstCaptureParamTimerProxy> m_onTimer;
    std::optional<CProxyTimer> m_timer; // made by the constructor, inside this object
    bool m_running = true;
    int m_refreshTime = 50;
    System::CCriticalSection m_lock;
    bool m_updateEnabled = true;
    bool m_readEveryTick = false;
};

} // namespace Vesk::DataModel::Objects
