/*
 * Sets up the read-only surface proxy and registers Evaluate as its two-argument opCall, so that a
 * script writes surface(x, y).
 */
#include "framework/scripting/CASConstCaptureSurfaceProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureSurfaceProxy;

CASConstCaptureSurfaceProxy::CASConstCaptureSurfaceProxy(CASProxyPool& pool, const DataModel::IConstCaptureSurface* surface)
    : CASProxyBase(pool), m_constSurface(surface)
{
    m_kind = kConstSurfaceKind;
}

bool CASConstCaptureSurfaceProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstSurfaceKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      // The declaration is plain text, so keep it in step with
                                      // Evaluate by hand. Both arguments are doubles, so swapping
                                      // x and y would go unnoticed by the compiler and the script
                                      // engine alike.
                                      registrar.Method<&Self::Evaluate>(type, "double opCall(double,double)const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
