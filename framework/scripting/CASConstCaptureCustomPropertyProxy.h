#pragma once
// Vs::ConstProperty: a custom property read by scripts. Its value is an object scripts cannot
// see; they copy it out into a dictionary (SaveTo). The proxy holds the property's dynamic-object
// face and asks it for the face it needs at every call. Script thread only (CASProxyBase).
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/scripting/CASProxyBase.h"

namespace AngelScript {
class CScriptDictionary;
}

namespace Vesk::AppEngineAngelScript {

struct SProxyConstruction;

class CASConstCaptureCustomPropertyProxy : public CASProxyBase {
public:
    CASConstCaptureCustomPropertyProxy(CASProxyPool& pool, Runtime::IDynamicObject* object);

    void Invalidate() override { m_constObject = nullptr; }

    // Writes the value into the dictionary under the empty key. False after raising "Dead object
    // access" when the property has gone; false without raising when it has no value serialiser
    // or no script runs.
    bool SaveTo(AngelScript::CScriptDictionary& dictionary) const;
    // The read-only property face; null after raising "Dead object access" when the property has
    // gone or does not offer it.
    const DataModel::IConstCaptureCustomProperty* GetLiveProperty() const;

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

protected:
    Runtime::IDynamicObject* m_constObject;
};

} // namespace Vesk::AppEngineAngelScript
