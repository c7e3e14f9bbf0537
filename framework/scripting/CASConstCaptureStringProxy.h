#pragma once
// Vs::ConstString: a skin string read by scripts, as a script string and in concatenations with
// strings and other string objects (the result is a new string; the model is untouched). A null
// text reads as "". The concatenations are right-hand operators, on the type (a string object on
// the left) and on the script string type (any string object before a string), so that the string
// object on the left always arrives as an argument (see ProxyRegistration.h). Script thread
// only (CASProxyBase).
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/scripting/CASProxyBase.h"

#include <string>

namespace Vesk::AppEngineAngelScript {

class CASConstCaptureStringProxy : public CASProxyBase {
public:
    CASConstCaptureStringProxy(CASProxyPool& pool, const DataModel::IConstCaptureString* string);

    void Invalidate() override { m_constString = nullptr; }

    // The current text; "" (after raising "Dead object access") when the string has gone.
    std::string GetText() const;
    // left + this.
    std::string AddToObject(const CASConstCaptureStringProxy& left) const { return left.GetText() + GetText(); }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

protected:
    const DataModel::IConstCaptureString* m_constString;
};

} // namespace Vesk::AppEngineAngelScript
