// Collection elements of the application script engine: each element of a collection proxy gets
// its script objects in the element's own pool, built when the proxy is created and, for new
// elements, when the outermost collection update ends.
#include "framework/scripting/CASAppScriptEngine.h"

#include "framework/scripting/CASCollectionProxy.h"
#include "framework/scripting/CASProxyPool.h"

#include <algorithm>
#include <cstring>

namespace Vesk::AppEngineAngelScript {

namespace {

// The element indexes of a node, in key order; indexes that are not numbers or reach the cap are
// left out.
std::vector<std::pair<int, SScriptNode*>> GetElementIndexes(SScriptNode& node)
{
    std::vector<std::pair<int, SScriptNode*>> indexes;
    for (auto& [key, child] : node.elements) {
        const int index = ReadElementIndex(key);
        if (index >= 0 && index < kMaxCollectionElements)
            indexes.emplace_back(index, child.get());
    }
    return indexes;
}

// As many elements as the node has element children, and at least one more than its highest
// index.
int CountElements(const SScriptNode& node, const std::vector<std::pair<int, SScriptNode*>>& indexes)
{
    int count = static_cast<int>(std::min<std::size_t>(node.elements.size(), kMaxCollectionElements));
    for (const auto& [index, child] : indexes)
        count = std::max(count, index + 1);
    return count;
}

} // namespace

asITypeInfo* CASAppScriptEngine::GetElementType(const asITypeInfo* collectionType)
{
    if (collectionType == nullptr)
        return nullptr;
    for (asUINT i = 0; i < collectionType->GetMethodCount(); ++i) {
        const asIScriptFunction* method = collectionType->GetMethodByIndex(i);
        if (method != nullptr && std::strcmp(method->GetName(), "opIndex") == 0)
            return collectionType->GetEngine()->GetTypeInfoById(method->GetReturnTypeId());
    }
    return nullptr;
}

void* CASAppScriptEngine::GetElementObject(void* collectionBlock, const std::string& key)
{
    const auto& collection = *static_cast<const CASCollectionProxy*>(collectionBlock);
    const int index = ReadElementIndex(key);
    if (index < 0 || index >= collection.GetElementCount())
        return nullptr;
    const CASProxyPool& pool = collection.GetElementPool(index);
    return pool.IsReady() ? pool.GetRoot() : nullptr;
}

void CASAppScriptEngine::CreateElements(CASProxyBase& proxy, SScriptNode& node, asITypeInfo* type)
{
    RefreshElements(proxy, node, type);
}

void CASAppScriptEngine::RefreshElements(CASProxyBase& proxy, SScriptNode& node, asITypeInfo* type)
{
    auto& collection = static_cast<CASCollectionProxy&>(proxy);
    asITypeInfo* elementType = GetElementType(type);
    const std::vector<std::pair<int, SScriptNode*>> indexes = GetElementIndexes(node);
    const int kept = collection.GetElementCount();
    collection.SetElementCount(CountElements(node, indexes));
    for (const auto& [index, child] : indexes) {
        CASProxyPool& element = collection.GetElementPool(index);
        if (index < kept && element.IsReady()) {
            if (elementType != nullptr)
                RefreshObject(*child, element.GetRoot(), elementType);
            continue;
        }
        if (element.IsReady())
            continue; // another key of the same index ("[02]" beside "[2]") was built first
        // An element whose objects cannot be built stays uninitialised for scripts.
        if (void* root = elementType ? CreateObject(*child, elementType, element) : nullptr) {
            element.SetRoot(root);
            element.SetReady();
        }
    }
}

} // namespace Vesk::AppEngineAngelScript
