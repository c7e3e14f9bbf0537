/*
 * Registers the parameter proxy's script operators over the arithmetic in the header, which reads
 * the live value through GetValue each time.
 */
#include "framework/scripting/CASConstCaptureParamProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureParamProxy;

CASConstCaptureParamProxy::CASConstCaptureParamProxy(CASProxyPool& pool, const DataModel::IConstCaptureParam* param)
    : CASProxyBase(pool), m_constParam(param)
{
    m_kind = kConstParamKind;
}

bool CASConstCaptureParamProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(
        engine, typeName, nameSpace, kConstParamKind, &CASProxyBase::Register,
        [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
            // Only left-hand operators follow, so a number on the left relies on this conversion.
            // With a parameter at 3, "p - 1" calls Subtract and gives 2, while "10 - p" converts p
            // to 3.0 and gives 7.
            registrar.Method<&Self::GetValue>(type, "double opImplConv() const");
            registrar.ObjectFunction<&TCheckedOperator<Self, &Self::Add>::Call>(type, "double opAdd(double) const");
            registrar.ObjectFunction<&TCheckedOperator<Self, &Self::Subtract>::Call>(type, "double opSub(double) const");
            registrar.ObjectFunction<&TCheckedOperator<Self, &Self::Multiply>::Call>(type, "double opMul(double) const");
            registrar.ObjectFunction<&TCheckedOperator<Self, &Self::Divide>::Call>(type, "double opDiv(double) const");
        });
}

} // namespace Vesk::AppEngineAngelScript
