#pragma once
// Vs::ConstCurve: a skin curve called by scripts like a function of one variable. The curve's
// current function is fetched at every call (nothing is cached), so a script sees a function the
// skin replaced at its next call. Script thread only (CASProxyBase).
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/math/IFunction.h"
#include "framework/scripting/CASProxyBase.h"

namespace Vesk::AppEngineAngelScript {

class CASConstCaptureCurveProxy : public CASProxyBase {
public:
    CASConstCaptureCurveProxy(CASProxyPool& pool, const DataModel::IConstCaptureCurve* curve);

    void Invalidate() override { m_constCurve = nullptr; }

    // The current function at x; 0 (after raising "Dead object access") when the curve has gone.
    double Evaluate(double x) const { return CanReach(m_constCurve) ? m_constCurve->GetValue().Evaluate(x) : 0.0; }
    // The curve, or null after raising "Dead object access".
    const DataModel::IConstCaptureCurve* GetLiveCurve() const { return CanReach(m_constCurve) ? m_constCurve : nullptr; }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

protected:
    const DataModel::IConstCaptureCurve* m_constCurve;
};

} // namespace Vesk::AppEngineAngelScript
