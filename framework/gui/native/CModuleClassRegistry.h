#pragma once
// The classes this module built at run time. A module is the loaded image (the executable or a
// shared object) that holds this code: each image that links the toolkit has its own registry and
// its own name suffix, so two of them loaded into one process never share a class, and each
// disposes of its classes when it is unloaded. Any thread: every operation takes the lock.
#include "platform/objcruntime/ObjCRuntime.h"
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vesk::GUI::Native {

using RuntimeClass = Platform::ObjC::Class;

class CModuleClassRegistry {
public:
    // This module's registry, created on first use and destroyed when the module unloads.
    static CModuleClassRegistry& Get();

    CModuleClassRegistry();
    // Disposes of the module's classes, the last registered first.
    ~CModuleClassRegistry();
    CModuleClassRegistry(const CModuleClassRegistry&) = delete;
    CModuleClassRegistry& operator=(const CModuleClassRegistry&) = delete;

    // "_" and the module's load address ("%p").
    [[nodiscard]] const char* GetSuffix() const { return m_suffix.c_str(); }
    // Registers the class with the runtime and records it; false for null or a name recorded
    // already (the first class keeps the name).
    bool Register(RuntimeClass cls);
    [[nodiscard]] RuntimeClass Find(const char* name);

private:
    std::mutex m_lock;
    std::string m_suffix;
    std::vector<RuntimeClass> m_classes;
    std::unordered_map<std::string, RuntimeClass> m_index;
};

} // namespace Vesk::GUI::Native
