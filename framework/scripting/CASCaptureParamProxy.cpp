/*
 * Maps the script operators of a writable parameter to the methods that compute the new value and
 * pass it to one shared write.
 */
#include "framework/scripting/CASCaptureParamProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASCaptureParamProxy;

CASCaptureParamProxy::CASCaptureParamProxy(CASProxyPool& pool, DataModel::ICaptureParam* param)
    : CASConstCaptureParamProxy(pool, param), m_param(param)
{
    // Replaces the kind left by the read-only base, whose constructor has already run.
    m_kind = kParamKind;
}

bool CASCaptureParamProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kParamKind, &CASConstCaptureParamProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::Assign>(type, "Vs::Param &opAssign(double)");
                                      // AngelScript does not convert bool to double implicitly, so
                                      // bool needs an overload of its own; true is written as 1.0
                                      // and false as 0.0.
                                      registrar.Method<&Self::AssignBool>(type, "Vs::Param &opAssign(bool)");
                                      registrar.Method<&Self::PostIncrement>(type, "Vs::Param &opPostInc()");
                                      registrar.Method<&Self::PostDecrement>(type, "Vs::Param &opPostDec()");
                                      // The compound forms return the proxy itself. For a
                                      // parameter at 4, multiplying by 2.5 reads 4, computes 10
                                      // and hands 10 to the setter, which may still clamp it.
                                      registrar.Method<&Self::AddAssign>(type, "Vs::Param &opAddAssign(double)");
                                      registrar.Method<&Self::SubtractAssign>(type, "Vs::Param &opSubAssign(double)");
                                      registrar.Method<&Self::MultiplyAssign>(type, "Vs::Param &opMulAssign(double)");
                                      registrar.Method<&Self::DivideAssign>(type, "Vs::Param &opDivAssign(double)");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
