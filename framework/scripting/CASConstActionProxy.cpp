/*
 * Ties the action proxy to its proxy kind: Construct fetches the action face from a dynamic object
 * and builds the proxy in place, and Register exposes Call as opCall.
 */
#include "framework/scripting/CASConstActionProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

CASConstActionProxy::CASConstActionProxy(CASProxyPool& pool, DataModel::Objects::IConstAction* action)
    : CASProxyBase(pool), m_action(action)
{
    m_kind = kActionKind;
}

CASProxyBase* CASConstActionProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    // The cast fits only while the id of kActionKind names the IConstAction face, so change both
    // together. A null face leaves the proxy in the same state as Invalidate does.
    auto* action =
        static_cast<DataModel::Objects::IConstAction*>(construction.object.GetMember(GetProxyInterfaceId(kActionKind)));
    return new (memory) CASConstActionProxy(construction.pool, action);
}

bool CASConstActionProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kActionKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&CASConstActionProxy::Call>(type, "void opCall()");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
