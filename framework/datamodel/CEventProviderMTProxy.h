#pragma once

#include "framework/core/events/TCommand.h"
#include "framework/core/events/TConstCommand.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CProxyPoster.h"

namespace Vesk::DataModel {

// Relays the notifications of a provider of the source thread to listeners on the proxy thread:
// a source notification on the proxy thread (or with no proxy invoker) notifies at once; one on
// another thread posts one notification to the proxy invoker. Posts still queued when the proxy
// goes do nothing. The source provider and both invokers must outlive the proxy.
class CEventProviderMTProxy : public System::CMTEventProvider {
public:
    CEventProviderMTProxy(Core::IEventProvider& source, System::IThreadInvoker* proxyInvoker,
                          System::IThreadInvoker* sourceInvoker);
    ~CEventProviderMTProxy() override;

private:
    void Connect();
    void Disconnect();
    void Relay();

    System::IThreadInvoker* m_sourceInvoker;
    System::IThreadInvoker* m_proxyInvoker;
    Core::IEventProvider* m_source;
    Core::TCommand<CEventProviderMTProxy> m_relay;
    Core::TCommand<Core::INotify> m_notify;
    CProxyPoster m_poster;
};

} // namespace Vesk::DataModel
