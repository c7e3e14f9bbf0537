#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <type_traits>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CProxyTimer.h"
#include "framework/datamodel/ProxyValueCopy.h"
#include "framework/datamodel/TICaptureObjectTimerProxy.h"
#include "framework/datamodel/TProxyValueCache.h"

namespace Vesk::DataModel {

// Stands for a string, curve, surface or custom property (the source) in front of readers that
// must not be woken for every change: the source's notifications, on whatever thread they come,
// only set flags; the ticks of the timer provider deliver at most one value-changed notification
// per refresh period, on the timer's thread. The timer is a signalled one, so a provider that can
// leaves out the ticks of a value that stands still. The proxy keeps its own copy of the value,
// made when a reader asks for it after a change. The source and the timer provider must outlive
// the proxy.
template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>> {
public:
    using IConstObject = TIConstCaptureObject<T, Info>;
    using Kind = TCaptureObjectKind<Info>;
    using Cache = TProxyValueCache<T, typename Kind::Equal>;

    TConstCaptureObjectTimerProxy(const IConstObject& source, System::ITimerProvider& timerProvider)
        : m_source(&source), m_timerProvider(&timerProvider),
          m_onValueChanged(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged),
          m_onBeginCapture(this, &TConstCaptureObjectTimerProxy::OnSourceBeginCapture),
          m_onEndCapture(this, &TConstCaptureObjectTimerProxy::OnSourceEndCapture),
          m_onTimer(this, &TConstCaptureObjectTimerProxy::OnTimer)
    {
        m_source->GetBeginCaptureEventProvider().AddListenerRef(m_onBeginCapture);
        m_source->GetEndCaptureEventProvider().AddListenerRef(m_onEndCapture);
        m_source->GetValueChangedEventProvider().AddListenerRef(m_onValueChanged);
        m_timer.emplace(*m_timerProvider, m_onTimer, 50, true);
        const bool capturing = m_source->IsCapturing();
        m_capturing = capturing;
        m_sourceCapturing.store(capturing);
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    ~TConstCaptureObjectTimerProxy() override
    {
        m_source->GetBeginCaptureEventProvider().RemoveListenerRef(m_onBeginCapture);
        m_source->GetEndCaptureEventProvider().RemoveListenerRef(m_onEndCapture);
        m_source->GetValueChangedEventProvider().RemoveListenerRef(m_onValueChanged);
        m_timer.reset();
    }
    // The cached copy, made from the source first when the cache is empty. Valid until the next
    // update pass that drops the cache or the next write through the proxy.
    T GetValue() const override
    {
        if (!m_cache.HasValue())
            FillCache();
        return m_cache.Get();
    }
    const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetObjectInfo(); }
    const Info& GetInfo() const override { return m_source->GetInfo(); }
    // A new text; null while updates are disabled and nothing is cached.
    char* GetValueText() const override
    {
        if (m_updatesEnabled.load())
            return m_source->GetValueText();
        if (!m_cache.HasValue())
            return nullptr;
        if constexpr (std::is_same_v<T, const char*>)
            return Core::DuplicateText(m_cache.Get());
        else
            return Kind::ValueText(m_source->GetInfo(), m_cache.Get());
    }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    void SetRefreshTime(int milliseconds) override
    {
        m_timer->SetPeriod(milliseconds);
        m_refreshTime = milliseconds;
    }
    int GetRefreshTime() const override { return m_refreshTime; }
    bool IsCapturing() const override { return m_capturing; }
    void UpdateValue() override
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        if (m_updatesEnabled.load() && m_dirty.exchange(false)) {
            m_cache.Clear();
            m_valueChanged.Notify();
        }
    }
    void EnableUpdates(bool enable) override
    {
        {
            std::lock_guard<System::CCriticalSection> guard(m_lock);
            m_updatesEnabled.store(enable);
        }
        // Changes held back while disabled are taken over at the next tick.
        if (enable)
            m_timerProvider->Signal();
    }
    virtual void OnTimer()
    {
        // Most objects of a skin change rarely: a tick with no value change and no capture change
        // to take over returns before the lock.
        if (!m_ticking || HasNothingToTakeOver())
            return;
        TickCaptureState(m_capturing, m_sourceCapturing.load(), m_beginCapture, m_endCapture, [this] { UpdateValue(); });
    }

    // The paused switch that skins see beside the proxy.
    bool IsPaused() const { return !m_ticking; }
    // Main thread, as the ticks.
    void SetPaused(bool paused)
    {
        m_ticking = !paused;
        // What came while paused is taken over at the next tick.
        if (!paused)
            m_timerProvider->Signal();
    }

    // The command registered with the timer provider now.
    Core::ICommand* GetTimerCommand() const { return m_timer->GetCommand(); }

protected:
    void FillCache() const { m_cache.Adopt(CopySourceValue(*m_source)); }

    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_beginCapture;
    mutable Core::CEventProvider m_endCapture;
    std::atomic<bool> m_dirty{false};
    bool m_capturing = false;
    std::atomic<bool> m_sourceCapturing{false};
    mutable Cache m_cache;
    const IConstObject* m_source;
    System::ITimerProvider* m_timerProvider;
    std::optional<CProxyTimer> m_timer; // made by the constructor, inside this object

private:
    bool HasNothingToTakeOver() const { return !m_dirty.load() && m_sourceCapturing.load() == m_capturing; }
    // The source's notifications, on any thread: flags, then the signal (through the provider, set
    // before the listeners are added).
    void OnSourceValueChanged()
    {
        m_dirty.store(true);
        m_timerProvider->Signal();
    }
    void OnSourceBeginCapture()
    {
        m_sourceCapturing.store(true);
        m_timerProvider->Signal();
    }
    void OnSourceEndCapture()
    {
        m_sourceCapturing.store(false);
        m_timerProvider->Signal();
    }

    Core::TCommand<TConstCaptureObjectTimerProxy> m_onValueChanged;
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onBeginCapture;
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onEndCapture;
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onTimer;
    bool m_ticking = true;
    int m_refreshTime = 50;

protected:
    mutable System::CCriticalSection m_lock;
    std::atomic<bool> m_updatesEnabled{true};
};

} // namespace Vesk::DataModel
