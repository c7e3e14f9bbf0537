/*
 * Shares one configuration among all holders in the process that have the same key. The first
 * holder of a key creates the entry, later ones raise its count, and the last to go destroys it.
 * The registry lock covers each of these steps, and a change in the count of an existing entry is
 * told through its events.
 */
#include "audio/plugin/CSharedAudioPluginConfigHolder.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "audio/plugin/paths/CSharedExternalAudioPluginFilePaths.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::Audio::Plugin {

namespace {

// config is declared after events, so it is destroyed while the events still exist.
struct CEntry {
    Core::CEventProvider events;
    std::unique_ptr<IStaticSettings> config;
    int count = 0;
};

// The process-wide registry of shared configurations.
struct CRegistry {
    System::CCriticalSection lock;
    std::unordered_map<std::string, std::unique_ptr<CEntry>> entries;
};

CRegistry& Registry()
{
    static CRegistry registry;
    return registry;
}

std::unique_ptr<IStaticSettings> MakeConfig(const IPackageInfo* info, int flags)
{
    // The external component flag wins when both flags are set.
    if ((flags & CSharedAudioPluginConfigHolder::kExternalComponent) != 0)
        return std::make_unique<TAudioPluginConfig<CSharedExternalAudioPluginFilePaths>>(info);
    if ((flags & CSharedAudioPluginConfigHolder::kNoFolderCreation) != 0)
        return std::make_unique<TAudioPluginConfig<CSharedAudioPluginFilePathsNoCreate>>(info);
    return std::make_unique<TAudioPluginConfig<CSharedAudioPluginFilePaths>>(info);
}

} // namespace

CSharedAudioPluginConfigHolder::CSharedAudioPluginConfigHolder(const IPackageInfo* info, int flags)
{
    if (info != nullptr) {
        // Package "A" with effect "B" gives the key "A/B"; without an info the key is left as it
        // was constructed.
        m_key.AssignText(info->GetPackageName());
        m_key.Append("/");
        m_key.Append(info->GetEffectName());
    }
    CRegistry& registry = Registry();
    const std::lock_guard<System::CCriticalSection> guard(registry.lock);
    // Looking up a new key inserts a null pointer, which marks the first holder below.
    std::unique_ptr<CEntry>& entry = registry.entries[m_key.GetString()];
    if (entry != nullptr) {
        // The existing configuration is shared as it is; this holder's flags have no effect on it.
        ++entry->count;
        entry->events.Notify();
    } else {
        entry = std::make_unique<CEntry>();
        entry->config = MakeConfig(info, flags);
        entry->count = 1;
    }
    m_config = entry->config.get();
}

CSharedAudioPluginConfigHolder::~CSharedAudioPluginConfigHolder()
{
    CRegistry& registry = Registry();
    const std::lock_guard<System::CCriticalSection> guard(registry.lock);
    m_config = nullptr;
    const auto found = registry.entries.find(m_key.GetString());
    if (found == registry.entries.end())
        return;
    // Declared after the guard, so it is destroyed before the lock is released, and no new holder
    // can create the same key in the meantime.
    std::unique_ptr<CEntry> last;
    if (found->second->count == 1) {
        last = std::move(found->second);
        registry.entries.erase(found);
        last->count = 0;
        last->events.Notify();
        return; // the configuration and the entry go with `last`
    }
    --found->second->count;
    found->second->events.Notify();
}

// A null key is looked up as an empty one; 0 means that nobody holds the key.
int CSharedAudioPluginConfigHolder::CountHolders(const char* key)
{
    CRegistry& registry = Registry();
    const std::lock_guard<System::CCriticalSection> guard(registry.lock);
    const auto found = registry.entries.find(key != nullptr ? key : "");
    return found != registry.entries.end() ? found->second->count : 0;
}

} // namespace Vesk::Audio::Plugin
