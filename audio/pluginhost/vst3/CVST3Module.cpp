#include "audio/pluginhost/vst3/CVST3Module.h"

#include <dlfcn.h>

#include <mutex>

namespace Vesk::Audio::VST3Host {

namespace {

// Serialises entry, exit and the hold count test of every module in the process.
std::mutex& ModulesLock()
{
    static std::mutex lock;
    return lock;
}

// Runs the exit function when this is the module's last hold, then gives the hold back. The
// caller holds ModulesLock.
void ReleaseHold(System::BundleRef bundle)
{
    if (System::GetBundleRetainCount(bundle) == 1) {
        auto exitFunc = reinterpret_cast<Steinberg::ModuleExitFunc>(System::GetBundleFunction(bundle, "ModuleExit"));
        if (exitFunc != nullptr) {
            try {
                exitFunc();
            } catch (...) {
                // A module that throws from its exit is unloaded all the same.
            }
        }
    }
    System::ReleaseBundle(bundle);
}

// Calls the entry function with the shared object's dlopen handle (taken again without loading,
// and given back at once: the bundle keeps the object loaded).
bool RunEntry(System::BundleRef bundle)
{
    auto entry = reinterpret_cast<Steinberg::ModuleEntryFunc>(System::GetBundleFunction(bundle, "ModuleEntry"));
    if (entry == nullptr)
        return true;
    void* handle = dlopen(Platform::CF::BundleGetExecutablePath(bundle), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    bool entered = false;
    try {
        entered = entry(handle);
    } catch (...) {
        entered = false;
    }
    if (handle != nullptr)
        dlclose(handle);
    return entered;
}

Steinberg::IPluginFactory* TakeFactory(System::BundleRef bundle)
{
    auto getFactory = reinterpret_cast<Steinberg::GetFactoryProc>(System::GetBundleFunction(bundle, "GetPluginFactory"));
    if (getFactory == nullptr)
        return nullptr;
    try {
        return getFactory();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

bool CVST3Module::Load(const char* path)
{
    LetGo();
    std::lock_guard<std::mutex> lock(ModulesLock());
    bool firstLoad = false;
    System::BundleRef bundle = System::LoadBundle(path, &firstLoad);
    if (bundle == nullptr)
        return false;
    // LoadBundle hands out two references; a user keeps exactly one, so that a count of 1 means
    // "last user".
    System::ReleaseBundle(bundle);
    if (firstLoad && !RunEntry(bundle)) {
        System::ReleaseBundle(bundle);
        return false;
    }
    Steinberg::IPluginFactory* factory = TakeFactory(bundle);
    if (factory == nullptr) {
        ReleaseHold(bundle);
        return false;
    }
    m_bundle = bundle;
    m_factory = factory;
    return true;
}

void CVST3Module::LetGo()
{
    if (m_factory != nullptr) {
        m_factory->release();
        m_factory = nullptr;
    }
    if (m_bundle == nullptr)
        return;
    std::lock_guard<std::mutex> lock(ModulesLock());
    ReleaseHold(m_bundle);
    m_bundle = nullptr;
}

} // namespace Vesk::Audio::VST3Host
