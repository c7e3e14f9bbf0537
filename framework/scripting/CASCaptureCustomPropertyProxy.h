#pragma once
// Vs::Property: a custom property written by scripts: its value loaded from a dictionary, copied
// from another property, or set to a copy of a curve's function (a function-valued property
// value). The property stores its own copy of every value it is given. Script thread only
// (CASProxyBase).
#include "framework/scripting/CASConstCaptureCustomPropertyProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASConstCaptureCurveProxy;

class CASCaptureCustomPropertyProxy : public CASConstCaptureCustomPropertyProxy {
public:
    // The writable pointer is the same dynamic-object face again.
    CASCaptureCustomPropertyProxy(CASProxyPool& pool, Runtime::IDynamicObject* object);

    void Invalidate() override
    {
        CASConstCaptureCustomPropertyProxy::Invalidate();
        m_object = nullptr;
    }

    // Reads the value from the dictionary's entry with the empty key. False after raising "Dead
    // object access" when the property has gone; false without raising when it has no value
    // deserialiser or no script runs. A missing entry leaves the value to the property's reader.
    bool LoadFrom(const AngelScript::CScriptDictionary& dictionary);
    // Both change nothing (after raising "Dead object access") when either object has gone or
    // lacks the property face the copy needs.
    CASCaptureCustomPropertyProxy& AssignProperty(const CASConstCaptureCustomPropertyProxy& other);
    CASCaptureCustomPropertyProxy& AssignCurve(const CASConstCaptureCurveProxy& curve);

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

private:
    // The writable property face; null after raising when gone or not offered.
    DataModel::ICaptureCustomProperty* GetWritableProperty() const;

    Runtime::IDynamicObject* m_object;
};

} // namespace Vesk::AppEngineAngelScript
