#pragma once
// Vs::Param: a parameter written by scripts. Every assignment form sets the value once through the
// parameter's plain setter (which clamps to the range unless clamping is off and notifies when the
// value changed); compound forms read, compute in double and write once. Script thread only.
#include "framework/scripting/CASConstCaptureParamProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASCaptureParamProxy : public CASConstCaptureParamProxy {
public:
    // The read-only pointer is the read-only face of the same parameter.
    CASCaptureParamProxy(CASProxyPool& pool, DataModel::ICaptureParam* param);

    void Invalidate() override
    {
        CASConstCaptureParamProxy::Invalidate();
        m_param = nullptr;
    }

    CASCaptureParamProxy& Assign(double x) { return Write(x); }
    CASCaptureParamProxy& AssignBool(bool x) { return Write(x ? 1.0 : 0.0); }
    CASCaptureParamProxy& PostIncrement() { return Write(GetValue() + 1.0); }
    CASCaptureParamProxy& PostDecrement() { return Write(GetValue() - 1.0); }
    CASCaptureParamProxy& AddAssign(double x) { return Write(GetValue() + x); }
    CASCaptureParamProxy& SubtractAssign(double x) { return Write(GetValue() - x); }
    CASCaptureParamProxy& MultiplyAssign(double x) { return Write(GetValue() * x); }
    CASCaptureParamProxy& DivideAssign(double x) { return Write(GetValue() / x); }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

private:
    CASCaptureParamProxy& Write(double value)
    {
        if (CanReach(m_param))
            m_param->SetValue(value);
        return *this;
    }

    DataModel::ICaptureParam* m_param;
};

} // namespace Vesk::AppEngineAngelScript
