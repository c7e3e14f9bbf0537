#include "framework/scripting/ProxyKinds.h"

#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IConstCollection.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/scripting/CASCaptureCurveProxy.h"
#include "framework/scripting/CASCaptureCustomPropertyProxy.h"
#include "framework/scripting/CASCaptureParamProxy.h"
#include "framework/scripting/CASCaptureStringProxy.h"
#include "framework/scripting/CASCaptureSurfaceProxy.h"
#include "framework/scripting/CASCollectionProxy.h"
#include "framework/scripting/CASConstActionProxy.h"
#include "framework/scripting/CASEventProviderProxy.h"
#include "framework/scripting/CASObjectsGroupProxy.h"
#include "framework/scripting/CASProxyBase.h"
#include "framework/scripting/ProxyRegistration.h"

#include <array>

namespace Vesk::AppEngineAngelScript {

namespace {

CASProxyBase* ConstructObject(void* memory, const SProxyConstruction& construction)
{
    return new (memory) CASProxyBase(construction.pool);
}

// One row per kind whose proxy is built in; kind 0 first.
constexpr SProxyKindRow kKindRows[] = {
    {kObjectKind, sizeof(CASProxyBase), &RegisterWithoutElement<CASProxyBase>, &ConstructObject},
    MakeProxyKindRow<CASCaptureParamProxy, DataModel::ICaptureParam>(kParamKind),
    MakeProxyKindRow<CASConstCaptureParamProxy, DataModel::IConstCaptureParam>(kConstParamKind),
    MakeProxyKindRow<CASCaptureStringProxy, DataModel::ICaptureString>(kStringKind),
    MakeProxyKindRow<CASConstCaptureStringProxy, DataModel::IConstCaptureString>(kConstStringKind),
    MakeProxyKindRow<CASCaptureCurveProxy, DataModel::ICaptureCurve>(kCurveKind),
    MakeProxyKindRow<CASConstCaptureCurveProxy, DataModel::IConstCaptureCurve>(kConstCurveKind),
    MakeProxyKindRow<CASCaptureSurfaceProxy, DataModel::ICaptureSurface>(kSurfaceKind),
    MakeProxyKindRow<CASConstCaptureSurfaceProxy, DataModel::IConstCaptureSurface>(kConstSurfaceKind),
    {kPropertyKind, sizeof(CASCaptureCustomPropertyProxy), &RegisterWithoutElement<CASCaptureCustomPropertyProxy>,
     &CASCaptureCustomPropertyProxy::Construct},
    {kConstPropertyKind, sizeof(CASConstCaptureCustomPropertyProxy), &RegisterWithoutElement<CASConstCaptureCustomPropertyProxy>,
     &CASConstCaptureCustomPropertyProxy::Construct},
    {kGroupKind, sizeof(CASObjectsGroupProxy), &RegisterWithoutElement<CASObjectsGroupProxy>, &CASObjectsGroupProxy::Construct},
    {kConstGroupKind, sizeof(CASConstObjectsGroupProxy), &RegisterWithoutElement<CASConstObjectsGroupProxy>,
     &CASConstObjectsGroupProxy::Construct},
    {kActionKind, sizeof(CASConstActionProxy), &RegisterWithoutElement<CASConstActionProxy>, &CASConstActionProxy::Construct},
    {kCollectionKind, sizeof(CASCollectionProxy), &CASCollectionProxy::Register, &CASCollectionProxy::Construct},
    {kEventKind, sizeof(CASEventProviderProxy), &RegisterWithoutElement<CASEventProviderProxy>,
     &CASEventProviderProxy::Construct},
};

struct SKindName {
    const char* typeName;
    const char* interfaceId;
};

// Indexed by kind code; the identifiers in recognition order.
const std::array<SKindName, kLastProxyKind + 1> kKindNames = {{
    {"Object", nullptr},
    {"Param", Runtime::TTypeInfo<DataModel::ICaptureParam>::Id()},
    {"ConstParam", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id()},
    {"String", Runtime::TTypeInfo<DataModel::ICaptureString>::Id()},
    {"ConstString", Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id()},
    {"Curve", Runtime::TTypeInfo<DataModel::ICaptureCurve>::Id()},
    {"ConstCurve", Runtime::TTypeInfo<DataModel::IConstCaptureCurve>::Id()},
    {"Surface", Runtime::TTypeInfo<DataModel::ICaptureSurface>::Id()},
    {"ConstSurface", Runtime::TTypeInfo<DataModel::IConstCaptureSurface>::Id()},
    {"Property", Runtime::TTypeInfo<DataModel::ICaptureCustomProperty>::Id()},
    {"ConstProperty", Runtime::TTypeInfo<DataModel::IConstCaptureCustomProperty>::Id()},
    {"Group", Runtime::TTypeInfo<DataModel::IObjectsGroup>::Id()},
    {"ConstGroup", Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::Id()},
    {"Action", DataModel::Objects::IConstAction::InterfaceId},
    {"Collection", Runtime::TTypeInfo<DataModel::IConstCollection>::Id()},
    {"Event", Runtime::TTypeInfo<Core::IEventProvider>::Id()},
}};

bool IsKindCode(int32_t kind)
{
    return kind >= kObjectKind && kind <= kLastProxyKind;
}

// The user-data slot of a script type that holds its proxy kind + 1.
constexpr asPWORD kProxyKindUserData = 0x4C4D4210;

CASProxyBase* CastToHandle(CASProxyBase* proxy)
{
    proxy->AddRef();
    return proxy;
}

} // namespace

int32_t GetProxyKind(const Runtime::IDynamicObject* object)
{
    if (object == nullptr)
        return kObjectKind;
    for (int32_t kind = kParamKind; kind <= kLastProxyKind; ++kind)
        if (object->GetMember(kKindNames[kind].interfaceId) != nullptr)
            return kind;
    return kObjectKind;
}

const char* GetProxyInterfaceId(int32_t kind)
{
    return IsKindCode(kind) ? kKindNames[kind].interfaceId : nullptr;
}

const SProxyKindRow* FindProxyKindRow(int32_t kind)
{
    for (const SProxyKindRow& row : kKindRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

void MarkProxyType(asITypeInfo* type, int32_t kind)
{
    if (type != nullptr)
        type->SetUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(kind) + 1), kProxyKindUserData);
}

int32_t GetProxyTypeKind(const asITypeInfo* type)
{
    if (type == nullptr)
        return -1;
    return static_cast<int32_t>(reinterpret_cast<std::intptr_t>(type->GetUserData(kProxyKindUserData))) - 1;
}

int32_t GetBuiltProxyKind(int32_t kind)
{
    return FindProxyKindRow(kind) ? kind : kObjectKind;
}

std::size_t GetProxySize(int32_t kind)
{
    const SProxyKindRow* row = FindProxyKindRow(kind);
    return row ? row->size : sizeof(CASProxyBase);
}

const char* GetProxyTypeName(int32_t kind)
{
    return IsKindCode(kind) ? kKindNames[kind].typeName : kKindNames[kObjectKind].typeName;
}

CDefaultNamespaceScope::CDefaultNamespaceScope(asIScriptEngine& engine, const char* nameSpace) : m_engine(engine)
{
    const char* previous = engine.GetDefaultNamespace();
    m_previous = previous ? previous : "";
    engine.SetDefaultNamespace(nameSpace ? nameSpace : "");
}

CDefaultNamespaceScope::~CDefaultNamespaceScope()
{
    m_engine.SetDefaultNamespace(m_previous.c_str());
}

void RegisterImplicitCast(AngelScriptEngine::CScriptRegistrar& registrar, const char* typeName, int32_t kind)
{
    const std::string declaration = std::string("Vs::") + GetProxyTypeName(kind) + "@ opImplCast()";
    registrar.ObjectFunction<&CastToHandle>(typeName, declaration.c_str());
}

} // namespace Vesk::AppEngineAngelScript
