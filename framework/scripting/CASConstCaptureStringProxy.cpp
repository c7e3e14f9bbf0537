#include "framework/scripting/CASConstCaptureStringProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASConstCaptureStringProxy;

CASConstCaptureStringProxy::CASConstCaptureStringProxy(CASProxyPool& pool, const DataModel::IConstCaptureString* string)
    : CASProxyBase(pool), m_constString(string)
{
    m_kind = kConstStringKind;
}

namespace {

// left + text, registered on the script string type as its right-hand concatenation.
std::string AddToText(const std::string& text, const CASConstCaptureStringProxy& left)
{
    return left.GetText() + text;
}

} // namespace

std::string CASConstCaptureStringProxy::GetText() const
{
    if (!CanReach(m_constString))
        return {};
    const char* text = m_constString->GetValue();
    return text ? text : "";
}

bool CASConstCaptureStringProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    // Once, with the type itself: the types that take its interface convert to it implicitly. The
    // script string type lives in the global namespace, so the declaration names ours.
    const std::string textOperator = typeName ? std::string()
                                              : std::string("string opAdd_r(const ") + (nameSpace ? nameSpace : "") +
                                                    (nameSpace && *nameSpace ? "::" : "") + "ConstString &in) const";
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstStringKind, &CASProxyBase::Register,
                                  [&textOperator](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::GetText>(type, "string opImplConv() const");
                                      registrar.Method<&Self::AddToObject>(type, "string opAdd_r(const ConstString &in) const");
                                      if (!textOperator.empty())
                                          registrar.ObjectFunction<&AddToText>("string", textOperator.c_str());
                                  });
}

} // namespace Vesk::AppEngineAngelScript
