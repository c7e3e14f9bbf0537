#pragma once
// Helpers with which every proxy kind registers its script type. A kind K registered under a type
// name N in a namespace S: the default namespace becomes S; the interface of K's base kind is
// registered under N (the base type registration registers N itself); K's own methods follow;
// when the caller named the type, N gets the implicit cast to a handle of K's own type; the
// default namespace is restored. The chain emulates the const/writable hierarchy without script
// inheritance: Vs::Param casts implicitly to Vs::ConstParam@ and Vs::Object@, never the reverse.
//
// Left-hand binary operators (opAdd, opSub, opMul, opDiv, ... without _r) are registered through
// TCheckedOperator, never directly. The script library as Debian ships it (2.35.1) compiles such
// an operator wrongly when its left operand is a cast expression: for cast<Vs::ConstParam>(p) + 1
// the native function receives the address of the temporary variable that holds the handle
// instead of the object, whatever the form of the cast and the calling convention. The checked
// entry finds the object among the live proxies of the calling thread before it reads it, and
// raises the script exception kUnknownObjectText otherwise. Operators reached through opImplConv
// or in the right-hand form (_r), calls by name, indexing, calls, assignments and compound
// assignments receive the right object and need no check.
//
// Used on the thread that owns the script engine, while it is set up.
#include "framework/scripting/CASProxyBase.h"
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

// The object as a Proxy when it is a live proxy of the calling thread and of Proxy's class (or one
// derived from it); null otherwise. Only a live proxy is read. Any thread.
template <class Proxy>
[[nodiscard]] const Proxy* FindLiveProxy(const void* object)
{
    if (!CASProxyPool::IsLiveProxy(object))
        return nullptr;
    return dynamic_cast<const Proxy*>(static_cast<const CASProxyBase*>(object));
}

// The script entry of a const method of Proxy used as a left-hand binary operator: registered
// with CScriptRegistrar::ObjectFunction, it calls Method on the object only when FindLiveProxy
// accepts it, and otherwise raises kUnknownObjectText and returns a value-initialised result.
// Any thread (a proxy of another thread's pool is refused unread).
template <class Proxy, auto Method, class Signature = decltype(Method)>
struct TCheckedOperator;

template <class Proxy, auto Method, class R, class Class, class... Args>
struct TCheckedOperator<Proxy, Method, R (Class::*)(Args...) const> {
    static R Call(const void* object, Args... args)
    {
        const Proxy* proxy = FindLiveProxy<Proxy>(object);
        if (proxy == nullptr) {
            RaiseScriptException(kUnknownObjectText);
            return R{};
        }
        return (proxy->*Method)(args...);
    }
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
