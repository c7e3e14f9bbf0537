/*
 * Gives scripts a read-only view of an objects group. The proxy keeps the group's dynamic object,
 * and its calls pass through GetLiveObject, which raises the script error for a gone group. SaveTo
 * serialises that object, whereas GetMember and GetKeys go on through GetLiveGroup to the typed
 * face. GetMember also needs the application script engine, and GetKeys the array type looked up
 * at construction.
 */
#include "framework/scripting/CASConstObjectsGroupProxy.h"

#include "framework/scripting/CASAppScriptEngine.h"
#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ProxyValueStreams.h"
#include "framework/scripting/ScriptMemory.h"

#include <angelscript/scriptarray.h>

#include <memory>

namespace Vesk::AppEngineAngelScript {

using Self = CASConstObjectsGroupProxy;

// The array type is looked up once, so array<string> must be registered before the proxy is built,
// or GetKeys returns null for the proxy's whole life. No reference is taken on the type here.
CASConstObjectsGroupProxy::CASConstObjectsGroupProxy(CASProxyPool& pool, Runtime::IDynamicObject* object,
                                                     CASAppScriptEngine* appEngine, asIScriptEngine* scriptEngine)
    : CASProxyBase(pool), m_constObject(object), m_appEngine(appEngine),
      m_arrayType(scriptEngine ? scriptEngine->GetTypeInfoByDecl("array<string>") : nullptr)
{
    m_kind = kConstGroupKind;
}

CASProxyBase* CASConstObjectsGroupProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    return new (memory)
        CASConstObjectsGroupProxy(construction.pool, &construction.object, construction.appEngine, construction.scriptEngine);
}

const DataModel::IConstObjectsGroup* CASConstObjectsGroupProxy::GetLiveGroup() const
{
    Runtime::IDynamicObject* object = GetLiveObject();
    // Unlike a gone group, an object that lacks the group face gives null without raising here.
    return object ? object->GetMemberAs<DataModel::IConstObjectsGroup>() : nullptr;
}

bool CASConstObjectsGroupProxy::SaveTo(AngelScript::CScriptDictionary& dictionary) const
{
    Runtime::IDynamicObject* object = GetLiveObject();
    return object && SaveValueToDictionary(*object, dictionary);
}

AngelScript::CScriptHandle CASConstObjectsGroupProxy::GetMember(const std::string& name) const
{
    const DataModel::IConstObjectsGroup* group = GetLiveGroup();
    if (!group || !m_appEngine)
        return {};
    // An empty name skips the lookup and goes on as a null member, just like a name that is not
    // found.
    Runtime::IDynamicObject* member = name.empty() ? nullptr : group->GetObjects().Find(name.c_str());
    return m_appEngine->FindObjectHandle(member);
}

AngelScript::CScriptArray* CASConstObjectsGroupProxy::GetKeys() const
{
    const DataModel::IConstObjectsGroup* group = GetLiveGroup();
    if (!group || !m_arrayType)
        return nullptr;
    // The iterator is owned here, so every return below frees it.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(group->GetObjects().NewNamesIterator());
    if (!names)
        return nullptr;
    asUINT count = 0;
    // The array is created at its final size, so a first pass counts the names and a second,
    // restarted by First(), fills them in. For the names "a" and "b", count is 2 and slots 0 and 1
    // are written.
    for (names->First(); !names->IsEnd(); names->Next())
        ++count;
    AngelScript::CScriptArray* keys = AngelScriptEngine::ScriptMemory::CreateArray(*m_arrayType, count);
    if (!keys)
        return nullptr;
    asUINT index = 0;
    // The index bound keeps writes inside the array even if the second pass were to yield more
    // names than the first.
    for (names->First(); !names->IsEnd() && index < count; names->Next(), ++index) {
        // At() returns an untyped element address; the cast relies on the script string type being
        // std::string. A null name becomes "", because assigning a null pointer to std::string is
        // undefined.
        const char* name = names->GetValue();
        *static_cast<std::string*>(keys->At(index)) = name ? name : "";
    }
    return keys;
}

bool CASConstObjectsGroupProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kConstGroupKind, &CASProxyBase::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::SaveTo>(type, "bool SaveTo(dictionary&)const");
                                      registrar.Method<&Self::GetMember>(type, "ref@ opIndex(const string &in)const");
                                      // The handle is returned without the auto-handle "+", so the
                                      // script takes over the one reference GetKeys created.
                                      registrar.Method<&Self::GetKeys>(type, "array<string> @getKeys() const");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
