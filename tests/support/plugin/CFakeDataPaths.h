#pragma once
// Plug-in data paths whose model files, preferences, preset and skin folders, default skin, data
// folder with its manual, about file and legal folder, settings file and identifier a test
// chooses; the other paths are empty.

#include <string>

#include "audio/plugin/paths/IAudioPluginDataPath.h"

namespace Vesk::TestSupport {

class CFakeDataPaths : public Audio::Plugin::IAudioPluginDataPath {
public:
    const char* GetModelFile() const override { return model.c_str(); }
    const char* GetSharedModelFile() const override { return shared.c_str(); }
    const char* GetGlobalModelFile() const override { return global.c_str(); }
    const char* GetManualFile() const override { return manual.c_str(); }
    const char* GetAboutFile() const override { return about.c_str(); }
    const char* GetDefaultSkinFile() const override { return defaultSkin.c_str(); }
    const char* GetDataFolder() const override { return dataFolder.c_str(); }
    const char* GetPresetsFolder() const override { return presets.c_str(); }
    const char* GetSkinsFolder() const override { return skins.c_str(); }
    const char* GetLegalFolder() const override { return legal.c_str(); }
    const char* GetGlobalSettingsFile() const override { return settingsFile.c_str(); }
    const char* GetPreferencesFolder() const override { return preferences.c_str(); }
    const char* GetUserFolder() const override { return ""; }
    const char* GetUserPresetsFolder() const override { return userPresets.c_str(); }
    const char* GetUserSkinsFolder() const override { return userSkins.c_str(); }
    const char* GetIdentifier() const override { return identifier.c_str(); }

    std::string model;
    std::string shared;
    std::string global;
    std::string preferences;
    std::string presets;
    std::string userPresets;
    std::string defaultSkin;
    std::string skins;
    std::string userSkins;
    std::string identifier;
    std::string dataFolder;
    std::string manual;
    std::string about;
    std::string legal;
    std::string settingsFile;
};

} // namespace Vesk::TestSupport
