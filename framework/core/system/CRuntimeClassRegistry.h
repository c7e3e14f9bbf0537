#pragma once
// The classes that the program creates at run time in the class runtime, so
// that they can be found by name and disposed of in order at exit. One
// process-wide registry, created on first use; every operation takes its lock.
#include <unordered_map>
#include <vector>

#include "framework/core/coreutilities/CCharEquals.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/core/system/CCriticalSection.h"
#include "platform/objcruntime/ObjCRuntime.h"

namespace Vesk::System {

using RuntimeClass = Platform::ObjC::Class;

class CRuntimeClassRegistry {
public:
    // Any thread.
    CRuntimeClassRegistry();
    // From the last registered class to the first: disposes of each (and of the
    // "NSKVONotifying_" subclass that key-value observing made of an "_NS" class).
    // Main thread.
    ~CRuntimeClassRegistry();
    CRuntimeClassRegistry(const CRuntimeClassRegistry&) = delete;
    CRuntimeClassRegistry& operator=(const CRuntimeClassRegistry&) = delete;

    // False for null. A class whose name is new is registered with the runtime
    // and recorded; a name recorded already keeps its first class.
    // Any thread.
    bool Register(RuntimeClass cls);
    // Null when no class of that name is recorded.
    // Any thread.
    RuntimeClass Find(const char* name);

private:
    CCriticalSection m_lock;
    // Insertion-ordered: names (owned copies) in registration order, and an index by name.
    std::vector<std::pair<char*, RuntimeClass>> m_classes;
    std::unordered_map<const char*, size_t, CoreUtilities::CCharHash, CoreUtilities::CCharEquals> m_index;
};

// Any thread.
CRuntimeClassRegistry& GetRuntimeClassRegistry();
// Any thread.
bool RegisterRuntimeClass(RuntimeClass cls);
// Any thread.
RuntimeClass FindRuntimeClass(const char* name);
// The runtime's class of that name, else the recorded one; null for null.
// Any thread.
RuntimeClass GetClassByName(const char* name);

} // namespace Vesk::System
