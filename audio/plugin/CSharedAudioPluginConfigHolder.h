#pragma once

#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/IStaticSettings.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::Plugin {

// A share of the process-wide configuration of one built-in effect (key "<package>/<effect>"):
// the first holder of a key creates the configuration (paths and global settings), later holders
// use the same one, and the last holder to go destroys it. Any thread (the registry has its own
// lock).
class CSharedAudioPluginConfigHolder {
public:
    // Flags: external component paths, folders created.
    static constexpr int kExternalComponent = 2;
    // Flags: built-in component paths without folder creation.
    static constexpr int kNoFolderCreation = 4;

    // info may be null (empty key).
    CSharedAudioPluginConfigHolder(const IPackageInfo* info, int flags);
    virtual ~CSharedAudioPluginConfigHolder();
    CSharedAudioPluginConfigHolder(const CSharedAudioPluginConfigHolder&) = delete;
    CSharedAudioPluginConfigHolder& operator=(const CSharedAudioPluginConfigHolder&) = delete;

    [[nodiscard]] IStaticSettings& GetConfig() const { return *m_config; }
    [[nodiscard]] const char* GetKey() const { return m_key.GetString(); }
    // The number of holders of a key; 0 when it has no configuration.
    [[nodiscard]] static int CountHolders(const char* key);

private:
    Core::CCharString m_key;
    IStaticSettings* m_config = nullptr;
};

} // namespace Vesk::Audio::Plugin
