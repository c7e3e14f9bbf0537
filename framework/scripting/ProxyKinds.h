#pragma once
// The kinds of model objects that scripts see, how an object's kind is recognised, and the table
// from which the application script engine sizes, constructs and registers the proxy of a kind.
//
// Kind codes: 0 Object (any object), 1 Param, 2 ConstParam, 3 String, 4 ConstString, 5 Curve,
// 6 ConstCurve, 7 Surface, 8 ConstSurface, 9 Property, 10 ConstProperty, 11 Group, 12 ConstGroup,
// 13 Action, 14 Collection, 15 Event. Recognition asks an object for the kinds' interfaces in the
// order 1 to 15 (writable before read-only); the first one answered gives the kind.
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/scripting/ScriptLibrary.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Vesk::Core {
class ICommand;
}

namespace Vesk::AppEngineAngelScript {

// The script library's names (Debian builds it inside the namespace AngelScript).
using namespace AngelScript;

class CASAppScriptEngine;
class CASProxyBase;
class CASProxyPool;

inline constexpr int32_t kObjectKind = 0;
inline constexpr int32_t kParamKind = 1;
inline constexpr int32_t kConstParamKind = 2;
inline constexpr int32_t kStringKind = 3;
inline constexpr int32_t kConstStringKind = 4;
inline constexpr int32_t kCurveKind = 5;
inline constexpr int32_t kConstCurveKind = 6;
inline constexpr int32_t kSurfaceKind = 7;
inline constexpr int32_t kConstSurfaceKind = 8;
inline constexpr int32_t kPropertyKind = 9;
inline constexpr int32_t kConstPropertyKind = 10;
inline constexpr int32_t kGroupKind = 11;
inline constexpr int32_t kConstGroupKind = 12;
inline constexpr int32_t kActionKind = 13;
inline constexpr int32_t kCollectionKind = 14;
inline constexpr int32_t kEventKind = 15;
inline constexpr int32_t kLastProxyKind = kEventKind;

// The kind of a model object; 0 for null or an object that answers none of the kinds.
[[nodiscard]] int32_t GetProxyKind(const Runtime::IDynamicObject* object);
// The interface identifier that recognises kind (1 to 15); null otherwise.
[[nodiscard]] const char* GetProxyInterfaceId(int32_t kind);
// The size of the proxy class of kind; that of the base for 0, any other code, and a kind whose
// proxy is not in the kind table.
[[nodiscard]] std::size_t GetProxySize(int32_t kind);
// "Param", "ConstParam", ... for 1 to 15; "Object" for 0 and any other code.
[[nodiscard]] const char* GetProxyTypeName(int32_t kind);

// Marks a registered script type as the type of kind's proxies (or of a class over them).
void MarkProxyType(asITypeInfo* type, int32_t kind);
// The kind a script type was marked with; -1 for null or an unmarked type.
[[nodiscard]] int32_t GetProxyTypeKind(const asITypeInfo* type);
// The kind whose proxy the engine builds for kind: kind itself when its row is in the table,
// otherwise 0 (the object is then seen as a Vs::Object).
[[nodiscard]] int32_t GetBuiltProxyKind(int32_t kind);

// What constructing the proxy of one model object may need.
struct SProxyConstruction {
    CASProxyPool& pool;
    Runtime::IDynamicObject& object;
    CASAppScriptEngine* appEngine = nullptr; // the engine that builds the proxies
    asIScriptEngine* scriptEngine = nullptr;
    int elementBlocks = 0; // collections: blocks that one element's objects need
    Core::ICommand* beginUpdate = nullptr;
    Core::ICommand* endUpdate = nullptr;
};

// Registers the interface of a kind under typeName (the kind's own name when null) in nameSpace;
// elementType is the element class declaration of a collection and ignored by other kinds.
using ProxyRegisterFunction = bool (*)(asIScriptEngine* engine, const char* typeName, const char* elementType,
                                       const char* nameSpace);
// Constructs the proxy at memory (the start of a zero-filled block of at least size bytes).
using ProxyConstructFunction = CASProxyBase* (*)(void* memory, const SProxyConstruction& construction);

struct SProxyKindRow {
    int32_t kind;
    std::size_t size;
    ProxyRegisterFunction registerType;
    ProxyConstructFunction construct;
};

// The row of kind, or null when its proxy is not built in. Kind 0 always has a row.
[[nodiscard]] const SProxyKindRow* FindProxyKindRow(int32_t kind);

// Row building blocks for the kinds whose proxy takes the pool and one interface of the object.
template <class Proxy, class Face>
CASProxyBase* ConstructOnFace(void* memory, const SProxyConstruction& construction)
{
    auto* face = static_cast<Face*>(construction.object.GetMember(Runtime::TTypeInfo<Face>::Id()));
    return new (memory) Proxy(construction.pool, face);
}

template <class Proxy>
bool RegisterWithoutElement(asIScriptEngine* engine, const char* typeName, const char*, const char* nameSpace)
{
    return Proxy::Register(engine, typeName, nameSpace);
}

template <class Proxy, class Face>
constexpr SProxyKindRow MakeProxyKindRow(int32_t kind)
{
    return {kind, sizeof(Proxy), &RegisterWithoutElement<Proxy>, &ConstructOnFace<Proxy, Face>};
}

} // namespace Vesk::AppEngineAngelScript
