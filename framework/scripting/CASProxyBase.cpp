/*
 * Holds the out-of-line part of the proxy base: raising script exceptions, joining the pool, and
 * registering reference types whose handles count the pool.
 */
#include "framework/scripting/CASProxyBase.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using namespace AngelScriptEngine;

void RaiseScriptException(const char* text)
{
    if (asIScriptContext* context = asGetActiveContext())
        context->SetException(text, true);
}

CASProxyBase::CASProxyBase(CASProxyPool& pool) : m_pool(&pool)
{
    // The derived part is not constructed yet, so nothing may call a virtual method through the
    // pool's list before construction ends.
    pool.Append(this);
}

bool CASProxyBase::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    if (engine == nullptr)
        return false;
    CDefaultNamespaceScope scope(*engine, nameSpace);
    const char* name = typeName ? typeName : GetProxyTypeName(kObjectKind);
    engine->RegisterObjectType(name, 0, asOBJ_REF);
    CScriptRegistrar registrar(*engine, GetLibraryCallingMode());
    registrar.Behaviour<&CASProxyBase::AddRef>(name, asBEHAVE_ADDREF, "void f()");
    registrar.Behaviour<&CASProxyBase::Release>(name, asBEHAVE_RELEASE, "void f()");
    // Only a named type gets the cast; the type Object is its target.
    if (typeName)
        RegisterImplicitCast(registrar, name, kObjectKind);
    return true;
}

} // namespace Vesk::AppEngineAngelScript
