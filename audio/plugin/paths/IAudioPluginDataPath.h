#pragma once

namespace Vesk::Audio::Plugin {

// The files and folders of a plug-in: read-only resources in its data folder, user files in
// per-user folders. Every text is owned by the path object, computed once, never null (empty
// when unknown). Any thread.
class IAudioPluginDataPath {
public:
    virtual const char* GetModelFile() const = 0;
    virtual const char* GetSharedModelFile() const = 0;
    virtual const char* GetGlobalModelFile() const = 0;
    virtual const char* GetManualFile() const = 0;
    virtual const char* GetAboutFile() const = 0;
    virtual const char* GetDefaultSkinFile() const = 0;
    virtual const char* GetDataFolder() const = 0;
    virtual const char* GetPresetsFolder() const = 0;
    virtual const char* GetSkinsFolder() const = 0;
    virtual const char* GetLegalFolder() const = 0;
    // The global preferences file ("global.pref").
    virtual const char* GetGlobalSettingsFile() const = 0;
    virtual const char* GetPreferencesFolder() const = 0;
    virtual const char* GetUserFolder() const = 0;
    virtual const char* GetUserPresetsFolder() const = 0;
    virtual const char* GetUserSkinsFolder() const = 0;
    // Vendor, package and effect joined with "_".
    virtual const char* GetIdentifier() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

} // namespace Vesk::Audio::Plugin
