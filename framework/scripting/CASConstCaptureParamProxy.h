#pragma once
// Vs::ConstParam: a parameter read by scripts. Its value is the parameter's own (unit and range
// of the parameter, not normalised); it converts implicitly to double and takes part in the four
// arithmetic operators (checked entries, see ProxyRegistration.h). Script thread only
// (CASProxyBase).
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/scripting/CASProxyBase.h"

namespace Vesk::AppEngineAngelScript {

class CASConstCaptureParamProxy : public CASProxyBase {
public:
    CASConstCaptureParamProxy(CASProxyPool& pool, const DataModel::IConstCaptureParam* param);

    void Invalidate() override { m_constParam = nullptr; }

    // The value; 0 (after raising "Dead object access") when the parameter has gone.
    double GetValue() const { return CanReach(m_constParam) ? m_constParam->GetValue() : 0.0; }
    double Add(double x) const { return GetValue() + x; }
    double Subtract(double x) const { return GetValue() - x; }
    double Multiply(double x) const { return GetValue() * x; }
    double Divide(double x) const { return GetValue() / x; }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

protected:
    const DataModel::IConstCaptureParam* m_constParam;
};

} // namespace Vesk::AppEngineAngelScript
