/*
 * Writes a custom property from one of three script sources: a dictionary, another property or a
 * curve. Both assignments resolve the target first, then the source, and end in a single SetValue,
 * so failing at either step leaves the property as it was. Loading from a dictionary works on the
 * dynamic object itself and does not ask it for the property interface here.
 */
#include "framework/scripting/CASCaptureCustomPropertyProxy.h"

#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/scripting/CASConstCaptureCurveProxy.h"
#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ProxyValueStreams.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASCaptureCustomPropertyProxy;

CASCaptureCustomPropertyProxy::CASCaptureCustomPropertyProxy(CASProxyPool& pool, Runtime::IDynamicObject* object)
    : CASConstCaptureCustomPropertyProxy(pool, object), m_object(object)
{
    m_kind = kPropertyKind;
}

CASProxyBase* CASCaptureCustomPropertyProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    // Placement new: the caller supplies the memory, which must be large enough and aligned for
    // this class, and nothing is allocated for the proxy itself.
    return new (memory) CASCaptureCustomPropertyProxy(construction.pool, &construction.object);
}

DataModel::ICaptureCustomProperty* CASCaptureCustomPropertyProxy::GetWritableProperty() const
{
    // The first check guards the member lookup below, since Invalidate sets m_object to null. The
    // second covers an object that is still alive but does not offer the property interface.
    if (!CanReach(m_object))
        return nullptr;
    auto* property = m_object->GetMemberAs<DataModel::ICaptureCustomProperty>();
    return CanReach(property) ? property : nullptr;
}

bool CASCaptureCustomPropertyProxy::LoadFrom(const AngelScript::CScriptDictionary& dictionary)
{
    // The short circuit matters: m_object is dereferenced only after CanReach has accepted it.
    return CanReach(m_object) && LoadValueFromDictionary(*m_object, dictionary);
}

CASCaptureCustomPropertyProxy& CASCaptureCustomPropertyProxy::AssignProperty(const CASConstCaptureCustomPropertyProxy& other)
{
    DataModel::ICaptureCustomProperty* target = GetWritableProperty();
    // The source is asked for only when the target exists, so a dead target ends the call before
    // the other proxy is examined.
    const DataModel::IConstCaptureCustomProperty* source = target ? other.GetLiveProperty() : nullptr;
    if (source)
        target->SetValue(source->GetValue());
    return *this;
}

CASCaptureCustomPropertyProxy& CASCaptureCustomPropertyProxy::AssignCurve(const CASConstCaptureCurveProxy& curve)
{
    DataModel::ICaptureCustomProperty* target = GetWritableProperty();
    const DataModel::IConstCaptureCurve* source = target ? curve.GetLiveCurve() : nullptr;
    if (!source)
        return *this;
    // The temporary value carries a copy of the function in a new holder; the property keeps a
    // clone of the value, which shares that holder, and the temporary drops its reference.
    const DataModel::Objects::CFunctionPropertyValue value(source->GetValue());
    target->SetValue(value);
    return *this;
}

bool CASCaptureCustomPropertyProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kPropertyKind, &CASConstCaptureCustomPropertyProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::LoadFrom>(type, "bool LoadFrom(const dictionary&)");
                                      // The two opAssign overloads differ only in parameter type:
                                      // assigning a property reaches AssignProperty, assigning a
                                      // curve reaches AssignCurve.
                                      registrar.Method<&Self::AssignProperty>(type,
                                                                              "Vs::Property &opAssign(const ConstProperty & )");
                                      registrar.Method<&Self::AssignCurve>(type, "Vs::Property &opAssign(const ConstCurve & )");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
