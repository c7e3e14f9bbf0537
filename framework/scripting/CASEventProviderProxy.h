#pragma once
// Vs::Event: an event provider of the skin as scripts see it. A script subscribes a function (or a
// delegate) with += and unsubscribes it with -=; every subscription is called, in subscription
// order, each time the provider fires, synchronously on the firing thread: nested in the script
// that runs there, or as a run of its own. The proxy listens to the provider only while it has
// subscriptions.
//
// Script thread only (CASProxyBase): a provider that fires on another thread reaches no script.
// The list may change during a delivery (a callback that subscribes, unsubscribes or ends the
// proxy): functions added are reached by the same delivery, functions removed are not called
// again.
#include "framework/core/events/IEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/scripting/CASProxyBase.h"

#include <vector>

namespace Vesk::AppEngineAngelScript {

class CASEventProviderProxy : public CASProxyBase {
public:
    // Takes a reference on the script engine until Invalidate.
    CASEventProviderProxy(CASProxyPool& pool, asIScriptEngine* engine, Core::IEventProvider* provider);
    ~CASEventProviderProxy() override;

    // Stops listening, releases every subscription and the script engine.
    void Invalidate() override;

    // += : takes over the handle's reference. A null function does nothing.
    CASEventProviderProxy& Subscribe(asIScriptFunction* callback);
    // -= : removes the most recent subscription of the same function (for a delegate: of the same
    // method on the same object); releases the handle's reference.
    CASEventProviderProxy& Unsubscribe(asIScriptFunction* callback);
    // The number of subscriptions.
    [[nodiscard]] size_t GetCallbackCount() const { return m_liveCount; }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    // The proxy of the object's event provider at memory (the kind table's constructor).
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

private:
    // Runs every subscription; the provider's listener.
    void Deliver();
    void Call(asIScriptFunction* callback);
    void ReleaseCallbacks();
    // Drops the entries emptied during deliveries (none runs now).
    void Compact();
    void Listen(bool listen);

    Core::IEventProvider* m_provider;
    Core::TCommand<CASEventProviderProxy> m_command;
    // Subscription order; an entry is null once removed while a delivery runs.
    std::vector<asIScriptFunction*> m_callbacks;
    size_t m_liveCount = 0;
    int m_deliveryDepth = 0;
    bool m_listening = false;
    asIScriptEngine* m_engine;
};

} // namespace Vesk::AppEngineAngelScript
