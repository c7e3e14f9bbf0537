#pragma once

#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::Plugin {

// The sixteen paths of IAudioPluginDataPath, all empty until a concrete class's constructor
// fills them; they never change afterwards.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath {
public:
    ~CAudioPluginFilePathsBase() override = default;

    const char* GetModelFile() const override { return m_modelFile.GetString(); }
    const char* GetSharedModelFile() const override { return m_sharedModelFile.GetString(); }
    const char* GetGlobalModelFile() const override { return m_globalModelFile.GetString(); }
    const char* GetManualFile() const override { return m_manualFile.GetString(); }
    const char* GetAboutFile() const override { return m_aboutFile.GetString(); }
    const char* GetDefaultSkinFile() const override { return m_defaultSkinFile.GetString(); }
    const char* GetDataFolder() const override { return m_dataFolder.GetString(); }
    const char* GetPresetsFolder() const override { return m_presetsFolder.GetString(); }
    const char* GetSkinsFolder() const override { return m_skinsFolder.GetString(); }
    const char* GetLegalFolder() const override { return m_legalFolder.GetString(); }
    const char* GetGlobalSettingsFile() const override { return m_globalSettingsFile.GetString(); }
    const char* GetPreferencesFolder() const override { return m_preferencesFolder.GetString(); }
    const char* GetUserFolder() const override { return m_userFolder.GetString(); }
    const char* GetUserPresetsFolder() const override { return m_userPresetsFolder.GetString(); }
    const char* GetUserSkinsFolder() const override { return m_userSkinsFolder.GetString(); }
    const char* GetIdentifier() const override { return m_identifier.GetString(); }

protected:
    CAudioPluginFilePathsBase() = default;

    // The vendor of the package information, or the default vendor.
    static Core::CCharString VendorOf(const IPackageInfo* info);
    static const char* PackageOf(const IPackageInfo* info);
    static const char* EffectOf(const IPackageInfo* info);
    // A folder path normalised and ended with exactly one '/'.
    static Core::CCharString AsFolder(const Core::CCharString& path);
    // The resource paths (model files, manual, about, legal, skins, presets) under a data folder.
    void SetResourcePaths(const Core::CCharString& dataFolder);
    // The user folder (effect appended, ending with '/') and its "Skins" and "Presets" folders
    // below a base; nothing when the base is empty.
    void SetUserFolders(const Core::CCharString& base, const char* effect, bool create);
    // The preferences folder (ending with '/') and its "global.pref".
    void SetPreferences(const Core::CCharString& folder);
    void SetIdentifier(const char* vendor, const char* package, const char* effect);

    Core::CCharString m_modelFile;
    Core::CCharString m_sharedModelFile;
    Core::CCharString m_globalModelFile;
    Core::CCharString m_manualFile;
    Core::CCharString m_aboutFile;
    Core::CCharString m_defaultSkinFile;
    Core::CCharString m_skinsFolder;
    Core::CCharString m_presetsFolder;
    Core::CCharString m_dataFolder;
    Core::CCharString m_legalFolder;
    Core::CCharString m_globalSettingsFile;
    Core::CCharString m_preferencesFolder;
    Core::CCharString m_userFolder;
    Core::CCharString m_userPresetsFolder;
    Core::CCharString m_userSkinsFolder;
    Core::CCharString m_identifier;
};

} // namespace Vesk::Audio::Plugin
