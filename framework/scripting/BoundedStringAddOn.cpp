#include "framework/scripting/BoundedStringAddOn.h"

#include "framework/scripting/CASEngine.h"
#include "framework/scripting/CForwardingScriptEngine.h"
#include "framework/scripting/ScriptMemory.h"

#include <angelscript/scriptstdstring.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace Vesk::AngelScriptEngine {
namespace {

// One of the add-on's sizing calls, as the add-on registered it (in the native convention).
struct SSizingCall {
    asFUNCTION_t function = nullptr;
};

// The four calls of one engine, kept in its user data for as long as it lives.
struct SSizingCalls {
    SSizingCall resize;
    SSizingCall formatInt;
    SSizingCall formatUInt;
    SSizingCall formatFloat;
};

// Whether a string may grow by bytes now; when not, the running script gets "Out of memory".
bool AdmitGrowth(std::size_t bytes)
{
    if (bytes <= ScriptMemory::GetRoom())
        return true;
    ScriptMemory::MarkRefusal();
    if (asIScriptContext* context = AngelScript::asGetActiveContext())
        context->SetException(kOutOfMemoryText);
    return false;
}

const SSizingCall& CallOf(asIScriptGeneric* generic)
{
    return *static_cast<const SSizingCall*>(generic->GetAuxiliary());
}

// The add-on's function in its native convention, with the script's values as the library passes
// them.
template <typename TNative, typename... TArgs>
auto CallNative(const SSizingCall& call, TArgs&&... args)
{
    return reinterpret_cast<TNative>(call.function)(std::forward<TArgs>(args)...);
}

void BoundedResize(asIScriptGeneric* generic)
{
    const SSizingCall& call = CallOf(generic);
    auto& text = *static_cast<std::string*>(generic->GetObject());
    asUINT const length = generic->GetArgDWord(0);
    if (length > text.size() && !AdmitGrowth(length - text.size()))
        return;
    CallNative<void (*)(asUINT, std::string&)>(call, length, text);
}

// formatInt (TValue asINT64) and formatUInt (asQWORD): the width sizes the text.
template <typename TValue>
void BoundedFormatInteger(asIScriptGeneric* generic)
{
    const SSizingCall& call = CallOf(generic);
    if (!AdmitGrowth(generic->GetArgDWord(2)))
        return;
    std::string text = CallNative<std::string (*)(TValue, const std::string&, asUINT)>(
        call, static_cast<TValue>(generic->GetArgQWord(0)), *static_cast<const std::string*>(generic->GetArgObject(1)),
        generic->GetArgDWord(2));
    generic->SetReturnObject(&text);
}

void BoundedFormatFloat(asIScriptGeneric* generic)
{
    const SSizingCall& call = CallOf(generic);
    if (!AdmitGrowth(std::size_t(generic->GetArgDWord(2)) + generic->GetArgDWord(3)))
        return;
    std::string text = CallNative<std::string (*)(double, const std::string&, asUINT, asUINT)>(
        call, generic->GetArgDouble(0), *static_cast<const std::string*>(generic->GetArgObject(1)), generic->GetArgDWord(2),
        generic->GetArgDWord(3));
    generic->SetReturnObject(&text);
}

// The name a declaration gives: the word before its parameter list.
std::string_view NameOf(const char* declaration)
{
    std::string_view const text(declaration);
    std::size_t const end = text.find('(');
    if (end == std::string_view::npos)
        return {};
    std::size_t begin = text.find_last_of(" &@", end);
    begin = begin == std::string_view::npos || begin > end ? 0 : begin + 1;
    return text.substr(begin, end - begin);
}

// The engine the add-on registers itself on: every call goes to the real engine; the four sizing
// calls are registered through the bounded functions above instead, with their originals kept.
class CBoundingEngine final : public CForwardingScriptEngine {
public:
    CBoundingEngine(asIScriptEngine& engine, SSizingCalls& calls) : CForwardingScriptEngine(engine), m_calls(calls) {}

    // Whether all four were found, registered in the native convention, and put in their place.
    [[nodiscard]] bool BoundAll() const { return m_bound == 4; }

    int RegisterGlobalFunction(const char* declaration, const asSFuncPtr& funcPointer, asDWORD callConv, void* auxiliary) override
    {
        std::string_view const name = NameOf(declaration);
        struct SEntry {
            std::string_view name;
            SSizingCall SSizingCalls::*call;
            asGENFUNC_t bounded;
        } static constexpr kEntries[] = {{"formatInt", &SSizingCalls::formatInt, BoundedFormatInteger<asINT64>},
                                         {"formatUInt", &SSizingCalls::formatUInt, BoundedFormatInteger<asQWORD>},
                                         {"formatFloat", &SSizingCalls::formatFloat, BoundedFormatFloat}};
        for (const SEntry& entry : kEntries) {
            if (name == entry.name && Takes(funcPointer, callConv, asCALL_CDECL, auxiliary))
                return Bind(m_calls.*entry.call, funcPointer, [&](void* call) {
                    return m_engine.RegisterGlobalFunction(declaration, asFUNCTION(entry.bounded), asCALL_GENERIC, call);
                });
        }
        return m_engine.RegisterGlobalFunction(declaration, funcPointer, callConv, auxiliary);
    }

    int RegisterObjectMethod(const char* obj, const char* declaration, const asSFuncPtr& funcPointer, asDWORD callConv,
                             void* auxiliary, int compositeOffset, bool isCompositeIndirect) override
    {
        if (std::strcmp(obj, "string") == 0 && NameOf(declaration) == "resize" && compositeOffset == 0 &&
            Takes(funcPointer, callConv, asCALL_CDECL_OBJLAST, auxiliary))
            return Bind(m_calls.resize, funcPointer, [&](void* call) {
                return m_engine.RegisterObjectMethod(obj, declaration, asFUNCTION(BoundedResize), asCALL_GENERIC, call);
            });
        return m_engine.RegisterObjectMethod(obj, declaration, funcPointer, callConv, auxiliary, compositeOffset,
                                             isCompositeIndirect);
    }

private:
    // A plain function in the native convention the bounded function calls it with.
    static bool Takes(const asSFuncPtr& funcPointer, asDWORD callConv, asDWORD native, const void* auxiliary)
    {
        return funcPointer.flag == 2 && callConv == native && funcPointer.ptr.f.func && !auxiliary;
    }

    template <typename TRegister>
    int Bind(SSizingCall& call, const asSFuncPtr& funcPointer, TRegister registerBounded)
    {
        call = {funcPointer.ptr.f.func};
        int const result = registerBounded(&call);
        if (result >= 0)
            ++m_bound;
        return result;
    }

    SSizingCalls& m_calls;
    int m_bound = 0;
};

} // namespace

bool RegisterBoundedStdString(asIScriptEngine& engine)
{
    CBoundingEngine bounding(engine, KeepInEngine<SSizingCalls, kStringBoundsUserData>(engine));
    AngelScript::RegisterStdString(&bounding);
    return bounding.BoundAll();
}

} // namespace Vesk::AngelScriptEngine
