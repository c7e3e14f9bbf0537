#include "audio/plugin/CAudioPluginInternalsBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/IAudioInit.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/RunWithWatchdog.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/datamodel/CFakeClock.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/plugin/CFakeDSPCore.h"

namespace Vesk::Audio::Plugin {
namespace {

using TestSupport::CFakeDSPCore;
constexpr double kRate = 48000.0;

// Internals around a fake DSP core with fake timers, model thread and clock, and the face's
// parameters bound to them.
struct CAudioPluginInternalsTest : ::testing::Test {
    PluginTest::CUserFoldersFixture folders;
    CPackageInfo package{"Tarnwick Audio", "Tests", "Internals"};
    TAudioPluginConfig<CSharedAudioPluginFilePathsNoCreate> config{&package};
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CQueueInvoker modelThread;
    TestSupport::CFakeClock clock;
    // What the next BuildAround gives the internals: the fakes above unless a test says otherwise.
    System::ITimerProvider* timerProvider = &timers;
    System::IThreadInvoker* modelInvoker = &modelThread;
    const DataModel::IHostClock* hostClock = &clock;
    std::atomic<int> destroyed{0};
    std::unique_ptr<CAudioPluginInternalsBase> internals;
    std::unique_ptr<CMTCaptureParams> params;

    void Build(int paramCount = 2, bool withString = false, const char* name = "App",
               const DataModel::Objects::IDynamicPropertyValue* customDefault = nullptr, bool selfPlugin = false,
               System::IThreadInvoker* mainThread = nullptr)
    {
        auto* core = new CFakeDSPCore(paramCount, withString, &destroyed);
        if (customDefault != nullptr)
            core->AddCustomProperty(*customDefault, selfPlugin);
        BuildAround(core, name, mainThread);
    }
    // The internals around the given core (theirs from now on), with the face's parameters bound.
    void BuildAround(CFakeDSPCore* core, const char* name = "App", System::IThreadInvoker* mainThread = nullptr)
    {
        CAudioPluginCreationRecord record;
        record.features.presetRequestsOnMainThread = mainThread != nullptr;
        record.dspCore = core;
        CAudioPluginInternalsServices services;
        services.timers = timerProvider;
        services.modelThread = modelInvoker;
        services.clock = hostClock;
        services.mainThread = mainThread;
        internals = std::make_unique<CAudioPluginInternalsBase>(record, config, name, services);
        const auto& infos = internals->GetInputParamsInfo();
        params = std::make_unique<CMTCaptureParams>(infos.GetCount());
        for (int i = 0; i < infos.GetCount(); ++i) {
            params->GetVector()[i].GetInfoRecord().CopyFrom(infos.GetAt(i));
            params->GetVector()[i].SetValue(infos.GetAt(i).GetDefault());
        }
        internals->BindDSPObjects(*params, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (internals)
            internals->DisconnectAll();
        internals.reset();
    }
    CFakeDSPCore& Core() { return dynamic_cast<CFakeDSPCore&>(*internals->GetDSPCore()); }
    void Prepare(int maxBlock)
    {
        DSP::CProcessSetup setup;
        setup.maxBlockSize = maxBlock;
        internals->PrepareDSP(setup, kRate);
    }
    // One block as the processor frames it, taking `busyMs` of the injected clock.
    const DSP::IConstFilterPropertiesVariations* Block(int samples, double busyMs = 0.0)
    {
        internals->BeginProcessingBlock();
        internals->AdvanceTimers(samples);
        const auto* properties = internals->TryGetBlockInputProperties(samples);
        clock.AdvanceMilliseconds(busyMs);
        internals->AdvanceOutputSyncAndTimers(samples);
        internals->CommitBlockInputProperties();
        internals->EndProcessingBlock(samples);
        return properties;
    }
};

TEST_F(CAudioPluginInternalsTest, BypassIsInputZeroAndTheDSPParametersFollow)
{
    Build(3);
    const auto& infos = internals->GetInputParamsInfo();
    ASSERT_EQ(infos.GetCount(), 4);
    const auto& bypass = infos.GetAt(0);
    EXPECT_STREQ(bypass.GetName(), "Bypass");
    EXPECT_EQ(bypass.GetValueType(), static_cast<uint32_t>(DataModel::Objects::kParamBoolean));
    EXPECT_EQ(bypass.GetDefault(), 0.0);
    EXPECT_EQ(bypass.GetMax(), 1.0);
    std::unique_ptr<DataModel::ICaptureParam> locked(DataModel::Objects::FindLockedItem(bypass.GetFactory()));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetValue(), 1.0);
    EXPECT_STREQ(infos.GetAt(1).GetName(), "Gain");
    EXPECT_EQ(internals->GetGestureTimers().GetCount(), 4);
}

TEST_F(CAudioPluginInternalsTest, LongNamesAreCutTo255Characters)
{
    const std::string name(300, 'n');
    Build(2, false, name.c_str());
    EXPECT_EQ(internals->GetInstanceName(), std::string(255, 'n'));
}

TEST_F(CAudioPluginInternalsTest, CleanupTimerOnlyWithInputObjectsAndTeardownIsRepeatable)
{
    Build(2, false);
    // One timer for the idle take-over, the preset requests and the clean-up.
    EXPECT_EQ(timers.GetTimerCount(), 1);
    internals->DisconnectAll();
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_EQ(destroyed, 1);
    internals->DisconnectAll();
    internals.reset();
    EXPECT_EQ(destroyed, 1);

    Build(2, true);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    internals->GetInputStrings().GetFactory(0).SetValue("changed");
    timers.Tick();
    internals.reset();
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_EQ(destroyed, 2);
}

// With preset requests on the main thread (the program's way), the preset timer posts only a
// waiting program change: at rest the main thread is not woken at every tick.
TEST_F(CAudioPluginInternalsTest, ThePresetTimerPostsToTheMainThreadOnlyAWaitingRequest)
{
    TestSupport::CQueueInvoker mainThread;
    Build(2, false, "App", nullptr, false, &mainThread);
    for (int i = 0; i < 5; ++i)
        timers.Tick();
    EXPECT_EQ(mainThread.GetPostCount(), 0);
    CMIDIControl& control = *internals->GetMIDIControl();
    control.SetProgramChangeChannel(0);
    MIDI::CMIDIEvent scratch;
    (void)control.HandleMIDIInputEvent(PluginTest::MakeEvent(0xC0, 3, 0), scratch);
    timers.Tick();
    EXPECT_GE(mainThread.GetPostCount(), 1);
    EXPECT_GE(mainThread.RunPending(), 1);
    EXPECT_FALSE(control.HasPresetWork()) << "the posted command took the request";
    const int posts = mainThread.GetPostCount();
    timers.Tick();
    EXPECT_EQ(mainThread.GetPostCount(), posts);
}

TEST_F(CAudioPluginInternalsTest, InstancesStartFromTheGlobalMIDISettingsExceptTheSelfBuiltInChannel)
{
    config.GetDefaultSettings().SetProgramChangeChannel(5);
    Build(2, false, "App");
    EXPECT_EQ(internals->GetProgramChangeChannel(), 5);
    EXPECT_EQ(internals->GetMIDIControl()->GetProgramChangeChannel(), 5);
    // A change of the global input CC settings reaches the instance while it follows them.
    auto settings = std::make_unique<CMIDIController>(internals->GetInputParamsInfo().GetCount(), 0);
    settings->GetInputCCSettings().GetAt(1).SetNumber(42);
    config.GetDefaultSettings().SetInputCCSettings(settings->GetInputCCSettings());
    EXPECT_EQ(internals->GetMIDIController().GetInputCCSettings().GetAt(1).GetNumber(), 42);
    internals->SetUseGlobalCCSettings(false, true);
    settings->GetInputCCSettings().GetAt(1).SetNumber(43);
    config.GetDefaultSettings().SetInputCCSettings(settings->GetInputCCSettings());
    EXPECT_EQ(internals->GetMIDIController().GetInputCCSettings().GetAt(1).GetNumber(), 42);
    internals.reset();

    Build(2, false, "SelfBuiltin");
    EXPECT_EQ(internals->GetProgramChangeChannel(), -1);
}

TEST_F(CAudioPluginInternalsTest, PrepareSetsTheGestureTimeoutAndTheSlopes)
{
    Build(3);
    Prepare(512);
    EXPECT_EQ(internals->GetGestureTimers().GetTimeout(), 24512);
    EXPECT_DOUBLE_EQ(internals->GetRiseSlopes().GetAt(0), 10.0 / kRate);
    EXPECT_DOUBLE_EQ(internals->GetFallSlopes().GetAt(0), 5.0 / kRate);
    // A boolean is never slope-limited; no metadata means no limit.
    EXPECT_EQ(internals->GetRiseSlopes().GetAt(1), 0.0);
    EXPECT_EQ(internals->GetRiseSlopes().GetAt(2), 0.0);
    EXPECT_EQ(internals->GetSampleRate(), kRate);
    EXPECT_TRUE(internals->IsPrepared());
}

TEST_F(CAudioPluginInternalsTest, FirstBlockAppliesEveryInputThenChangesRampWithinTheSlopes)
{
    Build(3);
    Prepare(512);
    EXPECT_EQ(Core().calls.setInputProperties, 1);
    EXPECT_EQ(Core().lastParamFlags, (std::vector<bool>{true, true, true}));

    // Nothing changed: no properties.
    EXPECT_EQ(Block(512), nullptr);
    params->GetAt(1).SetValue(1.0);
    params->GetAt(3).SetValue(0.25);
    const auto* properties = Block(512);
    ASSERT_NE(properties, nullptr);
    const double reach = 0.5 + 512 * 10.0 / kRate;
    EXPECT_NEAR(properties->GetEndProperties().GetParamsValues().GetAt(0), reach, 1e-12);
    EXPECT_DOUBLE_EQ(properties->GetEndProperties().GetParamsValues().GetAt(2), 0.25);
    // The limited parameter goes on moving in the next blocks.
    properties = Block(512);
    ASSERT_NE(properties, nullptr);
    EXPECT_NEAR(properties->GetEndProperties().GetParamsValues().GetAt(0), reach + 512 * 10.0 / kRate, 1e-12);
    // Changing only "Bypass" marks no DSP parameter.
    for (int i = 0; i < 5; ++i)
        (void)Block(512);
    params->GetAt(0).SetValue(1.0);
    properties = Block(512);
    EXPECT_EQ(properties, nullptr);
}

TEST_F(CAudioPluginInternalsTest, ChangedInputStringsReachTheNextBlock)
{
    Build(2, true);
    Prepare(512);
    EXPECT_EQ(Core().lastStrings, (std::vector<std::string>{"label"}));
    EXPECT_EQ(Block(512), nullptr);
    internals->GetInputStrings().GetFactory(0).SetValue("changed");
    const auto* properties = Block(512);
    ASSERT_NE(properties, nullptr);
    EXPECT_STREQ(properties->GetEndProperties().GetStringsValues().GetAt(0)->GetConst(), "changed");
    // The replaced text is released by the clean-up timer once no set holds it.
    timers.Tick();
    EXPECT_EQ(Block(512), nullptr);
}

TEST_F(CAudioPluginInternalsTest, OutputObjectsFollowTheDSPCoreUntilItGoes)
{
    CAudioPluginCreationRecord record;
    auto* core = new TestSupport::CTestGainFilter(2, 1.0);
    record.dspCore = core;
    CAudioPluginInternalsServices services;
    services.timers = &timers;
    services.modelThread = &modelThread;
    CAudioPluginInternalsBase gain(record, config, "App", services);
    CMTCaptureParams bound(gain.GetInputParamsInfo().GetCount());
    gain.BindDSPObjects(bound, nullptr, nullptr, nullptr);
    DSP::CProcessSetup setup;
    setup.maxBlockSize = 64;
    gain.PrepareDSP(setup, kRate);
    auto text = [&] {
        std::unique_ptr<char[]> value(gain.GetOutputStrings().GetFactory(0).GetValueText());
        return std::string(value != nullptr ? value.get() : "");
    };
    const std::string first = text();
    EXPECT_NE(first.find("gain="), std::string::npos) << first;
    int notified = 0;
    TestSupport::CFunctionCommand onChange([&] { ++notified; });
    gain.GetOutputStrings().GetFactory(0).GetValueChangedEventProvider().AddListener(&onChange);
    core->SetGain(2.0);
    EXPECT_TRUE(gain.SyncOutputsFromDSP(false));
    EXPECT_EQ(notified, 1);
    EXPECT_NE(text(), first);
    gain.GetOutputStrings().GetFactory(0).GetValueChangedEventProvider().RemoveListenerRef(onChange);
    gain.DisconnectAll();
    // The DSP core is gone; its texts are no longer referred to.
    EXPECT_EQ(text(), "");
}

// A DSP core with three private outputs ("Level" 0..1, default 0.25; "Peak" and "Hold", 0..1),
// whose values the test moves.
class CPrivateOutputsCore : public TestSupport::CFakeDSPCore {
public:
    CPrivateOutputsCore()
    {
        auto& infos = m_outputPrivateParams.GetVector();
        infos.SetCount(3, false);
        for (int i = 0; i < 3; ++i)
            infos[i].SetMax(1.0);
        infos[0].SetName("Level");
        infos[0].SetDefault(0.25);
        infos[1].SetName("Peak");
        infos[2].SetName("Hold");
        values.SetCount(3);
        for (int i = 0; i < 3; ++i)
            values.SetAt(i, infos[i].GetDefault());
    }
    const DSP::FilterValues::Params& GetPrivateOutputParamsValues() const override { return values; }

    DSP::CDynamicParamsValues values;
};

TEST_F(CAudioPluginInternalsTest, PrivateOutputObjectsFollowTheDSPCoreAndAreSetOnlyWhenTheirValueMoves)
{
    auto* core = new CPrivateOutputsCore;
    BuildAround(core);
    CAudioPluginInternalsBase& meters = *internals;
    auto& outputs = meters.GetPrivateOutputParams().GetVector();
    int sets[3] = {};
    int changes[3] = {};
    std::vector<std::unique_ptr<TestSupport::CFunctionCommand>> listeners;
    for (int i = 0; i < 3; ++i) {
        listeners.push_back(std::make_unique<TestSupport::CFunctionCommand>([&sets, i] { ++sets[i]; }));
        outputs[i].GetSetNotificationEventProvider().AddListener(listeners.back().get());
        listeners.push_back(std::make_unique<TestSupport::CFunctionCommand>([&changes, i] { ++changes[i]; }));
        outputs[i].GetValueChangedEventProvider().AddListener(listeners.back().get());
    }
    auto expect = [&](const char* step, std::array<double, 3> values, std::array<int, 3> setCounts,
                      std::array<int, 3> changeCounts) {
        ASSERT_TRUE(meters.SyncOutputsFromDSP(false)) << step;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(outputs[i].GetValue(), values[static_cast<size_t>(i)]) << step << ", output " << i;
            EXPECT_EQ(sets[i], setCounts[static_cast<size_t>(i)]) << step << ", output " << i;
            EXPECT_EQ(changes[i], changeCounts[static_cast<size_t>(i)]) << step << ", output " << i;
        }
    };
    // The objects start at their defaults, which the core's values still are.
    expect("at the defaults", {0.25, 0.0, 0.0}, {0, 0, 0}, {0, 0, 0});
    core->values.SetAt(1, 0.5);
    expect("one value moved", {0.25, 0.5, 0.0}, {0, 1, 0}, {0, 1, 0});
    expect("nothing moved", {0.25, 0.5, 0.0}, {0, 1, 0}, {0, 1, 0});
    // Out of the range the object is clamped; the same raw value again is no move.
    core->values.SetAt(2, 5.0);
    expect("out of range", {0.25, 0.5, 1.0}, {0, 1, 1}, {0, 1, 1});
    expect("out of range again", {0.25, 0.5, 1.0}, {0, 1, 1}, {0, 1, 1});
    // Back to the default: set again, as every move is.
    core->values.SetAt(1, 0.0);
    core->values.SetAt(0, 0.75);
    expect("back to the default", {0.75, 0.0, 1.0}, {1, 2, 1}, {1, 2, 1});
    // A NaN holds still as any value does.
    core->values.SetAt(0, std::nan(""));
    ASSERT_TRUE(meters.SyncOutputsFromDSP(false));
    ASSERT_TRUE(meters.SyncOutputsFromDSP(false));
    EXPECT_EQ(sets[0], 2);
    core->values.SetAt(0, 0.5);
    ASSERT_TRUE(meters.SyncOutputsFromDSP(false));
    EXPECT_EQ(outputs[0].GetValue(), 0.5);
    EXPECT_EQ(sets[0], 3);
    EXPECT_EQ(sets[1], 2);
    EXPECT_EQ(sets[2], 1);
    for (int i = 0; i < 3; ++i) {
        outputs[i].GetSetNotificationEventProvider().RemoveListenerRef(*listeners[static_cast<size_t>(2 * i)]);
        outputs[i].GetValueChangedEventProvider().RemoveListenerRef(*listeners[static_cast<size_t>(2 * i + 1)]);
    }
    // The objects read the core's descriptions, and let go of them when the core goes.
    // (the very name, not a copy of it).
    const void* name = outputs[0].GetInfo().GetName();
    EXPECT_EQ(name, core->GetPrivateOutputParamsInfo().GetAt(0).GetName());
    meters.DisconnectAll();
    EXPECT_STREQ(outputs[0].GetInfo().GetName(), "");
}

TEST_F(CAudioPluginInternalsTest, CpuMeterFollowsTheInjectedClock)
{
    Build();
    internals->SetConnected(true);
    Prepare(480);
    // 10 ms blocks, half of each spent processing, for 1.5 s.
    for (int i = 0; i < 150; ++i)
        (void)Block(480, 5.0);
    EXPECT_NEAR(internals->GetCpuLoad(), 0.45, 1e-9);
    EXPECT_DOUBLE_EQ(internals->GetMaxCpuLoad(), 0.5);

    Prepare(512);
    const double blockMs = 512 / kRate * 1000.0;
    (void)Block(512, blockMs * 0.9);
    for (int i = 0; i < 187; ++i)
        (void)Block(512, blockMs * 0.1);
    EXPECT_NEAR(internals->GetMaxCpuLoad(), 0.9, 1e-6);
    (void)Block(512, blockMs * 0.1);
    EXPECT_NEAR(internals->GetMaxCpuLoad(), 0.1, 1e-6);
}

TEST_F(CAudioPluginInternalsTest, IdleTimerTakesOverOneAndAHalfSecondsAfterTheLastBlock)
{
    Build();
    Prepare(512);
    (void)Block(512);
    params->GetAt(1).BeginCapture();
    internals->GetGestureTimers().RestartGestureTimer(1);
    const int32_t timeout = internals->GetGestureTimers().GetTimeout();
    // The first tick sees the block; 29 more make 1.45 s without one.
    timers.Tick(30);
    EXPECT_TRUE(internals->IsProcessingActive());
    EXPECT_EQ(internals->GetGestureTimers().GetRemaining(1), timeout);
    timers.Tick();
    EXPECT_FALSE(internals->IsProcessingActive());
    // From now on each tick advances the timers by 50 ms of samples.
    EXPECT_EQ(internals->GetGestureTimers().GetRemaining(1), timeout - 2400);
    timers.Tick();
    EXPECT_EQ(internals->GetGestureTimers().GetRemaining(1), timeout - 4800);
    // A block makes the audio thread the owner again.
    (void)Block(512);
    EXPECT_TRUE(internals->IsProcessingActive());
}

// A host's timers and plug-in models share one thread, as the shared message loop does: the idle
// step on it never waits for a state change that another thread holds, since that change may be
// waiting for the same thread (a preset read holds a slot's effect's state while the effect that
// replaces it loads its models there); the inputs reach the DSP core at the first step after it.
TEST_F(CAudioPluginInternalsTest, TheIdleStepNeverWaitsForAStateChangeThatWaitsForItsThread)
{
    System::CMessageLoopThread loop;
    timerProvider = &loop;
    modelInvoker = &loop;
    // The loop's time passes: the idle take-over reads it from the clock.
    hostClock = &DataModel::CHostClock::Get();
    Build(2, true);
    Prepare(64);
    // The idle timer takes over the processing that no block does.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !internals->IsProcessingActive(); }));
    internals->GetInputStrings().GetFactory(0).SetValue("changed");
    // Read on the loop's thread, between its steps.
    const auto onLoop = [&](auto read) {
        decltype(read()) value{};
        TestSupport::CFunctionCommand command([&] { value = read(); });
        EXPECT_TRUE(loop.Invoke(&command, false));
        return value;
    };
    const auto outputUpdates = [&] { return Core().calls.updateOutputParams; };
    TestSupport::RunWithWatchdog(
        "a state change that waits for the timers' thread",
        [&] {
            internals->BeginStateChange();
            const int before = onLoop(outputUpdates);
            // Two idle steps while the change holds the state: each one would wait for it.
            EXPECT_TRUE(TestSupport::WaitFor([&] { return onLoop(outputUpdates) >= before + 2; }));
            EXPECT_EQ(onLoop([&] { return Core().lastStrings; }), std::vector<std::string>{"label"});
            internals->EndStateChange();
        },
        std::chrono::seconds(40));
    EXPECT_TRUE(
        TestSupport::WaitFor([&] { return onLoop([&] { return Core().lastStrings; }) == std::vector<std::string>{"changed"}; }));
    internals->DisconnectAll();
    internals.reset();
}

TEST_F(CAudioPluginInternalsTest, BlocksNeitherAllocateNorWaitWhenNothingChanges)
{
    Build(8);
    Prepare(64);
    (void)Block(64);
    params->GetAt(1).SetValue(0.9);
    (void)Block(64);
    TestSupport::CAllocationCounter counter;
    for (int i = 0; i < 10; ++i)
        (void)Block(64);
    EXPECT_EQ(counter.GetCount(), 0u);
}

// A custom property value that keeps the audio init record it was given.
class CInitRecordingValue : public DataModel::Objects::CEmptyDynamicPropertyValue, public DSP::IAudioInit {
public:
    void* GetMember(const char* id) override
    {
        if (id != nullptr && std::string(id) == DSP::IAudioInit::InterfaceId)
            return static_cast<DSP::IAudioInit*>(this);
        return CEmptyDynamicPropertyValue::GetMember(id);
    }
    void Init(const DSP::CAudioInitInfo& params) override { init = params; }
    IDynamicPropertyValue* Clone() const override { return new CInitRecordingValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        const auto* value = dynamic_cast<const CInitRecordingValue*>(&other);
        return value != nullptr && value->init.sampleRate == init.sampleRate && value->init.maxBlockSize == init.maxBlockSize &&
               value->tag == tag;
    }
    DSP::CAudioInitInfo init;
    int tag = 0;
};

TEST_F(CAudioPluginInternalsTest, CustomPropertyValuesGetTheAudioInitRecord)
{
    CInitRecordingValue initial;
    initial.init.sampleRate = -1.0;
    Build(2, false, "App", &initial);
    auto value = [this] {
        std::unique_ptr<const DataModel::Objects::IDynamicPropertyValue> copy(
            internals->GetInputCustomProperties().GetFactory(0).CreateValue());
        return dynamic_cast<const CInitRecordingValue&>(*copy).init;
    };
    // Never prepared: sample rate 0 and block size 0.
    EXPECT_EQ(value().sampleRate, 0.0);
    EXPECT_EQ(value().maxBlockSize, 0);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    Prepare(512);
    EXPECT_EQ(value().sampleRate, kRate);
    EXPECT_EQ(value().maxBlockSize, 512);
    EXPECT_EQ(value().outputsCount, 2);
}

// An input object's capture is the plug-in's gesture as a parameter's is; overlapping ones begin
// and end it once, and once the internals let go of their objects a capture is no gesture.
TEST_F(CAudioPluginInternalsTest, InputObjectCapturesAreThePluginsGesture)
{
    Build(2, true);
    int begun = 0;
    int ended = 0;
    TestSupport::CFunctionCommand onBegin([&] { ++begun; });
    TestSupport::CFunctionCommand onEnd([&] { ++ended; });
    auto& gesture = internals->GetGestureCapture();
    gesture.GetBeginCaptureEventProvider().AddListener(&onBegin);
    gesture.GetEndCaptureEventProvider().AddListener(&onEnd);
    auto& text = internals->GetInputStrings().GetFactory(0);
    text.BeginCapture();
    EXPECT_TRUE(gesture.IsCapturing());
    params->GetAt(1).BeginCapture();
    text.EndCapture();
    EXPECT_TRUE(gesture.IsCapturing()) << "the parameter's gesture goes on";
    params->GetAt(1).EndCapture();
    EXPECT_FALSE(gesture.IsCapturing());
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);

    internals->DisconnectAll();
    text.BeginCapture();
    EXPECT_FALSE(gesture.IsCapturing());
    text.EndCapture();
    gesture.GetBeginCaptureEventProvider().RemoveListenerRef(onBegin);
    gesture.GetEndCaptureEventProvider().RemoveListenerRef(onEnd);
}

TEST_F(CAudioPluginInternalsTest, MIDIDrivenGestureEndsAfterHalfTheTimeoutOfBlocks)
{
    Build();
    Prepare(512);
    IMIDICCSetting& setting = internals->GetMIDIController().GetInputCCSettings().GetAt(1);
    setting.SetType(IMIDICCSetting::kCC);
    setting.SetNumber(7);
    setting.SetChannel(0);
    setting.SetMin(0.0);
    setting.SetMax(1.0);
    setting.SetMIDIEnabled(true);
    int begun = 0;
    int ended = 0;
    TestSupport::CFunctionCommand onBegin([&] { ++begun; });
    TestSupport::CFunctionCommand onEnd([&] { ++ended; });
    internals->GetGestureCapture().GetBeginCaptureEventProvider().AddListener(&onBegin);
    internals->GetGestureCapture().GetEndCaptureEventProvider().AddListener(&onEnd);

    MIDI::CMIDIEvent scratch;
    ASSERT_NE(internals->GetMIDIControl(), nullptr);
    EXPECT_TRUE(internals->GetMIDIControl()->HandleMIDIInputEvent(PluginTest::MakeEvent(0xB0, 7, 127), scratch));
    EXPECT_DOUBLE_EQ(params->GetAt(1).GetValue(), 1.0);
    EXPECT_EQ(begun, 1);
    // The timers count down twice per block: 24512 samples run out in the 24th block of 512.
    for (int i = 0; i < 23; ++i)
        (void)Block(512);
    EXPECT_EQ(ended, 0);
    (void)Block(512);
    EXPECT_EQ(ended, 1);
    internals->GetGestureCapture().GetBeginCaptureEventProvider().RemoveListenerRef(onBegin);
    internals->GetGestureCapture().GetEndCaptureEventProvider().RemoveListenerRef(onEnd);
}

TEST_F(CAudioPluginInternalsTest, ResetPutsInputsBackExceptThePluginItself)
{
    CInitRecordingValue initial;
    Build(2, true, "App", &initial, true);
    auto& slot = internals->GetInputCustomProperties().GetFactory(0);
    CInitRecordingValue held;
    held.tag = 7;
    slot.SetValue(held);
    params->GetAt(0).SetValue(1.0);
    params->GetAt(1).SetValue(0.9);
    internals->GetInputStrings().GetFactory(0).SetValue("changed");
    internals->ResetToDefaults();
    EXPECT_EQ(params->GetAt(0).GetValue(), 0.0);
    EXPECT_EQ(params->GetAt(1).GetValue(), 0.5);
    std::unique_ptr<char[]> text(internals->GetInputStrings().GetFactory(0).GetValueText());
    EXPECT_STREQ(text.get(), "label");
    std::unique_ptr<const DataModel::Objects::IDynamicPropertyValue> kept(slot.CreateValue());
    EXPECT_EQ(dynamic_cast<const CInitRecordingValue&>(*kept).tag, 7);
}

// A hosted value whose object's state lock a read keeps.
class CLockedValue : public CInitRecordingValue {
public:
    void* GetMember(const char* id) override
    {
        if (id != nullptr && std::string(id) == CCustomPropertyValuePostCreateCallback::kStateLockId)
            return static_cast<Core::ILock*>(&lock);
        return CInitRecordingValue::GetMember(id);
    }
    System::CCriticalSection lock;
};

bool IsLockedElsewhere(System::CCriticalSection& lock)
{
    bool free = false;
    std::thread([&] {
        free = lock.TryLock();
        if (free)
            lock.Unlock();
    }).join();
    return !free;
}

TEST_F(CAudioPluginInternalsTest, AReadKeepsOnlyTheLastStateLockOfARowUntilTheChangeEnds)
{
    CInitRecordingValue initial;
    Build(2, false, "App", &initial);
    Prepare(256);
    internals->BeginStateChange();
    const DSP::CAudioInitInfo init = internals->GetAudioInitInfo();
    CCustomPropertyValuePostCreateCallback callback = internals->MakePostCreateCallback(init);
    CLockedValue first;
    CLockedValue second;
    callback.LockValueState(0, &first);
    callback.LockValueState(0, &second);
    EXPECT_FALSE(IsLockedElsewhere(first.lock));
    EXPECT_TRUE(IsLockedElsewhere(second.lock));
    callback.Connect(&internals->GetInputCustomProperties().GetFactory(0).GetInfo());
    callback.Execute(&second);
    EXPECT_EQ(second.init.maxBlockSize, 256);
    callback.LockValueState(7, &first);
    EXPECT_FALSE(IsLockedElsewhere(first.lock));
    internals->EndStateChange();
    EXPECT_FALSE(IsLockedElsewhere(second.lock));
}

TEST_F(CAudioPluginInternalsTest, NestedStateChangesHoldTheStateLockUntilTheOuterEnd)
{
    Build();
    Prepare(512);
    // The audio thread runs on its own thread: it only try-locks the state lock.
    auto audioBlock = [this] {
        bool gotProperties = false;
        std::thread([&] { gotProperties = Block(512) != nullptr; }).join();
        return gotProperties;
    };
    internals->BeginStateChange();
    internals->BeginStateChange();
    params->GetAt(1).SetValue(0.1);
    EXPECT_FALSE(audioBlock());
    internals->EndStateChange();
    EXPECT_FALSE(audioBlock());
    internals->EndStateChange();
    EXPECT_TRUE(audioBlock());
}

} // namespace
} // namespace Vesk::Audio::Plugin
