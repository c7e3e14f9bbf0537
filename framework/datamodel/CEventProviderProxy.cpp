#include "framework/datamodel/CEventProviderProxy.h"

namespace Vesk::DataModel {

CEventProviderProxy::CEventProviderProxy(Core::IEventProvider& source, System::ITimerProvider& timerProvider,
                                         System::IThreadInvoker* invoker)
    : m_timerProvider(&timerProvider), m_source(&source), m_invoker(invoker),
      m_sourceListener(this, &CEventProviderProxy::OnSourceNotify), m_onTimer(this, &CEventProviderProxy::OnTimer)
{
    m_source->AddListenerRef(m_sourceListener);
    m_timer.emplace(*m_timerProvider, m_onTimer, 50);
}

CEventProviderProxy::~CEventProviderProxy()
{
    m_source->RemoveListenerRef(m_sourceListener);
    m_timer.reset();
}

void CEventProviderProxy::Notify()
{
    m_pending.store(false);
    Core::CEventProvider::Notify();
}

void CEventProviderProxy::SetRefreshTime(int milliseconds)
{
    m_timer->SetPeriod(milliseconds);
    m_refreshTime = milliseconds;
}

void CEventProviderProxy::OnTimer()
{
    if (m_pending.load())
        Notify();
}

void CEventProviderProxy::OnSourceNotify()
{
    m_pending.store(true);
    if (m_invoker != nullptr && m_invoker->IsInvokerThread())
        OnTimer();
}

} // namespace Vesk::DataModel
