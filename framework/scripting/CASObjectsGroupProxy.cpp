#include "framework/scripting/CASObjectsGroupProxy.h"

#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"
#include "framework/scripting/CASAppScriptEngine.h"
#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ProxyValueStreams.h"

#include <memory>
#include <unordered_set>

namespace Vesk::AppEngineAngelScript {

using Self = CASObjectsGroupProxy;

namespace {

// Groups nested deeper than this are taken as holding the group (the walk stays bounded).
constexpr int kMaxGroupNesting = 64;

using GroupSet = std::unordered_set<const DataModel::IConstObjectsGroup*>;

// Whether object is group or holds it among its members, at any depth. Each group is walked
// once, however many paths lead to it.
bool HoldsGroup(const Runtime::IDynamicObject& object, const DataModel::IConstObjectsGroup& group, int depth, GroupSet& walked)
{
    const auto* members = object.GetMemberAs<DataModel::IConstObjectsGroup>();
    if (!members || !walked.insert(members).second)
        return false;
    if (members == &group || depth >= kMaxGroupNesting)
        return true;
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> it(members->GetObjects().NewConstIterator());
    if (!it)
        return false;
    for (it->First(); !it->IsEnd(); it->Next())
        if (HoldsGroup(it->GetValue(), group, depth + 1, walked))
            return true;
    return false;
}

// Writes the source's state into a memory store and reads it back into the target. The store is
// marked incremental, so that the target reads what was written and keeps what was not.
void CopyState(const Serialization::IValueSerialize& source, Serialization::IValueDeSerialize& target)
{
    Serialization::CMemDataObject store;
    store.m_incremental = true;
    Serialization::CWriteDataStreamAttribute writer(store, "");
    if (!source.Serialize(writer))
        return;
    Serialization::CReadDataStreamAttribute reader(store, "");
    static_cast<void>(target.DeSerialize(reader));
}

} // namespace

CASObjectsGroupProxy::CASObjectsGroupProxy(CASProxyPool& pool, Runtime::IDynamicObject* object, CASAppScriptEngine* appEngine,
                                           asIScriptEngine* scriptEngine)
    : CASConstObjectsGroupProxy(pool, object, appEngine, scriptEngine), m_object(object)
{
    m_kind = kGroupKind;
}

CASProxyBase* CASObjectsGroupProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    return new (memory)
        CASObjectsGroupProxy(construction.pool, &construction.object, construction.appEngine, construction.scriptEngine);
}

DataModel::IObjectsGroup* CASObjectsGroupProxy::GetWritableGroup() const
{
    return CanReach(m_object) ? m_object->GetMemberAs<DataModel::IObjectsGroup>() : nullptr;
}

bool CASObjectsGroupProxy::LoadFrom(const AngelScript::CScriptDictionary& dictionary)
{
    return CanReach(m_object) && LoadValueFromDictionary(*m_object, dictionary);
}

CASObjectsGroupProxy& CASObjectsGroupProxy::Assign(const CASConstObjectsGroupProxy& other)
{
    const Runtime::IDynamicObject* source = CanReach(m_object) ? other.GetLiveObject() : nullptr;
    if (!source)
        return *this;
    const auto* serializer =
        static_cast<const Serialization::IValueSerialize*>(source->GetMember(DataModel::Objects::kValueSerializeId));
    auto* deserializer =
        static_cast<Serialization::IValueDeSerialize*>(m_object->GetMember(DataModel::Objects::kValueDeSerializeId));
    if (CanReach(serializer) && CanReach(deserializer))
        CopyState(*serializer, *deserializer);
    return *this;
}

bool CASObjectsGroupProxy::Add(const std::string& id, const std::string& alias)
{
    DataModel::IObjectsGroup* group = GetWritableGroup();
    if (!group || id.empty() || !m_appEngine)
        return false;
    const Runtime::IConstDynamicObjectsDictionary* objects = m_appEngine->GetObjectsDictionary();
    Runtime::IDynamicObject* object = objects ? objects->Find(id.c_str()) : nullptr;
    GroupSet walked;
    if (!object || HoldsGroup(*object, *group, 0, walked))
        return false;
    // A taken name keeps its first member.
    static_cast<void>(group->AddObject(alias.empty() ? id.c_str() : alias.c_str(), object));
    return true;
}

void CASObjectsGroupProxy::Remove(const std::string& alias)
{
    DataModel::IObjectsGroup* group = GetWritableGroup();
    if (group && !alias.empty())
        group->RemoveObject(alias.c_str());
}

bool CASObjectsGroupProxy::Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace)
{
    return RegisterProxyInterface(engine, typeName, nameSpace, kGroupKind, &CASConstObjectsGroupProxy::Register,
                                  [](AngelScriptEngine::CScriptRegistrar& registrar, const char* type) {
                                      registrar.Method<&Self::LoadFrom>(type, "bool LoadFrom(const dictionary&)");
                                      registrar.Method<&Self::Assign>(type, "Vs::Group &opAssign(const ConstGroup & )");
                                      registrar.Method<&Self::Add>(type, "bool add(const string &in id,const string &in alias)");
                                      registrar.Method<&Self::Remove>(type, "void remove(const string &in alias)");
                                  });
}

} // namespace Vesk::AppEngineAngelScript
