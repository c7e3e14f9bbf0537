#pragma once
// Helpers with which every proxy kind registers its script type. A kind K registered under a type
// name N in a namespace S: the default namespace becomes S; the interface of K's base kind is
// registered under N (the base type registration registers N itself); K's own methods follow;
// when the caller named the type, N gets the implicit cast to a handle of K's own type; the
// default namespace is restored. The chain emulates the const/writable hierarchy without script
// inheritance: Vs::Param casts implicitly to Vs::ConstParam@ and Vs::Object@, never the reverse.
//
// Used on the thread that owns the script engine, while it is set up.
#include "framework/scripting/ProxyKinds.h"
#include "framework/scripting/ScriptCallAdapters.h"

#include <string>

namespace Vesk::AppEngineAngelScript {

// Sets the engine's default namespace (null: the global one) and restores the previous one.
class CDefaultNamespaceScope {
public:
    CDefaultNamespaceScope(asIScriptEngine& engine, const char* nameSpace);
    ~CDefaultNamespaceScope();
    CDefaultNamespaceScope(const CDefaultNamespaceScope&) = delete;
    CDefaultNamespaceScope& operator=(const CDefaultNamespaceScope&) = delete;

private:
    asIScriptEngine& m_engine;
    std::string m_previous;
};

// Registers on typeName "Vs::<kind name>@ opImplCast()": the proxy itself, with one reference
// added on its pool.
void RegisterImplicitCast(AngelScriptEngine::CScriptRegistrar& registrar, const char* typeName, int32_t kind);

// Runs the registration steps of one kind: base kind (registerBase), own methods (registerOwn,
// called with the registrar and the type name), cast. False only for a null engine.
template <class RegisterOwn>
bool RegisterProxyInterface(asIScriptEngine* engine, const char* typeName, const char* nameSpace, int32_t kind,
                            bool (*registerBase)(asIScriptEngine*, const char*, const char*), RegisterOwn&& registerOwn)
{
    if (engine == nullptr)
        return false;
    CDefaultNamespaceScope scope(*engine, nameSpace);
    const char* name = typeName ? typeName : GetProxyTypeName(kind);
    registerBase(engine, name, nameSpace);
    AngelScriptEngine::CScriptRegistrar registrar(*engine, AngelScriptEngine::GetLibraryCallingMode());
    registerOwn(registrar, name);
    if (typeName)
        RegisterImplicitCast(registrar, name, kind);
    return true;
}

} // namespace Vesk::AppEngineAngelScript
