#pragma once
// Registration of C++ functions into a script engine in one of the script library's two calling
// modes. Natively the library calls the functions themselves; in the generic mode (the only one a
// library built with AS_MAX_PORTABILITY offers) each function gets an adapter, generated here from
// its signature, that reads the arguments from the call record, calls the function and stores the
// result in the call's return location. Both modes register the same declarations.
//
// Supported parameters: arithmetic types, enumerations and references (objects passed by
// reference). Supported results: the same, pointers (handles handed over with the reference the
// function gave them) and plain value types returned by value. Used on the thread that owns the
// engine.
#include <angelscript.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Vesk::AngelScriptEngine {

// The script library's names (Debian builds it inside the namespace AngelScript).
using namespace AngelScript;

enum class EScriptCallingMode {
    kNative,
    kGeneric,
};

// Generic when the library's options text holds "AS_MAX_PORTABILITY", native otherwise.
[[nodiscard]] inline EScriptCallingMode GetLibraryCallingMode()
{
    const char* options = asGetLibraryOptions();
    return options && std::string_view(options).find("AS_MAX_PORTABILITY") != std::string_view::npos
               ? EScriptCallingMode::kGeneric
               : EScriptCallingMode::kNative;
}

namespace ScriptCall {

template <class T>
T ReadArgument(asIScriptGeneric& call, asUINT index)
{
    // Handle parameters are left out: a native function releases the handles it receives, while
    // the library releases those of a generic call itself.
    static_assert(!std::is_pointer_v<T>, "handle parameters differ between the calling modes");
    if constexpr (std::is_reference_v<T>)
        return *static_cast<std::remove_reference_t<T>*>(call.GetArgAddress(index));
    else {
        // Arguments sit in 32-bit slots: a double may be misaligned.
        T value;
        std::memcpy(&value, call.GetAddressOfArg(index), sizeof(T));
        return value;
    }
}

template <class T>
T GetObject(asIScriptGeneric& call)
{
    if constexpr (std::is_reference_v<T>)
        return *static_cast<std::remove_reference_t<T>*>(call.GetObject());
    else
        return static_cast<T>(call.GetObject());
}

template <class R>
void StoreResult(asIScriptGeneric& call, R&& result)
{
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R>)
        call.SetReturnAddress(const_cast<T*>(&result));
    else if constexpr (std::is_pointer_v<T>)
        call.SetReturnAddress(const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(result));
    else if constexpr (std::is_same_v<T, float>)
        call.SetReturnFloat(result);
    else if constexpr (std::is_same_v<T, double>)
        call.SetReturnDouble(result);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (sizeof(T) == 1)
            call.SetReturnByte(static_cast<asBYTE>(result));
        else if constexpr (sizeof(T) == 2)
            call.SetReturnWord(static_cast<asWORD>(result));
        else if constexpr (sizeof(T) == 4)
            call.SetReturnDWord(static_cast<asDWORD>(result));
        else
            call.SetReturnQWord(static_cast<asQWORD>(result));
    } else
        new (call.GetAddressOfReturnLocation()) T(std::forward<R>(result));
}

// Calls target with the arguments read from the call record (the first one at argument index
// first) and stores what it returns.
template <class R, class... Args, class Target, std::size_t... I>
void CallAndStore(asIScriptGeneric& call, Target&& target, asUINT first, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>)
        target(ReadArgument<Args>(call, first + static_cast<asUINT>(I))...);
    else
        StoreResult<R>(call, target(ReadArgument<Args>(call, first + static_cast<asUINT>(I))...));
}

template <auto F, class Signature = decltype(F)>
struct Adapter;

// A free function; every parameter comes from the call record.
template <auto F, class R, class... Args>
struct Adapter<F, R (*)(Args...)> {
    static constexpr std::size_t kParameterCount = sizeof...(Args);

    static void Function(asIScriptGeneric* call) { CallAndStore<R, Args...>(*call, F, 0, std::index_sequence_for<Args...>{}); }
};

// A free function whose first parameter is the object the script calls it on.
template <auto F, class R, class Object, class... Args>
struct ObjectFirstAdapter {
    static void Function(asIScriptGeneric* call)
    {
        Object object = GetObject<Object>(*call);
        CallAndStore<R, Args...>(
            *call, [&](auto&&... args) -> decltype(auto) { return F(object, std::forward<decltype(args)>(args)...); }, 0,
            std::index_sequence_for<Args...>{});
    }
};

template <auto F, class Signature = decltype(F)>
struct ObjectFirst;

template <auto F, class R, class Object, class... Args>
struct ObjectFirst<F, R (*)(Object, Args...)> : ObjectFirstAdapter<F, R, Object, Args...> {
};

template <auto M, class Signature = decltype(M)>
struct Method;

template <class Class, auto M, class R, class... Args>
struct MethodAdapter {
    static void Function(asIScriptGeneric* call)
    {
        Class& object = *static_cast<Class*>(call->GetObject());
        CallAndStore<R, Args...>(
            *call, [&](auto&&... args) -> decltype(auto) { return (object.*M)(std::forward<decltype(args)>(args)...); }, 0,
            std::index_sequence_for<Args...>{});
    }
};

template <auto M, class Class, class R, class... Args>
struct Method<M, R (Class::*)(Args...)> : MethodAdapter<Class, M, R, Args...> {
};

template <auto M, class Class, class R, class... Args>
struct Method<M, R (Class::*)(Args...) const> : MethodAdapter<const Class, M, R, Args...> {
};

} // namespace ScriptCall

// Registers functions, methods and behaviours in the chosen calling mode. The results of the
// single registrations are not looked at: the library reports a rejected declaration through the
// engine's message callback.
class CScriptRegistrar {
public:
    CScriptRegistrar(asIScriptEngine& engine, EScriptCallingMode mode) : m_engine(engine), m_mode(mode) {}

    [[nodiscard]] asIScriptEngine& GetEngine() const { return m_engine; }
    [[nodiscard]] EScriptCallingMode GetMode() const { return m_mode; }

    template <auto F>
    void Function(const char* declaration)
    {
        if (m_mode == EScriptCallingMode::kGeneric)
            m_engine.RegisterGlobalFunction(declaration, asFUNCTION(ScriptCall::Adapter<F>::Function), asCALL_GENERIC);
        else
            m_engine.RegisterGlobalFunction(declaration, asFUNCTION(F), asCALL_CDECL);
    }

    // A free function that takes the object first.
    template <auto F>
    void ObjectFunction(const char* type, const char* declaration)
    {
        if (m_mode == EScriptCallingMode::kGeneric)
            m_engine.RegisterObjectMethod(type, declaration, asFUNCTION(ScriptCall::ObjectFirst<F>::Function), asCALL_GENERIC);
        else
            m_engine.RegisterObjectMethod(type, declaration, asFUNCTION(F), asCALL_CDECL_OBJFIRST);
    }

    template <auto M>
    void Method(const char* type, const char* declaration)
    {
        if (m_mode == EScriptCallingMode::kGeneric)
            m_engine.RegisterObjectMethod(type, declaration, asFUNCTION(ScriptCall::Method<M>::Function), asCALL_GENERIC);
        else
            m_engine.RegisterObjectMethod(type, declaration, asSMethodPtr<sizeof(M)>::Convert(M), asCALL_THISCALL);
    }

    template <auto M>
    void Behaviour(const char* type, asEBehaviours behaviour, const char* declaration)
    {
        if (m_mode == EScriptCallingMode::kGeneric)
            m_engine.RegisterObjectBehaviour(type, behaviour, declaration, asFUNCTION(ScriptCall::Method<M>::Function),
                                             asCALL_GENERIC);
        else
            m_engine.RegisterObjectBehaviour(type, behaviour, declaration, asSMethodPtr<sizeof(M)>::Convert(M), asCALL_THISCALL);
    }

private:
    asIScriptEngine& m_engine;
    EScriptCallingMode m_mode;
};

} // namespace Vesk::AngelScriptEngine
