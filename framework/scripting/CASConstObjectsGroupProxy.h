#pragma once
// Vs::ConstGroup: an objects group read by scripts: members looked up by name (as the script
// objects the skin publishes for them), the list of member names in the group's order, and the
// group's state saved into a dictionary. The proxy holds the group's dynamic-object face and asks
// it for the face it needs at every call. Script thread only (CASProxyBase).
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/scripting/CASProxyBase.h"

#include <angelscript/scripthandle.h>

#include <string>

namespace AngelScript {
class CScriptArray;
class CScriptDictionary;
} // namespace AngelScript

namespace Vesk::AppEngineAngelScript {

struct SProxyConstruction;

class CASConstObjectsGroupProxy : public CASProxyBase {
public:
    // appEngine: the application script engine that publishes the skin's objects (not owned);
    // scriptEngine: where the type array<string> is looked up (either may be null).
    CASConstObjectsGroupProxy(CASProxyPool& pool, Runtime::IDynamicObject* object, CASAppScriptEngine* appEngine,
                              asIScriptEngine* scriptEngine);

    void Invalidate() override { m_constObject = nullptr; }

    // Writes the group's state into the dictionary under the empty key. False after raising "Dead
    // object access" when the group has gone; false without raising when it has no value
    // serialiser or no script runs.
    bool SaveTo(AngelScript::CScriptDictionary& dictionary) const;
    // The script object the skin publishes for the member of that name; null for an empty name, a
    // name that is no member, a member the skin does not publish, or a gone group (raising).
    AngelScript::CScriptHandle GetMember(const std::string& name) const;
    // A new array (the caller's one reference) of the member names in the group's own order; null
    // when the group has gone (raising), is no group, or the array type is missing.
    AngelScript::CScriptArray* GetKeys() const;
    // The group's dynamic-object face; null after raising "Dead object access" when it has gone.
    Runtime::IDynamicObject* GetLiveObject() const { return CanReach(m_constObject) ? m_constObject : nullptr; }

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

protected:
    // The read-only group face; null when gone (raising) or not offered.
    const DataModel::IConstObjectsGroup* GetLiveGroup() const;

    Runtime::IDynamicObject* m_constObject;
    CASAppScriptEngine* m_appEngine;
    asITypeInfo* m_arrayType;
};

} // namespace Vesk::AppEngineAngelScript
