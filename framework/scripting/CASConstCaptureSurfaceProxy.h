#pragma once
// Vs::ConstSurface: a skin surface called by scripts like a function of two variables
// (x first). The surface's
// current function is fetched at every call (nothing is cached), so a script sees a function the
// skin replaced at its next call. Script thread only (CASProxyBase).
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/scripting/CASProxyBase.h"

namespace Vesk::AppEngineAngelScript {

class CASConstCaptureSurfaceProxy : public CASProxyBase {
public:
    CASConstCaptureSurfaceProxy(CASProxyPool& pool, const DataModel::IConstCaptureSurface* surface);

    void Invalidate() override { m_constSurface = nullptr; }

    // The current function at (x, y); 0 (after raising "Dead object access") when the surface has gone.
    double Evaluate(double x, double y) const
    {
        return CanReach(m_constSurface) ? m_constSurface->GetValue().Evaluate(x, y) : 0.0;
    }
    // The surface, or null after raising "Dead object access".
    const DataModel::IConstCaptureSurface* GetLiveSurface() const { return CanReach(m_constSurface) ? m_constSurface : nullptr; }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

protected:
    const DataModel::IConstCaptureSurface* m_constSurface;
};

} // namespace Vesk::AppEngineAngelScript
