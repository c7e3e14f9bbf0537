// A preset that replaces a slot's built-in effect, loaded again and again while the internals'
// clean-up timer fires on the shared message loop: the old effect, destroyed as the load retires
// it, waits for that same loop to unload its models, so the loads must never destroy it while the
// clean-up that the loop runs waits for them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CSharedMessageLoopThread.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/system/ITimerProvider.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/RunWithWatchdog.h"
#include "tests/support/plugin/CInternalsHarness.h"

namespace {

using namespace Vesk;
using Audio::Plugin::CAudioPluginInternalsBase;

constexpr int kRaces = 200;

// The shared message loop's timers, each firing every millisecond whatever period it asks for.
class CEagerLoopTimers : public System::ITimerProvider {
public:
    void AddTimer(int, Core::ICommand* command) override { m_loop.Get().AddTimer(1, command); }
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override { m_loop.Get().RemoveTimer(command, deleteCommand); }

private:
    Audio::Plugin::CSharedMessageLoopThread m_loop;
};

// The product's mixer on the eager timers, its models on the shared loop as in a host.
struct CMixer {
    TestSupport::CTestPluginConfig config;
    CEagerLoopTimers timers;
    std::unique_ptr<CAudioPluginInternalsBase> internals;

    CMixer()
    {
        Audio::Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        internals = std::make_unique<CAudioPluginInternalsBase>(ProductEntry::MakePluginRecord(), config, "App", services);
    }
    ~CMixer() { internals->DisconnectAll(); }

    // Puts the built-in effect classId into the first slot and saves the mixer as a preset.
    bool SavePresetWithEffect(const char* classId, const std::string& path)
    {
        Audio::PluginHost::CBuiltInPluginPropertyValue effect;
        if (!effect.LoadPluginByID(classId))
            return false;
        internals->GetInputCustomProperties().GetFactory(0).SetValue(effect);
        return internals->SavePresetFile(path.c_str(), "Init");
    }
};

TEST(SlotEffectPresetRace, LoadsThatReplaceASlotsEffectWhileTheCleanupTimerFiresAllEnd)
{
    TestSupport::CTempFolder folder;
    TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    TestSupport::CScopedEnvironment configHome("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    const auto rows = Audio::Plugin::GetBuiltInEffectRows();
    ASSERT_GE(rows.size(), 2u);

    TestSupport::RunWithWatchdog("the preset loads racing the clean-up timer", [&] {
        CMixer mixer;
        const std::string presets[2] = {folder.Sub("first.preset"), folder.Sub("second.preset")};
        ASSERT_TRUE(mixer.SavePresetWithEffect(rows[0].classId, presets[0]));
        ASSERT_TRUE(mixer.SavePresetWithEffect(rows[1].classId, presets[1]));
        for (int i = 0; i < kRaces; ++i)
            ASSERT_TRUE(mixer.internals->LoadPresetFile(presets[i % 2].c_str(), "Init")) << "load " << i;
        auto* item = mixer.internals->GetInputCustomProperties().GetFactory(0).AcquireCurrentItem();
        const auto* slot = dynamic_cast<const Audio::PluginHost::CBuiltInPluginPropertyValue*>(&item->GetConst());
        EXPECT_TRUE(slot != nullptr && slot->GetPluginID() == rows[(kRaces - 1) % 2].classId);
        item->Release();
    });
}

} // namespace
