/*
 * Moves a MIDI control message from the source's writing thread to the timer's thread. The source
 * listeners leave their news in m_staged and m_received and then signal the timer; the tick
 * collects both into the inherited m_event and fires the proxy's events. Several changes between
 * two ticks thus end in one notification that shows the latest message.
 */
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"

namespace Vesk::Audio::Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source, System::ITimerProvider& timerProvider)
    : m_source(&source), m_receivedListener(this, &CConstMIDICCMessageTimerProxy::OnSourceReceived),
      m_changedListener(this, &CConstMIDICCMessageTimerProxy::OnSourceChanged),
      m_tick(this, &CConstMIDICCMessageTimerProxy::OnTimer), m_timers(&timerProvider),
      m_timer(timerProvider, m_tick, kDefaultRefreshTime, true)
{
    m_source->GetReceivedEventProvider()->AddListenerRef(m_receivedListener);
    m_source->GetChangedEventProvider()->AddListenerRef(m_changedListener);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    // The timer itself is removed by m_timer's destructor.
    m_source->GetReceivedEventProvider()->RemoveListenerRef(m_receivedListener);
    m_source->GetChangedEventProvider()->RemoveListenerRef(m_changedListener);
}

void CConstMIDICCMessageTimerProxy::OnSourceReceived() noexcept
{
    // Set before the signal, so the tick it causes finds the flag.
    m_received.store(true, std::memory_order_release);
    m_timers->Signal();
}

void CConstMIDICCMessageTimerProxy::OnSourceChanged() noexcept
{
    m_staged.Write(m_source->GetEvent());
    m_timers->Signal();
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    // Taken over before either event fires, so a "received" listener already reads the new message
    // through the getters.
    const bool changed = m_staged.TakeIfChanged(m_event);
    // Test and clear are one step: a receipt that arrives just after it stays marked for the next
    // tick.
    if (m_received.exchange(false, std::memory_order_acq_rel))
        m_receivedEvent.Notify();
    if (changed)
        m_changedEvent.Notify();
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
    m_refreshTime = milliseconds;
    m_timer.SetPeriod(milliseconds);
}

} // namespace Vesk::Audio::Plugin
