/*
 * Gives scripts an assignment that copies one surface's function into another, and registers it on
 * top of the read-only surface type's own registration.
 */
#include "framework/scripting/CASCaptureSurfaceProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASCaptureSurfaceProxy;

CASCaptureSurfaceProxy::CASCaptureSurfaceProxy(CASProxyPool& pool, DataModel::ICaptureSurface* surface)
    : CASConstCaptureSurfaceProxy(pool, surface), m_surface(surface)
{
    // The base constructor has finished by now, so this value is the one that remains.
    m_kind = kSurfaceKind;
}

CASCaptureSurfaceProxy& CASCaptureSurfaceProxy::Assign(const CASConstCaptureSurfaceProxy& other)
{
    // A dead target returns here, before the source is looked up; a dead source then skips the
    // write below, leaving the target's function in place.
    if (!CanReach(m_surface))
        return *this;
    if (const DataModel::IConstCaptureSurface* source = other.GetLiveSurface())
        m_surface->SetValue(source->GetValue());
    return *this;
}

bool CASCaptureSurfaceProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kSurfaceKind, &CASConstCaptureSurfaceProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::Assign>(type, "Vs::Surface &opAssign(const ConstSurface & )");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
