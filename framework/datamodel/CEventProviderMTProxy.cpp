#include "framework/datamodel/CEventProviderMTProxy.h"

namespace Vesk::DataModel {

CEventProviderMTProxy::CEventProviderMTProxy(Core::IEventProvider& source, System::IThreadInvoker* proxyInvoker,
                                             System::IThreadInvoker* sourceInvoker)
    : m_sourceInvoker(sourceInvoker), m_proxyInvoker(proxyInvoker), m_source(&source),
      m_relay(this, &CEventProviderMTProxy::Relay), m_notify(static_cast<Core::INotify*>(this), &Core::INotify::Notify)
{
    Core::TCommand<CEventProviderMTProxy> connect(this, &CEventProviderMTProxy::Connect);
    m_sourceInvoker->Invoke(&connect, false);
}

CEventProviderMTProxy::~CEventProviderMTProxy()
{
    m_poster.Cancel();
    Core::TCommand<CEventProviderMTProxy> disconnect(this, &CEventProviderMTProxy::Disconnect);
    m_sourceInvoker->Invoke(&disconnect, false);
}

void CEventProviderMTProxy::Connect()
{
    m_source->AddListenerRef(m_relay);
}

void CEventProviderMTProxy::Disconnect()
{
    m_source->RemoveListenerRef(m_relay);
}

void CEventProviderMTProxy::Relay()
{
    if (m_proxyInvoker == nullptr || m_proxyInvoker->IsInvokerThread())
        Notify();
    else
        m_poster.Post(*m_proxyInvoker, m_notify);
}

} // namespace Vesk::DataModel
