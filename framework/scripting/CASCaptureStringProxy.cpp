/*
 * Lets scripts replace or extend a skin string, either from plain text or from another skin
 * string, through four operator overloads.
 */
#include "framework/scripting/CASCaptureStringProxy.h"

#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

using Self = CASCaptureStringProxy;

CASCaptureStringProxy::CASCaptureStringProxy(CASProxyPool& pool, DataModel::ICaptureString* string)
    : CASConstCaptureStringProxy(pool, string), m_string(string)
{
    m_kind = kStringKind;
}

CASCaptureStringProxy& CASCaptureStringProxy::AppendText(const std::string& text)
{
    // Testing the target here ends the call before its text is read or joined. A live string
    // holding "ab" that is given "cd" gets one write of "abcd".
    return CanReach(m_string) ? Write(GetText() + text) : *this;
}

bool CASCaptureStringProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kStringKind, &CASConstCaptureStringProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      // Plain script text and string objects have separate
                                      // overloads because an object's text must first be fetched
                                      // with GetText.
                                      registrar.Method<&Self::AssignText>(type, "String &opAssign(const string&)");
                                      registrar.Method<&Self::AssignObject>(type, "String &opAssign(const ConstString&)");
                                      registrar.Method<&Self::AppendObject>(type, "String &opAddAssign(const ConstString&)");
                                      registrar.Method<&Self::AppendText>(type, "String &opAddAssign(const string&)");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
