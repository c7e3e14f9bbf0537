/*
 * Gives scripts an assignment that copies one curve's function into another, and registers it on
 * top of the read-only curve type's own registration.
 */
#include "framework/scripting/CASCaptureCurveProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASCaptureCurveProxy;

CASCaptureCurveProxy::CASCaptureCurveProxy(CASProxyPool& pool, DataModel::ICaptureCurve* curve)
    : CASConstCaptureCurveProxy(pool, curve), m_curve(curve)
{
    // Set in the body, after the base constructor has run, so the writable kind is the one that
    // stays.
    m_kind = kCurveKind;
}

CASCaptureCurveProxy& CASCaptureCurveProxy::Assign(const CASConstCaptureCurveProxy& other)
{
    // The target is tested before the source is looked up, so a dead target ends the call without
    // touching the other curve.
    if (!CanReach(m_curve))
        return *this;
    if (const DataModel::IConstCaptureCurve* source = other.GetLiveCurve())
        m_curve->SetValue(source->GetValue());
    return *this;
}

bool CASCaptureCurveProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kCurveKind, &CASConstCaptureCurveProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::Assign>(type, "Vs::Curve &opAssign(const ConstCurve & )");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
