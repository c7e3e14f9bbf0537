#include "audio/pluginhost/vst2/VSTModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <atomic>
#include <string>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"

namespace Vesk::Audio::VSTHost {

namespace {

std::mutex& EntryLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<int32_t>& ShellIDToLoad()
{
    static std::atomic<int32_t> id{0};
    return id;
}

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return path != nullptr && realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

// The named function when the module itself defines it: a symbol found in one of the module's
// libraries instead (the host's own "main" among them) is not the module's entry.
void* OwnFunction(System::BundleRef bundle, const char* name)
{
    void* function = System::GetBundleFunction(bundle, name);
    if (function == nullptr)
        return nullptr;
    Dl_info info{};
    if (dladdr(function, &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    const std::string module = RealPath(Platform::CF::BundleGetExecutablePath(bundle));
    return !module.empty() && RealPath(info.dli_fname) == module ? function : nullptr;
}

} // namespace

bool LoadVSTModule(const char* path, SVSTModule& module, bool* loaded)
{
    module = {};
    System::BundleRef bundle = System::LoadBundle(path, nullptr);
    if (loaded != nullptr)
        *loaded = bundle != nullptr;
    if (bundle == nullptr)
        return false;
    // LoadBundle hands out two references; one is the bundle's own and keeps the code loaded.
    System::ReleaseBundle(bundle);
    void* entry = OwnFunction(bundle, "VSTPluginMain");
    if (entry == nullptr)
        entry = OwnFunction(bundle, "main");
    if (entry == nullptr) {
        System::ReleaseBundle(bundle);
        return false;
    }
    module.bundle = bundle;
    module.entry = reinterpret_cast<Platform::Vst2::EntryProc>(entry);
    return true;
}

void ReleaseVSTModule(SVSTModule& module)
{
    System::ReleaseBundle(module.bundle);
    module = {};
}

Platform::Vst2::AEffect* RunVSTEntry(const SVSTModule& module, int32_t shellID)
{
    if (module.entry == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(EntryLock());
    ShellIDToLoad().store(shellID);
    Platform::Vst2::AEffect* effect = nullptr;
    try {
        effect = module.entry(&CVSTPluginAdapter::HostCallback);
    } catch (...) {
        effect = nullptr;
    }
    ShellIDToLoad().store(0);
    // An effect with another magic is not a VST 2 plug-in: it is left alone (never opened,
    // never closed), as nothing about it can be trusted.
    return effect != nullptr && effect->magic == Platform::Vst2::kEffectMagic ? effect : nullptr;
}

int32_t GetShellIDToLoad()
{
    return ShellIDToLoad().load();
}

} // namespace Vesk::Audio::VSTHost
