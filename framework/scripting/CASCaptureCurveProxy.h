#pragma once
// Vs::Curve: a skin curve that scripts copy another curve into. The assignment hands the other
// curve's current function to this curve's setter (the curve stores its own copy; the source keeps
// its function). Script thread only (CASProxyBase).
#include "framework/scripting/CASConstCaptureCurveProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASCaptureCurveProxy : public CASConstCaptureCurveProxy {
public:
    // The read-only pointer is the read-only face of the same curve.
    CASCaptureCurveProxy(CASProxyPool& pool, DataModel::ICaptureCurve* curve);

    void Invalidate() override
    {
        CASConstCaptureCurveProxy::Invalidate();
        m_curve = nullptr;
    }

    // Changes nothing (after raising "Dead object access") when either curve has gone.
    CASCaptureCurveProxy& Assign(const CASConstCaptureCurveProxy& other);

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

private:
    DataModel::ICaptureCurve* m_curve;
};

} // namespace Vesk::AppEngineAngelScript
