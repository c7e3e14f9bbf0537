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
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstParamKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::GetValue>(type, "double opImplConv() const");
                                      registrar.Method<&Self::Add>(type, "double opAdd(double) const");
                                      registrar.Method<&Self::Subtract>(type, "double opSub(double) const");
                                      registrar.Method<&Self::Multiply>(type, "double opMul(double) const");
                                      registrar.Method<&Self::Divide>(type, "double opDiv(double) const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
