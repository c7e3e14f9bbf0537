#include <gtest/gtest.h>

#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/CSharedAudioPluginInternals.h"
#include "framework/core/system/Paths.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/plugin/CFakeDSPCore.h"

namespace Vesk::Audio::Plugin {
namespace {

struct CConcreteInternalsTest : ::testing::Test {
    PluginTest::CUserFoldersFixture folders;
    CPackageInfo package{"Tarnwick Audio", "Tests", "Concrete"};
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CQueueInvoker modelThread;

    CAudioPluginCreationRecord Record()
    {
        CAudioPluginCreationRecord record;
        record.dspCore = new TestSupport::CFakeDSPCore();
        record.packageInfo = &package;
        return record;
    }
    CAudioPluginInternalsServices Services()
    {
        CAudioPluginInternalsServices services;
        services.timers = &timers;
        services.modelThread = &modelThread;
        return services;
    }
};

TEST_F(CConcreteInternalsTest, InstancesOfTheProcessShareOneConfiguration)
{
    CAudioPluginInternals first(Record(), "App", Services());
    CAudioPluginInternals second(Record(), "SelfBuiltin", Services());
    EXPECT_EQ(&CAudioPluginInternals::GetSharedConfig(nullptr), &CAudioPluginInternals::GetSharedConfig(&package));
    EXPECT_EQ(second.GetInputParamsInfo().GetCount(), 3);
    EXPECT_EQ(second.GetInstanceName(), "SelfBuiltin");
}

TEST_F(CConcreteInternalsTest, BuiltInEffectInstancesShareTheirConfigurationUntilTheLastGoes)
{
    auto first = std::make_unique<CSharedAudioPluginInternals>(Record(), "Builtin", 4, Services());
    auto second = std::make_unique<CSharedAudioPluginInternals>(Record(), "Builtin", 4, Services());
    EXPECT_EQ(&first->GetConfig(), &second->GetConfig());
    // Each instance: one timer (idle take-over, preset requests, clean-up).
    EXPECT_EQ(timers.GetTimerCount(), 2);
    first.reset();
    EXPECT_EQ(timers.GetTimerCount(), 1);
    second.reset();
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_FALSE(System::PathExists(folders.temp.Sub("docs").c_str())) << "flag 4 creates no user folder";
}

} // namespace
} // namespace Vesk::Audio::Plugin
