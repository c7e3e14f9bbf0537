/*
 * Sets up the read-only curve proxy and registers Evaluate as its opCall, so that a script writes
 * curve(x).
 */
#include "framework/scripting/CASConstCaptureCurveProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureCurveProxy;

CASConstCaptureCurveProxy::CASConstCaptureCurveProxy(CASProxyPool& pool, const DataModel::IConstCaptureCurve* curve)
    : CASProxyBase(pool), m_constCurve(curve)
{
    // Assigned in the body because the member belongs to the base class; a derived proxy's
    // constructor runs later and can set its own kind.
    m_kind = kConstCurveKind;
}

bool CASConstCaptureCurveProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstCurveKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::Evaluate>(type, "double opCall(double)const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
