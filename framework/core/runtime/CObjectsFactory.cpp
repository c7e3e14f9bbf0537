/*
 * Keeps one table from joined identifier pairs to factories, and offers it both as a class and as
 * free functions that forward to a single shared instance. Each operation builds its key text
 * before it takes the lock, so the lock covers only the work on the map. The map compares keys by
 * their text but stores bare pointers, so the code here allocates and frees that text by hand.
 */
#include "framework/core/runtime/CObjectsFactory.h"

#include <mutex>

#include "framework/core/core/CCharString.h"

namespace Vesk::Runtime {

namespace {

// The registry key: class identifier, "-", interface identifier (null halves count as empty).
Core::CCharString BuildKey(const char* classId, const char* interfaceId)
{
    Core::CCharString key;
    key.SetString(classId);
    key.Append("-");
    key.Append(interfaceId);
    return key;
}

} // namespace

CObjectsFactory::CObjectsFactory()
{
    m_map.max_load_factor(1.0f);
}

CObjectsFactory::~CObjectsFactory()
{
    // Only the key texts are freed, since the factories belong to whoever registered them.
    for (auto& entry : m_map)
        delete[] entry.first;
}

void* CObjectsFactory::Create(const char* classId, const char* interfaceId)
{
    IObjectFactory* factory = GetFactory(classId, interfaceId);
    // The caller's identifiers are passed on, not the key.
    return factory != nullptr ? factory->Create(classId, interfaceId) : nullptr;
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    Core::CCharString key = BuildKey(classId, interfaceId);
    if (key.IsEmpty())
        return false;
    // One exclusive lock covers both the search and the insertion, so two threads registering the
    // same pair cannot both find it absent.
    std::unique_lock lock(m_lock);
    if (m_map.find(key.GetString()) != m_map.end())
        return false;
    // The map takes over the key's buffer here, and Unregister or the destructor later frees it
    // with delete[].
    char* ownedKey = key.Detach();
    m_map.emplace(ownedKey, factory);
    return true;
}

bool CObjectsFactory::IsRegistered(const char* classId, const char* interfaceId) const
{
    Core::CCharString key = BuildKey(classId, interfaceId);
    std::shared_lock lock(m_lock);
    return m_map.find(key.GetString()) != m_map.end();
}

IObjectFactory* CObjectsFactory::GetFactory(const char* classId, const char* interfaceId) const
{
    Core::CCharString key = BuildKey(classId, interfaceId);
    std::shared_lock lock(m_lock);
    auto found = m_map.find(key.GetString());
    return found != m_map.end() ? found->second : nullptr;
}

void CObjectsFactory::Unregister(const char* classId, const char* interfaceId)
{
    Core::CCharString key = BuildKey(classId, interfaceId);
    std::unique_lock lock(m_lock);
    auto found = m_map.find(key.GetString());
    if (found == m_map.end())
        return;
    // The text must outlive the erase, which may still hash or compare the key, so the pointer is
    // saved and freed last.
    const char* ownedKey = found->first;
    m_map.erase(found);
    delete[] ownedKey;
}

CObjectsFactory& GetObjectsFactory()
{
    static CObjectsFactory registry;
    return registry;
}

bool RegisterClass(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    return GetObjectsFactory().Register(classId, interfaceId, factory);
}

bool IsClassRegistered(const char* classId, const char* interfaceId)
{
    return GetObjectsFactory().IsRegistered(classId, interfaceId);
}

void* CreateObject(const char* classId, const char* interfaceId)
{
    return GetObjectsFactory().Create(classId, interfaceId);
}

IObjectFactory* GetClassFactory(const char* classId, const char* interfaceId)
{
    return GetObjectsFactory().GetFactory(classId, interfaceId);
}

void UnregisterClass(const char* classId, const char* interfaceId)
{
    GetObjectsFactory().Unregister(classId, interfaceId);
}

} // namespace Vesk::Runtime
