#include "audio/plugin/paths/DataFolders.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "audio/plugin/paths/CSharedExternalAudioPluginFilePaths.h"
#include "framework/core/system/Paths.h"
#include "tests/audio/plugin/UserFoldersFixture.h"

namespace Vesk::Audio::Plugin {
namespace {

TEST(DataFolders, TheDataFolderIsInTheBundleOrBesideTheModule)
{
    const struct {
        const char* executable;
        const char* dataFolder;
        const char* bundle;
    } cases[] = {
        {"/opt/X.vst3/Contents/x86_64-linux/X.so", "/opt/X.vst3/Contents/Resources/X data", "/opt/X.vst3"},
        {"/opt/lib/y.so", "/opt/lib/y data", "/opt/lib/y.so"},
        {"/opt/app/Lumbra", "/opt/app/Lumbra data", "/opt/app/Lumbra"},
        {"/opt/z/Other/x86_64-linux/z.so", "/opt/z/Other/x86_64-linux/z data", "/opt/z/Other/x86_64-linux/z.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_STREQ(c.dataFolder, GetDataFolderOf(c.executable).GetString());
        EXPECT_STREQ(c.bundle, GetBundlePathOf(c.executable).GetString());
    }
}

TEST(DataFolders, MakeFolderPathSkipsEmptyPartsAndCreatesOnRequest)
{
    PluginTest::CUserFoldersFixture folders;
    const std::string base = folders.temp.Sub("base");
    EXPECT_EQ(base + "/a/b", MakeFolderPath(base.c_str(), "a", "b", false).GetString());
    EXPECT_FALSE(System::PathExists(base.c_str()));
    EXPECT_EQ(base + "/b", MakeFolderPath(base.c_str(), "", "b", true).GetString());
    EXPECT_TRUE(System::IsDirectory((base + "/b").c_str()));
    EXPECT_STREQ("", MakeFolderPath("", "a", "b", true).GetString());
}

TEST(DataFolders, TheVendorPreferencesFolderEndsWithTheModuleAndIsMadeOnRequest)
{
    PluginTest::CUserFoldersFixture folders;
    const std::string module = GetModuleName().GetString();
    Core::CCharString path;
    ASSERT_TRUE(GetVendorPreferencesFolder("Acme", path, false));
    const std::string expected = folders.temp.Sub("config/Acme/" + module);
    EXPECT_EQ(expected, std::string(path.GetString()).substr(0, expected.size()));
    EXPECT_FALSE(System::IsDirectory(path.GetString()));
    ASSERT_TRUE(GetVendorPreferencesFolder("Acme", path, true));
    EXPECT_TRUE(System::IsDirectory(path.GetString()));
}

TEST(DataFolders, ThePlugInsOwnPaths)
{
    PluginTest::CUserFoldersFixture folders;
    const CPackageInfo info("", "Pkg", "");
    const CAudioPluginDllFilePaths paths(&info);
    const std::string module = GetModuleName().GetString();
    const std::string preferences = folders.temp.Sub("config/Tarnwick Audio/" + module + "/");
    EXPECT_EQ(preferences, paths.GetPreferencesFolder());
    EXPECT_EQ(preferences + "global.pref", paths.GetGlobalSettingsFile());
    EXPECT_EQ(folders.temp.Sub("docs/Tarnwick Audio/Pkg/"), paths.GetUserFolder());
    EXPECT_EQ(folders.temp.Sub("docs/Tarnwick Audio/Pkg/Presets/"), paths.GetUserPresetsFolder());
    EXPECT_TRUE(System::IsDirectory(paths.GetUserSkinsFolder()));
    EXPECT_STREQ("Tarnwick Audio_Pkg_", paths.GetIdentifier());
    const std::string data = GetModuleDataFolder().GetString();
    EXPECT_EQ(data, paths.GetDataFolder());
    EXPECT_EQ(data + "/Skins/default.xml", paths.GetDefaultSkinFile());
    EXPECT_EQ(data + "/Model/global.model", paths.GetGlobalModelFile());
    EXPECT_EQ(data + "/Presets/", paths.GetPresetsFolder());
}

TEST(DataFolders, BuiltInEffectsLiveInTheComponentsFolders)
{
    PluginTest::CUserFoldersFixture folders;
    const CPackageInfo info("Acme", "Pkg", "Chorus");
    const CSharedAudioPluginFilePathsNoCreate shared(&info);
    EXPECT_EQ(folders.temp.Sub("docs/Acme/Pkg/Components/Chorus/"), shared.GetUserFolder());
    EXPECT_FALSE(System::PathExists(folders.temp.Sub("docs").c_str())) << "no user folder created";
    EXPECT_EQ(std::string(GetModuleDataFolder().GetString()) + "/Resources/Components/Chorus", shared.GetDataFolder());
    EXPECT_EQ(folders.temp.Sub("config/Acme/" + std::string(GetModuleName().GetString()) + "/Components/Chorus/"),
              shared.GetPreferencesFolder());
    EXPECT_STREQ("Acme_BuiltInComponents_Chorus", shared.GetIdentifier());

    const CSharedExternalAudioPluginFilePaths external(&info, true);
    EXPECT_EQ(folders.temp.Sub("docs/Acme/Chorus/"), external.GetUserFolder());
    EXPECT_TRUE(System::IsDirectory(external.GetUserPresetsFolder()));
    EXPECT_STREQ("Acme_Chorus_", external.GetIdentifier());
}

} // namespace
} // namespace Vesk::Audio::Plugin
