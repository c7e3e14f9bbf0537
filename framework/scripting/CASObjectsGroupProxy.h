#pragma once
// Vs::Group: an objects group changed by scripts: its state loaded from a dictionary or copied
// from another group, skin objects added by identifier under an alias, members removed. A group
// never comes to contain itself, directly or through other groups: saving or copying such a group
// would never end. Script thread only (CASProxyBase).
#include "framework/scripting/CASConstObjectsGroupProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASObjectsGroupProxy : public CASConstObjectsGroupProxy {
public:
    // The writable pointer is the same dynamic-object face again.
    CASObjectsGroupProxy(CASProxyPool& pool, Runtime::IDynamicObject* object, CASAppScriptEngine* appEngine,
                         asIScriptEngine* scriptEngine);

    void Invalidate() override
    {
        CASConstObjectsGroupProxy::Invalidate();
        m_object = nullptr;
    }

    // Reads the group's state from the dictionary's entry with the empty key. False after raising
    // "Dead object access" when the group has gone; false without raising when it has no value
    // deserialiser or no script runs.
    bool LoadFrom(const AngelScript::CScriptDictionary& dictionary);
    // Copies the other group's state into this one through a memory store; changes nothing (after
    // raising "Dead object access") when either group has gone or cannot be written or read.
    CASObjectsGroupProxy& Assign(const CASConstObjectsGroupProxy& other);
    // Adds the skin object registered under id as the member alias (id when alias is empty), not
    // owned. True when the object was found, also when the name was taken (the first member
    // stays); false for an empty id, an unknown id, a disconnected engine, a gone group (raising),
    // and an object that is this group or holds it.
    bool Add(const std::string& id, const std::string& alias);
    // Removes the member of that name; nothing for an empty or absent name.
    void Remove(const std::string& alias);

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

private:
    // The writable group face; null when gone (raising) or not offered.
    DataModel::IObjectsGroup* GetWritableGroup() const;

    Runtime::IDynamicObject* m_object;
};

} // namespace Vesk::AppEngineAngelScript
