#pragma once
// Vs::Surface: a skin surface that scripts copy another surface into. The assignment hands the other
// surface's current function to this surface's setter (the surface stores its own copy; the source keeps
// its function). Script thread only (CASProxyBase).
#include "framework/scripting/CASConstCaptureSurfaceProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASCaptureSurfaceProxy : public CASConstCaptureSurfaceProxy {
public:
    // The read-only pointer is the read-only face of the same surface.
    CASCaptureSurfaceProxy(CASProxyPool& pool, DataModel::ICaptureSurface* surface);

    void Invalidate() override
    {
        CASConstCaptureSurfaceProxy::Invalidate();
        m_surface = nullptr;
    }

    // Changes nothing (after raising "Dead object access") when either surface has gone.
    CASCaptureSurfaceProxy& Assign(const CASConstCaptureSurfaceProxy& other);

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

private:
    DataModel::ICaptureSurface* m_surface;
};

} // namespace Vesk::AppEngineAngelScript
