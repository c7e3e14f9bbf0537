#pragma once

#include <shared_mutex>
#include <unordered_map>

#include "framework/core/coreutilities/CCharEquals.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/runtime/TInterfaceIdentifier.h"

namespace Vesk::Runtime {

// The process-wide class registry: maps "classId-interfaceId" to a factory it does not own.
// Static initialisers register most classes; plug-in factories register and unregister later
// while other threads (preset loading) look classes up, so the map is guarded by a
// reader-writer lock. Factories are called outside the lock, so a factory may itself create
// objects through the registry.
class CObjectsFactory : public IObjectFactory {
public:
    CObjectsFactory();
    ~CObjectsFactory() override;
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;

    void* Create(const char* classId, const char* interfaceId) override;

    // True when the key was new and the factory is now registered; false on a duplicate (the
    // first registration stays) or an empty key. The factory is never owned.
    bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);
    bool IsRegistered(const char* classId, const char* interfaceId) const;
    IObjectFactory* GetFactory(const char* classId, const char* interfaceId) const;
    // Removes the entry; the factory is neither deleted nor told.
    void Unregister(const char* classId, const char* interfaceId);

private:
    using Map = std::unordered_map<const char*, IObjectFactory*, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

    mutable std::shared_mutex m_lock;
    Map m_map; // keys are owned heap copies (array new)
};

// The registry singleton, created on first use (thread-safe) and destroyed at exit.
CObjectsFactory& GetObjectsFactory();

bool RegisterClass(const char* classId, const char* interfaceId, IObjectFactory* factory);
bool IsClassRegistered(const char* classId, const char* interfaceId);
// The new object as an untyped pointer to the interface (the caller casts and owns it), or null.
void* CreateObject(const char* classId, const char* interfaceId);
IObjectFactory* GetClassFactory(const char* classId, const char* interfaceId);
void UnregisterClass(const char* classId, const char* interfaceId);

// Typed form of CreateObject: a new object of the class seen through I, or null.
template <class I>
I* CreateObjectAs(const char* classId)
{
    return static_cast<I*>(CreateObject(classId, TInterfaceIdentifier<I>::Get()));
}

} // namespace Vesk::Runtime
