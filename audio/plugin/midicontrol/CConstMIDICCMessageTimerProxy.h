#pragma once

#include <atomic>

#include "audio/plugin/CStagedMIDIEvent.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CProxyTimer.h"

namespace Vesk::Audio::Plugin {

// The GUI's view of a MIDI control message written on the audio thread. The source's
// listeners (run on the audio thread) only stage a copy of the changed message, set flags and
// signal the timer, without a lock or an allocation; the timer is a signalled one, so a window
// that receives nothing is not woken. Each timer tick (on the timer provider's thread) takes the
// latest staged message over and fires the proxy's own events there: "received" before
// "changed", at most one of each per tick. It is a read-only view: nothing calls its
// inherited setters. The source and the timer provider must outlive the proxy; the proxy is
// made and destroyed on the timer provider's thread.
class CConstMIDICCMessageTimerProxy : public CMIDICCMessage, public virtual Core::IRefreshTime {
public:
    static constexpr int kDefaultRefreshTime = 50;

    // Main thread.
    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source, System::ITimerProvider& timerProvider);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
    ~CConstMIDICCMessageTimerProxy() override;

    // The proxy's own events, fired on the timer provider's thread.
    Core::IEventProvider* GetChangedEventProvider() override { return &m_changedEvent; }
    Core::IEventProvider* GetReceivedEventProvider() override { return &m_receivedEvent; }

    // The timer tick (timer provider's thread).
    virtual void OnTimer();

    // Main thread: re-registers the tick at the new period.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    // The command registered with the timer provider now (for tests).
    Core::ICommand* GetTimerCommand() const { return m_timer.GetCommand(); }

private:
    // Audio thread: no allocation, no lock.
    void OnSourceReceived() noexcept;
    void OnSourceChanged() noexcept;

    Core::CEventProvider m_changedEvent;
    Core::CEventProvider m_receivedEvent;
    std::atomic<bool> m_received{false};
    IConstMIDICCMessage* m_source;
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_receivedListener;
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_changedListener;
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_tick;
    System::ITimerProvider* m_timers;
    int m_refreshTime = kDefaultRefreshTime;
    // The changed message and its "changed" mark, handed over without a lock.
    CStagedMIDIEvent m_staged;
    DataModel::CProxyTimer m_timer;
};

} // namespace Vesk::Audio::Plugin
