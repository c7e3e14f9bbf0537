#include "framework/scripting/GuardedArrayAddOn.h"

#include "framework/scripting/CASEngine.h"
#include "framework/scripting/CForwardingScriptEngine.h"
#include "framework/scripting/ScriptMemory.h"

#include <angelscript/scriptarray.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace Vesk::AngelScriptEngine {
namespace {

using AngelScript::CScriptArray;

// The add-on's factories, by the arguments they take after the array's type.
enum class EFactory { kEmpty, kLength, kLengthAndValue, kList, kCount };

// One of the add-on's factories, as the add-on registered it (in the native convention).
struct SFactoryCall {
    asFUNCTION_t function = nullptr;
    EFactory kind = EFactory::kEmpty;
};

// The factories of one engine, kept in its user data for as long as it lives.
using TFactoryCalls = std::array<SFactoryCall, static_cast<std::size_t>(EFactory::kCount)>;

// The bytes an element of arrays of type takes in their buffer.
std::size_t ElementSize(asITypeInfo& type)
{
    int const subTypeId = type.GetSubTypeId();
    if (!(subTypeId & asTYPEID_MASK_OBJECT))
        return static_cast<std::size_t>(std::max(type.GetEngine()->GetSizeOfPrimitiveType(subTypeId), 1));
    asITypeInfo* subType = type.GetSubType();
    bool const stored = !(subTypeId & asTYPEID_OBJHANDLE) && subType && (subType->GetFlags() & asOBJ_VALUE);
    return stored ? subType->GetSize() : sizeof(void*);
}

// Whether script memory would make an array of elements now. When not, the run ends with "Out of
// memory", an exception the script cannot catch: the library mishandles one that a factory raises
// under a try (each one caught moved the context's stack by an argument, until the thousandth ran
// it past its block).
bool AdmitArray(asITypeInfo* type, asQWORD elements)
{
    if (type && ScriptMemory::FitsAnArray(elements * ElementSize(*type)))
        return true;
    ScriptMemory::MarkRefusal();
    if (asIScriptContext* context = AngelScript::asGetActiveContext())
        context->SetException(kOutOfMemoryText, false);
    return false;
}

// The elements a list factory's buffer holds: their count comes first.
asQWORD ListLength(const void* list)
{
    asUINT length = 0;
    if (list)
        std::memcpy(&length, list, sizeof(length));
    return length;
}

// An array of length copies of value. The add-on's own factory for it fills the elements of a
// buffer that script memory may have refused, so it is made as the add-on makes it, in two steps
// that each stop at a refusal.
CScriptArray* MakeFilled(asITypeInfo* type, asUINT length, void* value)
{
    CScriptArray* array = CScriptArray::Create(type, length);
    asIScriptContext* context = AngelScript::asGetActiveContext();
    if (!array || (context && context->GetState() == AngelScript::asEXECUTION_EXCEPTION))
        return array;
    for (asUINT n = 0; n < array->GetSize(); ++n)
        array->SetValue(n, value);
    return array;
}

template <typename T>
T ArgumentAt(asIScriptGeneric* generic, asUINT index)
{
    return *static_cast<T*>(generic->GetAddressOfArg(index));
}

template <typename TNative>
TNative Native(const SFactoryCall& call)
{
    return reinterpret_cast<TNative>(call.function);
}

// The array the add-on's factory makes, or none (with "Out of memory") where script memory would
// refuse it.
CScriptArray* Make(const SFactoryCall& call, asIScriptGeneric* generic)
{
    auto* const type = ArgumentAt<asITypeInfo*>(generic, 0);
    switch (call.kind) {
    case EFactory::kEmpty: return AdmitArray(type, 0) ? Native<CScriptArray* (*)(asITypeInfo*)>(call)(type) : nullptr;
    case EFactory::kLength: {
        asUINT const length = generic->GetArgDWord(1);
        return AdmitArray(type, length) ? Native<CScriptArray* (*)(asITypeInfo*, asUINT)>(call)(type, length) : nullptr;
    }
    case EFactory::kLengthAndValue: {
        asUINT const length = generic->GetArgDWord(1);
        return AdmitArray(type, length) ? MakeFilled(type, length, ArgumentAt<void*>(generic, 2)) : nullptr;
    }
    case EFactory::kList: {
        auto* const list = ArgumentAt<void*>(generic, 1);
        return AdmitArray(type, ListLength(list)) ? Native<CScriptArray* (*)(asITypeInfo*, void*)>(call)(type, list) : nullptr;
    }
    case EFactory::kCount: break;
    }
    return nullptr;
}

// Registered in place of each factory. An array made while the script got an exception is freed,
// as the library expects of a factory that raised one.
void WholeArrayFactory(asIScriptGeneric* generic)
{
    CScriptArray* array = Make(*static_cast<const SFactoryCall*>(generic->GetAuxiliary()), generic);
    asIScriptContext* context = AngelScript::asGetActiveContext();
    if (array && context && context->GetState() == AngelScript::asEXECUTION_EXCEPTION) {
        array->Release();
        array = nullptr;
    }
    *static_cast<CScriptArray**>(generic->GetAddressOfReturnLocation()) = array;
}

// The arguments a declaration's parameter list holds (the hidden type among them).
int CountParameters(std::string_view declaration)
{
    std::size_t const open = declaration.find('(');
    std::size_t const close = declaration.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return -1;
    std::string_view const list = declaration.substr(open + 1, close - open - 1);
    if (list.find_first_not_of(' ') == std::string_view::npos)
        return 0;
    return static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

bool KindOf(asEBehaviours behaviour, const char* declaration, EFactory& kind)
{
    int const parameters = CountParameters(declaration);
    if (behaviour == asBEHAVE_LIST_FACTORY && parameters == 2)
        kind = EFactory::kList;
    else if (behaviour == asBEHAVE_FACTORY && parameters >= 1 && parameters <= 3)
        kind = static_cast<EFactory>(parameters - 1);
    else
        return false;
    return true;
}

// The engine the add-on registers itself on: the array template's factories go through
// WholeArrayFactory, with their originals kept; every other call goes to the real engine.
class CArrayFactoriesEngine final : public CForwardingScriptEngine {
public:
    CArrayFactoriesEngine(asIScriptEngine& engine, TFactoryCalls& calls) : CForwardingScriptEngine(engine), m_calls(calls) {}

    // Whether every factory was found, registered in the native convention, and put in its place.
    [[nodiscard]] bool GuardedAll() const { return m_guarded == static_cast<int>(m_calls.size()); }

    int RegisterObjectBehaviour(const char* obj, asEBehaviours behaviour, const char* declaration, const asSFuncPtr& funcPointer,
                                asDWORD callConv, void* auxiliary, int compositeOffset, bool isCompositeIndirect) override
    {
        EFactory kind = EFactory::kEmpty;
        bool const plain = funcPointer.flag == 2 && callConv == asCALL_CDECL && funcPointer.ptr.f.func && !auxiliary;
        if (std::strcmp(obj, "array<T>") == 0 && KindOf(behaviour, declaration, kind) && plain && compositeOffset == 0) {
            SFactoryCall& call = m_calls[static_cast<std::size_t>(kind)];
            bool const first = !call.function;
            call = {funcPointer.ptr.f.func, kind};
            int const result = m_engine.RegisterObjectBehaviour(obj, behaviour, declaration, asFUNCTION(WholeArrayFactory),
                                                                asCALL_GENERIC, &call);
            if (result >= 0 && first)
                ++m_guarded;
            return result;
        }
        return m_engine.RegisterObjectBehaviour(obj, behaviour, declaration, funcPointer, callConv, auxiliary, compositeOffset,
                                                isCompositeIndirect);
    }

private:
    TFactoryCalls& m_calls;
    int m_guarded = 0;
};

} // namespace

bool RegisterGuardedScriptArray(asIScriptEngine& engine)
{
    CArrayFactoriesEngine guarding(engine, KeepInEngine<TFactoryCalls, kArrayFactoriesUserData>(engine));
    AngelScript::RegisterScriptArray(&guarding, true);
    return guarding.GuardedAll();
}

} // namespace Vesk::AngelScriptEngine
