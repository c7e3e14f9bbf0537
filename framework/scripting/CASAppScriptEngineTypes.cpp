// Class registration of the application script engine: one script class per composite object
// shape, and the global types of the top-level names.
#include "framework/scripting/CASAppScriptEngine.h"

#include "framework/core/core/IMessageLog.h"
#include "framework/scripting/ProxyKinds.h"
#include "framework/scripting/ProxyRegistration.h"

namespace Vesk::AppEngineAngelScript {

bool CASAppScriptEngine::RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log)
{
    CScriptObjectTree tree;
    tree.InsertAll(objects, m_declaredClasses);
    m_objectCount = RegisterNode(tree.GetRoot(), log).count;
    return true;
}

CASAppScriptEngine::SNodeType CASAppScriptEngine::RegisterNode(SScriptNode& node, Core::IMessageLog* log)
{
    // The depth of the tree is bounded by the parts of an id (kMaxObjectIdParts).
    SNodeType result;
    std::vector<SMember> members;
    for (auto& [name, child] : node.members) {
        const SNodeType member = RegisterNode(*child, log);
        // A name scripts cannot spell (and the library would refuse) is left out.
        if (member.count == 0 || member.type.empty() || !IsScriptName(name))
            continue;
        members.push_back({member.type, name});
        result.count += member.count;
    }
    SNodeType element;
    if (!node.elements.empty())
        element = RegisterNode(*node.elements.begin()->second, log);
    const bool hasElement = !node.elements.empty() && !element.type.empty();

    if (node.root) {
        for (const SMember& member : members)
            m_globalTypes.emplace(member.name, member.type);
        return result;
    }
    const int32_t kind = GetBuiltProxyKind(GetProxyKind(node.object));
    const std::string kindName = GetProxyTypeName(kind);
    // A collection with no element yet still gets a class of its own (element-less), so that its
    // global exists: the set-up registers no Vs::Collection.
    if (members.empty() && !hasElement && kind != kCollectionKind)
        return {"Vs::" + kindName, 1};

    if (kind == kCollectionKind && hasElement && element.count > 0 && !node.typedPath.empty())
        m_collectionElementCounts[node.typedPath] = std::to_string(element.count);
    std::string shape = kindName + "{" + (hasElement ? element.type + "[];" : "");
    for (const SMember& member : members)
        shape += member.type + " " + member.name + ";";
    shape += "}";

    const std::string elementType = hasElement ? element.type : "";
    result.type = "Vs::" + ClassForShape(shape, kind, elementType, members);
    if (!node.declaredClass.empty())
        result.type = ApplyDeclaredClass(node, shape, result.type, kind, elementType, members, log);
    result.count += 1;
    return result;
}

std::string CASAppScriptEngine::ClassForShape(const std::string& shape, int32_t kind, const std::string& elementType,
                                              const std::vector<SMember>& members)
{
    const auto known = m_classByShape.find(shape);
    if (known != m_classByShape.end())
        return known->second;
    ++m_classCounter;
    std::string name = "_" + std::string(GetProxyTypeName(kind)) + "Class" + std::to_string(m_classCounter);
    m_classByShape.emplace(shape, name);
    RegisterClass(name, "Vs", kind, elementType, members);
    return name;
}

std::string CASAppScriptEngine::ApplyDeclaredClass(const SScriptNode& node, const std::string& shape,
                                                   const std::string& generatedType, int32_t kind, const std::string& elementType,
                                                   const std::vector<SMember>& members, Core::IMessageLog* log)
{
    const std::string& declared = node.declaredClass;
    const auto known = m_shapeByDeclaredClass.find(declared);
    if (known == m_shapeByDeclaredClass.end()) {
        if (!RegisterClass(declared, "", kind, elementType, members)) {
            if (log != nullptr)
                log->Log(1, (node.typedPath + ": cannot declare the class " + declared + ".").c_str(), 0);
            return generatedType;
        }
        m_shapeByDeclaredClass.emplace(declared, shape);
        return declared;
    }
    if (known->second == shape)
        return declared;
    if (log != nullptr) {
        const std::string warning = node.typedPath + " is incompatible with previous definition of " + declared + ":\n" + shape +
                                    "\nvs\n" + known->second;
        log->Log(1, warning.c_str(), 0);
    }
    return generatedType;
}

bool CASAppScriptEngine::RegisterClass(const std::string& name, const char* nameSpace, int32_t kind,
                                       const std::string& elementType, const std::vector<SMember>& members)
{
    asIScriptEngine* engine = m_engine.GetScriptEngine();
    const SProxyKindRow* row = FindProxyKindRow(kind);
    if (engine == nullptr || row == nullptr)
        return false;
    CDefaultNamespaceScope scope(*engine, nameSpace);
    // Class names may come from skins: never one that names a type already there (string, array,
    // a proxy type), whose layout the members would then be laid over.
    if (!IsScriptName(name) || engine->GetTypeInfoByName(name.c_str()) != nullptr)
        return false;
    row->registerType(engine, name.c_str(), elementType.c_str(), nameSpace);
    asITypeInfo* type = engine->GetTypeInfoByName(name.c_str());
    if (type == nullptr)
        return false;
    const int proxySize = static_cast<int>(GetProxySize(kind));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string declaration = members[i].type + "@ " + members[i].name;
        engine->RegisterObjectProperty(name.c_str(), declaration.c_str(), proxySize + static_cast<int>(i * sizeof(void*)));
    }
    MarkProxyType(type, kind);
    return true;
}

} // namespace Vesk::AppEngineAngelScript
