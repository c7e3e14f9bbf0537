#include "framework/scripting/CASEventProviderProxy.h"

#include "framework/scripting/CASEngine.h"
#include "framework/scripting/ProxyRegistration.h"

#include <algorithm>
#include <string>

namespace Vesk::AppEngineAngelScript {

using Self = CASEventProviderProxy;

namespace {

// What makes two subscriptions the same: the delegate's object (none for a plain function) and the
// full declaration of the function called.
struct SCallbackIdentity {
    void* object = nullptr;
    std::string declaration;
};

SCallbackIdentity IdentityOf(asIScriptFunction& callback)
{
    void* object = callback.GetDelegateObject();
    asIScriptFunction* called = object ? callback.GetDelegateFunction() : &callback;
    const char* declaration = called ? called->GetDeclaration(true, true, true) : nullptr;
    return {object, declaration ? declaration : ""};
}

// The two operators in the library's calling modes: both take over the handle they are given.
template <Self& (Self::*Operator)(asIScriptFunction*)>
Self& CallNative(Self& proxy, asIScriptFunction* callback)
{
    return (proxy.*Operator)(callback);
}

template <Self& (Self::*Operator)(asIScriptFunction*)>
void CallGeneric(asIScriptGeneric* call)
{
    Self& proxy = *static_cast<Self*>(call->GetObject());
    call->SetReturnAddress(&(proxy.*Operator)(static_cast<asIScriptFunction*>(call->GetArgObject(0))));
}

template <Self& (Self::*Operator)(asIScriptFunction*)>
void RegisterOperator(AngelScriptEngine::CScriptRegistrar& registrar, const char* type, const char* declaration)
{
    if (registrar.GetMode() == AngelScriptEngine::EScriptCallingMode::kGeneric)
        registrar.GetEngine().RegisterObjectMethod(type, declaration, asFUNCTION(CallGeneric<Operator>), asCALL_GENERIC);
    else
        registrar.GetEngine().RegisterObjectMethod(type, declaration, asFUNCTION(CallNative<Operator>), asCALL_CDECL_OBJFIRST);
}

} // namespace

CASEventProviderProxy::CASEventProviderProxy(CASProxyPool& pool, asIScriptEngine* engine, Core::IEventProvider* provider)
    : CASProxyBase(pool), m_provider(provider), m_command(this, &Self::Deliver), m_engine(engine)
{
    m_kind = kEventKind;
    if (m_engine)
        m_engine->AddRef();
}

CASEventProviderProxy::~CASEventProviderProxy()
{
    Invalidate();
}

void CASEventProviderProxy::Invalidate()
{
    Listen(false);
    ReleaseCallbacks();
    if (m_engine)
        m_engine->Release();
    m_engine = nullptr;
    m_provider = nullptr;
}

CASEventProviderProxy& CASEventProviderProxy::Subscribe(asIScriptFunction* callback)
{
    if (!CanReach(m_provider)) {
        if (callback)
            callback->Release();
        return *this;
    }
    if (!callback)
        return *this;
    m_callbacks.push_back(callback); // the list keeps the handle's reference
    ++m_liveCount;
    Listen(true);
    return *this;
}

CASEventProviderProxy& CASEventProviderProxy::Unsubscribe(asIScriptFunction* callback)
{
    if (!callback) {
        (void)CanReach(m_provider);
        return *this;
    }
    if (CanReach(m_provider)) {
        const SCallbackIdentity identity = IdentityOf(*callback);
        auto const same = [&](asIScriptFunction* entry) {
            if (!entry)
                return false;
            const SCallbackIdentity other = IdentityOf(*entry);
            return other.object == identity.object && other.declaration == identity.declaration;
        };
        auto const found = std::find_if(m_callbacks.rbegin(), m_callbacks.rend(), same);
        if (found != m_callbacks.rend()) {
            asIScriptFunction* removed = *found;
            if (m_deliveryDepth > 0)
                *found = nullptr;
            else
                m_callbacks.erase(std::next(found).base());
            --m_liveCount;
            removed->Release();
            if (m_liveCount == 0)
                Listen(false);
        }
    }
    callback->Release();
    return *this;
}

void CASEventProviderProxy::Deliver()
{
    // Deliveries belong to the script thread; one on another thread reaches no script (and does
    // not touch the script library there).
    if (!m_engine || !GetPool().IsOwnerThread())
        return;
    // The pool, and this proxy in it, stays while a callback runs, even when a callback ends it.
    CASProxyPool& pool = GetPool();
    pool.AddRef();
    ++m_deliveryDepth;
    for (size_t i = 0; i < m_callbacks.size(); ++i)
        if (asIScriptFunction* callback = m_callbacks[i])
            Call(callback);
    if (--m_deliveryDepth == 0)
        Compact();
    pool.Release();
}

void CASEventProviderProxy::Call(asIScriptFunction* callback)
{
    if (!m_engine)
        return;
    callback->AddRef();
    // The product's engine runs it with its budget and its exception log.
    AngelScriptEngine::CASEngine* owner = AngelScriptEngine::CASEngine::FromScriptEngine(m_engine);
    if (owner && owner->IsOwnerThread()) {
        owner->RunCallback(callback);
    } else if (asIScriptContext* running = asGetActiveContext()) {
        if (running->PushState() >= 0) {
            if (running->Prepare(callback) >= 0)
                running->Execute();
            running->PopState();
        }
    } else if (asIScriptContext* context = m_engine->RequestContext()) {
        if (context->Prepare(callback) >= 0)
            context->Execute();
        m_engine->ReturnContext(context);
    }
    callback->Release();
}

void CASEventProviderProxy::ReleaseCallbacks()
{
    for (asIScriptFunction*& callback : m_callbacks) {
        if (callback)
            callback->Release();
        callback = nullptr;
    }
    m_liveCount = 0;
    if (m_deliveryDepth == 0)
        m_callbacks.clear();
}

void CASEventProviderProxy::Compact()
{
    std::erase(m_callbacks, nullptr);
}

void CASEventProviderProxy::Listen(bool listen)
{
    if (!m_provider || listen == m_listening)
        return;
    if (listen)
        m_provider->AddListenerRef(m_command);
    else
        m_provider->RemoveListenerRef(m_command);
    m_listening = listen;
}

CASProxyBase* CASEventProviderProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    auto* provider = static_cast<Core::IEventProvider*>(construction.object.GetMember(GetProxyInterfaceId(kEventKind)));
    return new (memory) CASEventProviderProxy(construction.pool, construction.scriptEngine, provider);
}

bool CASEventProviderProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    if (engine && !typeName) {
        CDefaultNamespaceScope scope(*engine, nameSpace);
        engine->RegisterFuncdef("void CallbackFunc()");
    }
    return RegisterProxyInterface(
        engine, typeName, nameSpace, kEventKind, &CASProxyBase::Register,
        [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
            RegisterOperator<&Self::Subscribe>(registrar, type, "Vs::Event& opAddAssign(CallbackFunc@ cb)");
            RegisterOperator<&Self::Unsubscribe>(registrar, type, "Vs::Event& opSubAssign(CallbackFunc@ cb)");
        });
}

} // namespace Vesk::AppEngineAngelScript
