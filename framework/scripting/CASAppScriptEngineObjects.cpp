// Script objects of the application script engine: the proxies of a dictionary's objects, the
// globals of the top-level names, their refresh when collections change, and the look-up by id.
//
// Objects are laid out after their script types: a block holds the proxy and, at the offset of
// each property of the type, the handle of the member of that name, built only when the member's
// object fits the property's type (same kind, same layout). A dictionary that differs from the
// one the classes were registered from thus leaves handles null instead of letting scripts read
// one kind of proxy as another.
#include "framework/scripting/CASAppScriptEngine.h"

#include "framework/core/core/IMessageLog.h"
#include "framework/scripting/CASCollectionProxy.h"
#include "framework/scripting/CASProxyBase.h"
#include "framework/scripting/CASProxyPool.h"
#include "framework/scripting/ProxyKinds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Vesk::AppEngineAngelScript {

namespace {

// Stands for a node without an object (kind 0): it answers no interface.
class CNoObject : public Runtime::IDynamicObject {
public:
    void* GetMember(const char*) override { return nullptr; }
    const void* GetMember(const char*) const override { return nullptr; }
};

void StoreHandle(void* block, int offset, void* handle)
{
    std::memcpy(static_cast<char*>(block) + offset, &handle, sizeof(handle));
}

void* LoadHandle(const void* block, int offset)
{
    void* handle = nullptr;
    std::memcpy(&handle, static_cast<const char*>(block) + offset, sizeof(handle));
    return handle;
}

struct SProperty {
    const char* name = nullptr;
    asITypeInfo* type = nullptr;
    int offset = 0;
};

SProperty GetPropertyOf(asITypeInfo& type, asUINT index)
{
    SProperty property;
    int typeId = 0;
    type.GetProperty(index, &property.name, &typeId, nullptr, nullptr, &property.offset);
    property.type = type.GetEngine()->GetTypeInfoById(typeId);
    return property;
}

} // namespace

// A skin builds its model at the end of every MODEL element and again at the end of the SKIN, and
// each build asks for the script objects: the globals made by an earlier call stay (scripts
// compiled since point at them, and the library never lets a global go or take a name twice), are
// refreshed from the dictionary, and only the names that have no global yet get one.
bool CASAppScriptEngine::CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log)
{
    AttachDictionary(objects);
    CScriptObjectTree tree;
    tree.InsertAll(objects, m_declaredClasses);
    if (m_pool == nullptr) {
        m_pool = new CASProxyPool(static_cast<std::size_t>(m_objectCount > 0 ? m_objectCount : 0));
        m_pool->SetReady();
    }
    RefreshGlobals(tree.GetRoot());
    CreateGlobals(tree.GetRoot(), log);
    m_globalTypes.clear();
    return true;
}

void CASAppScriptEngine::CreateGlobals(SScriptNode& root, Core::IMessageLog* log)
{
    asIScriptEngine* engine = m_engine.GetScriptEngine();
    for (auto& [name, child] : root.members) {
        const auto global = m_globalTypes.find(name);
        if (global == m_globalTypes.end() || engine == nullptr || FindGlobal(name) != nullptr)
            continue;
        asITypeInfo* type = engine->GetTypeInfoByDecl(global->second.c_str());
        void* block = CreateObject(*child, type, *m_pool);
        const std::string declaration = global->second + " " + name;
        if (block == nullptr || engine->RegisterGlobalProperty(declaration.c_str(), block) < 0) {
            if (log != nullptr)
                log->Log(0, (declaration + ": cannot create script object;").c_str(), 0);
            continue;
        }
        m_globals.push_back({name, type, block});
    }
}

void CASAppScriptEngine::RefreshGlobals(SScriptNode& root)
{
    for (const SGlobal& global : m_globals) {
        const auto node = root.members.find(global.name);
        if (node != root.members.end())
            RefreshObject(*node->second, global.block, global.type);
    }
}

void* CASAppScriptEngine::CreateObject(SScriptNode& node, asITypeInfo* type, CASProxyPool& pool)
{
    const int32_t kind = GetBuiltProxyKind(GetProxyKind(node.object));
    const SProxyKindRow* row = FindProxyKindRow(kind);
    if (type == nullptr || row == nullptr || GetProxyTypeKind(type) != kind)
        return nullptr;
    const asUINT propertyCount = type->GetPropertyCount();
    const std::size_t size = row->size + propertyCount * sizeof(void*);
    char* block = pool.NewBlock(size);
    CNoObject none;
    SProxyConstruction construction{pool, node.object ? *node.object : none};
    construction.appEngine = this;
    construction.scriptEngine = m_engine.GetScriptEngine();
    const auto counts = m_collectionElementCounts.find(node.typedPath);
    construction.elementBlocks = counts == m_collectionElementCounts.end() ? 0 : std::atoi(counts->second.c_str());
    construction.beginUpdate = &m_beginUpdate;
    construction.endUpdate = &m_endUpdate;
    CASProxyBase* proxy = row->construct(block, construction);
    if (kind == kCollectionKind)
        CreateElements(*proxy, node, type);
    for (asUINT i = 0; i < propertyCount; ++i) {
        const SProperty property = GetPropertyOf(*type, i);
        const auto child = node.members.find(property.name ? property.name : "");
        if (child == node.members.end() || property.offset < static_cast<int>(row->size) ||
            static_cast<std::size_t>(property.offset) + sizeof(void*) > size)
            continue;
        StoreHandle(block, property.offset, CreateObject(*child->second, property.type, pool));
    }
    return block;
}

void CASAppScriptEngine::RefreshObject(SScriptNode& node, void* block, asITypeInfo* type)
{
    auto* proxy = static_cast<CASProxyBase*>(block);
    if (proxy->GetKind() == kCollectionKind)
        RefreshElements(*proxy, node, type);
    for (asUINT i = 0; i < type->GetPropertyCount(); ++i) {
        const SProperty property = GetPropertyOf(*type, i);
        const auto child = node.members.find(property.name ? property.name : "");
        void* handle = LoadHandle(block, property.offset);
        if (child != node.members.end() && handle != nullptr && property.type != nullptr)
            RefreshObject(*child->second, handle, property.type);
    }
}

void CASAppScriptEngine::EndUpdate()
{
    if (m_updateDepth > 0)
        --m_updateDepth;
    if (m_updateDepth > 0 || m_dictionary == nullptr || m_pool == nullptr)
        return;
    CScriptObjectTree tree;
    tree.InsertAll(*m_dictionary, m_declaredClasses);
    RefreshGlobals(tree.GetRoot());
}

void CASAppScriptEngine::AttachDictionary(const Runtime::IConstDynamicObjectsDictionary& objects)
{
    DetachDictionary();
    m_dictionary = &objects;
    objects.GetAddedEventProvider().AddListenerRef(m_addedListener);
    objects.GetRemovedEventProvider().AddListenerRef(m_removedListener);
}

void CASAppScriptEngine::DetachDictionary()
{
    if (m_dictionary == nullptr)
        return;
    m_dictionary->GetAddedEventProvider().RemoveListenerRef(m_addedListener);
    m_dictionary->GetRemovedEventProvider().RemoveListenerRef(m_removedListener);
    m_dictionary = nullptr;
}

const CASAppScriptEngine::SGlobal* CASAppScriptEngine::FindGlobal(const std::string& name) const
{
    for (const SGlobal& global : m_globals)
        if (global.name == name)
            return &global;
    return nullptr;
}

AngelScript::CScriptHandle CASAppScriptEngine::GetObjectById(const std::string& id) const
{
    std::vector<SObjectIdPart> parts;
    if (m_engine.GetModule() == nullptr || !SplitObjectId(id.c_str(), parts) || parts.front().IsIndex())
        return {};
    const SGlobal* global = FindGlobal(parts.front().key);
    if (global == nullptr)
        return {};
    void* object = global->block;
    asITypeInfo* type = global->type;
    for (std::size_t i = 1; i < parts.size() && object != nullptr && type != nullptr; ++i) {
        if (parts[i].IsIndex()) {
            // Element n of a collection, as scripts index it (without raising).
            const bool collection = GetProxyTypeKind(type) == kCollectionKind;
            object = collection ? GetElementObject(object, parts[i].key) : nullptr;
            type = collection ? GetElementType(type) : nullptr;
            continue;
        }
        asITypeInfo* next = nullptr;
        void* nextObject = nullptr;
        for (asUINT p = 0; p < type->GetPropertyCount(); ++p) {
            const SProperty property = GetPropertyOf(*type, p);
            if (property.name != nullptr && parts[i].key == property.name) {
                next = property.type;
                nextObject = LoadHandle(object, property.offset);
                break;
            }
        }
        object = nextObject;
        type = next;
    }
    if (object == nullptr || type == nullptr || (type->GetFlags() & asOBJ_REF) == 0)
        return {};
    return AngelScript::CScriptHandle(object, type);
}

AngelScript::CScriptHandle CASAppScriptEngine::FindObjectHandle(const Runtime::IDynamicObject* object) const
{
    if (m_dictionary == nullptr || object == nullptr)
        return {};
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_dictionary->NewNamesIterator());
    if (!names)
        return {};
    for (names->First(); !names->IsEnd(); names->Next())
        if (m_dictionary->Find(names->GetValue()) == object)
            return GetObjectById(names->GetValue());
    return {};
}

void CASAppScriptEngine::GetObjectByIdGeneric(asIScriptGeneric* call)
{
    auto* self = static_cast<CASAppScriptEngine*>(call->GetAuxiliary());
    if (!self->m_engine.IsOwnerThread()) {
        RaiseScriptException(kForeignThreadText);
        new (call->GetAddressOfReturnLocation()) AngelScript::CScriptHandle();
        return;
    }
    const auto* id = static_cast<const std::string*>(call->GetArgObject(0));
    new (call->GetAddressOfReturnLocation()) AngelScript::CScriptHandle(self->GetObjectById(id ? *id : std::string()));
}

} // namespace Vesk::AppEngineAngelScript
