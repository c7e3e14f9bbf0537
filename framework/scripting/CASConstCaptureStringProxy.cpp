#include "framework/scripting/CASConstCaptureStringProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureStringProxy;

CASConstCaptureStringProxy::CASConstCaptureStringProxy(CASProxyPool& pool, const DataModel::IConstCaptureString* string)
    : CASProxyBase(pool), m_constString(string)
{
    m_kind = kConstStringKind;
}

std::string CASConstCaptureStringProxy::GetText() const
{
    if (!CanReach(m_constString))
        return {};
    const char* text = m_constString->GetValue();
    return text ? text : "";
}

bool CASConstCaptureStringProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstStringKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::GetText>(type, "string opImplConv() const");
                                      registrar.Method<&Self::AddObject>(type, "string opAdd(const ConstString &in) const");
                                      registrar.Method<&Self::AddText>(type, "string opAdd(const string &in) const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
