#include "audio/plugin/CSharedAudioPluginConfigHolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "audio/plugin/state/ApplicativeContexts.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/system/Paths.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/TRecordVector.h"

namespace Vesk::Audio::Plugin {
namespace {

using CParamInfos = TestSupport::TRecordVector<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

TEST(CSharedAudioPluginConfigHolder, InstancesShareOneConfigurationFreedWithTheLast)
{
    PluginTest::CUserFoldersFixture folders;
    const CPackageInfo chorus("Acme", "Pkg", "Chorus");
    auto first = std::make_unique<CSharedAudioPluginConfigHolder>(&chorus, CSharedAudioPluginConfigHolder::kNoFolderCreation);
    auto second = std::make_unique<CSharedAudioPluginConfigHolder>(&chorus, 0);
    const CPackageInfo delay("Acme", "Pkg", "Delay");
    const CSharedAudioPluginConfigHolder other(&delay, CSharedAudioPluginConfigHolder::kNoFolderCreation);
    EXPECT_EQ(&first->GetConfig(), &second->GetConfig());
    EXPECT_NE(&first->GetConfig(), &other.GetConfig());
    EXPECT_STREQ("Pkg/Chorus", first->GetKey());
    EXPECT_EQ(2, CSharedAudioPluginConfigHolder::CountHolders("Pkg/Chorus"));
    EXPECT_FALSE(System::PathExists(folders.temp.Sub("docs").c_str())) << "flag 4 creates no user folder";

    first.reset();
    EXPECT_EQ(1, CSharedAudioPluginConfigHolder::CountHolders("Pkg/Chorus"));
    EXPECT_STREQ("Acme_BuiltInComponents_Chorus", second->GetConfig().GetPaths().GetIdentifier());
    second.reset();
    EXPECT_EQ(0, CSharedAudioPluginConfigHolder::CountHolders("Pkg/Chorus"));
    EXPECT_EQ(1, CSharedAudioPluginConfigHolder::CountHolders("Pkg/Delay"));
}

TEST(TAudioPluginConfig, LoadsTheGlobalSettingsOnce)
{
    PluginTest::CUserFoldersFixture folders;
    const CPackageInfo info("Acme", "Pkg", "");
    TAudioPluginConfig<CAudioPluginDllFilePaths> config(&info);
    const char* file = config.GetPaths().GetGlobalSettingsFile();
    std::ofstream(file) << "<GlobalSettings version=\"4\" outputRefreshRate=\"30\"/>";
    CParamInfos inputs(2);
    CParamInfos outputs(0);
    config.Init(inputs, outputs);
    EXPECT_EQ(30.0, config.GetDefaultSettings().GetOutputRefreshRate());
    std::ofstream(file) << "<GlobalSettings version=\"4\" outputRefreshRate=\"40\"/>";
    config.Init(inputs, outputs);
    EXPECT_EQ(30.0, config.GetDefaultSettings().GetOutputRefreshRate());
}

TEST(ApplicativeContexts, TellInitPresetAndUndo)
{
    Containers::CNamedAttributes preset;
    preset.SetValue("ApplicativeContext", "Preset");
    Containers::CNamedAttributes undo;
    undo.SetValue("ApplicativeContext", "Undo");
    const Containers::CNamedAttributes none;
    EXPECT_TRUE(IsPresetContext(&preset));
    EXPECT_FALSE(IsPresetContext(&none));
    EXPECT_FALSE(IsPresetContext(nullptr));
    EXPECT_TRUE(IsUndoContext(&undo));
    EXPECT_FALSE(IsInitContext(&undo));
    EXPECT_TRUE(HaveSameContext(&none, nullptr));
    EXPECT_FALSE(HaveSameContext(&preset, &undo));
    EXPECT_TRUE(HaveSameContext(&preset, &preset));
}

} // namespace
} // namespace Vesk::Audio::Plugin
