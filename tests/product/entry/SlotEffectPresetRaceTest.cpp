// A preset that replaces a slot's built-in effect, loaded again and again while the internals'
// timers fire on the shared message loop, which is also the models' thread: the old effect,
// destroyed as the load retires it, waits for that same loop to unload its models, and the new
// one waits for it to load theirs, so nothing the loop runs may wait for the load (the clean-up's
// lock, the effects' idle steps on their state locks).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/IFilter.h"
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
    // Prepared without blocks: the effects' idle timers take over their processing at once.
    void Prepare()
    {
        Audio::DSP::CProcessSetup setup;
        setup.maxBlockSize = 256;
        internals->PrepareDSP(setup, 48000.0);
    }
};

// Every core but one kept busy while it lives.
class CMachineLoad {
public:
    CMachineLoad()
    {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < cores; ++i)
            m_threads.emplace_back([this] {
                while (m_running.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CMachineLoad()
    {
        m_running = false;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_running{true};
    std::vector<std::thread> m_threads;
};

// Two presets that put two different built-in effects into the mixer's first slot, in a folder
// of their own (with the documents and the configuration of the test).
struct SlotEffectPresetRace : ::testing::Test {
    TestSupport::CTempFolder folder;
    TestSupport::CScopedEnvironment documents{"XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str()};
    TestSupport::CScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.Sub("config").c_str()};
    std::string presets[2] = {folder.Sub("first.preset"), folder.Sub("second.preset")};
    const char* classIds[2] = {nullptr, nullptr};

    void SetUp() override
    {
        ASSERT_TRUE(ProductEntry::RegisterProductFactory());
        const auto rows = Audio::Plugin::GetBuiltInEffectRows();
        ASSERT_GE(rows.size(), 2u);
        classIds[0] = rows[0].classId;
        classIds[1] = rows[1].classId;
    }
    [[nodiscard]] bool SavePresets(CMixer& mixer) const
    {
        return mixer.SavePresetWithEffect(classIds[0], presets[0]) && mixer.SavePresetWithEffect(classIds[1], presets[1]);
    }
    // Loads the two presets in turn, each time replacing the slot's effect; true when every load
    // succeeded and the last one left the effect of the preset it read.
    [[nodiscard]] bool LoadInTurn(CMixer& mixer, int loads) const
    {
        for (int i = 0; i < loads; ++i) {
            if (!mixer.internals->LoadPresetFile(presets[i % 2].c_str(), "Init"))
                return false;
        }
        auto* item = mixer.internals->GetInputCustomProperties().GetFactory(0).AcquireCurrentItem();
        const auto* slot = dynamic_cast<const Audio::PluginHost::CBuiltInPluginPropertyValue*>(&item->GetConst());
        const bool right = slot != nullptr && slot->GetPluginID() == classIds[(loads - 1) % 2];
        item->Release();
        return right;
    }
};

TEST_F(SlotEffectPresetRace, LoadsThatReplaceASlotsEffectWhileTheCleanupTimerFiresAllEnd)
{
    TestSupport::RunWithWatchdog("the preset loads racing the clean-up timer", [&] {
        CMixer mixer;
        ASSERT_TRUE(SavePresets(mixer));
        EXPECT_TRUE(LoadInTurn(mixer, kRaces));
    });
}

// The same loads into a prepared mixer on a loaded machine: the effect being replaced takes its
// state lock for the read while its idle timer, on the models' thread, applies its inputs under that
// lock, and the effect that replaces it loads its models on that thread.
TEST_F(SlotEffectPresetRace, LoadsIntoAPreparedMixerOnALoadedMachineAllEnd)
{
    TestSupport::RunWithWatchdog(
        "the preset loads into a prepared mixer",
        [&] {
            CMixer mixer;
            ASSERT_TRUE(SavePresets(mixer));
            mixer.Prepare();
            CMachineLoad load;
            EXPECT_TRUE(LoadInTurn(mixer, 100));
        },
        std::chrono::seconds(40));
}

} // namespace
