#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/TVST3Object.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "tests/plugins/vst3/VST3PlugTestFixture.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Testing::CPlugFixture;
using Vesk::Audio::VST3Host::CVST3MemoryStream;
using Vesk::Audio::VST3Host::TVST3Object;

constexpr SpeakerArrangement kMono = 0x80000;
constexpr SpeakerArrangement kStereo = 0x3;

TEST(CVST3PlugTest, BusArrangementsChooseTheConfigurationThatServesTheRequest)
{
    struct Row {
        SpeakerArrangement in;
        SpeakerArrangement out;
        tresult result;
        int config;
        SpeakerArrangement inAfter;
        SpeakerArrangement outAfter;
    };
    const Row rows[] = {
        {kStereo, kStereo, kResultOk, 1, kStereo, kStereo},
        {kMono, kMono, kResultOk, 0, kMono, kMono},
        // No configuration has a mono input with a stereo output: 2 x 2 serves, the input stays
        // stereo and the output takes the request.
        {kMono, kStereo, kResultFalse, 1, kStereo, kStereo},
    };
    for (const Row& row : rows) {
        CPlugFixture fixture({0, 1, true});
        CVST3Plug& plug = *fixture.plug;
        SpeakerArrangement in = row.in, out = row.out;
        EXPECT_EQ(plug.setBusArrangements(&in, 1, &out, 1), row.result);
        EXPECT_EQ(plug.GetCurrentSetup().ioConfigurationIndex, row.config);
        SpeakerArrangement got = 0;
        ASSERT_EQ(plug.getBusArrangement(kInput, 0, got), kResultOk);
        EXPECT_EQ(got, row.inAfter);
        ASSERT_EQ(plug.getBusArrangement(kOutput, 0, got), kResultOk);
        EXPECT_EQ(got, row.outAfter);
        EXPECT_EQ(plug.getBusArrangement(kOutput, 1, got), kResultFalse);
    }
}

TEST(CVST3PlugTest, BusInformationDescribesTheAudioAndEventBuses)
{
    CPlugFixture fixture;
    CVST3Plug& plug = *fixture.plug;
    EXPECT_EQ(plug.getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plug.getBusCount(kEvent, kOutput), 1);
    BusInfo bus{};
    ASSERT_EQ(plug.getBusInfo(kAudio, kInput, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.flags, kDefaultActive);
    EXPECT_EQ(Vesk::Audio::VST3Host::Utf16FieldToUtf8(bus.name), "Input");
    EXPECT_EQ(plug.getBusInfo(kAudio, kOutput, 1, bus), kResultFalse);
    for (int32 dir : {kInput, kOutput}) {
        ASSERT_EQ(plug.getBusInfo(kEvent, dir, 0, bus), kResultOk);
        EXPECT_EQ(bus.channelCount, 16);
        EXPECT_EQ(Vesk::Audio::VST3Host::Utf16FieldToUtf8(bus.name), dir == kInput ? "MIDI In" : "MIDI Out");
    }
    EXPECT_EQ(plug.canProcessSampleSize(kSample64), kResultFalse);
    ProcessSetup wide{kRealtime, kSample64, 256, 48000.0};
    EXPECT_EQ(plug.setupProcessing(wide), kResultFalse);
}

TEST(CVST3PlugTest, SetUpPreparesTheCoreOnlyWhenRateOrSetUpChange)
{
    CPlugFixture fixture;
    CVST3Plug& plug = *fixture.plug;
    ProcessSetup setup{kRealtime, kSample32, 256, 44100.0};
    ASSERT_EQ(plug.setupProcessing(setup), kResultOk);
    EXPECT_EQ(plug.GetPreparationCount(), 1);
    ASSERT_EQ(plug.setupProcessing(setup), kResultOk);
    ASSERT_EQ(plug.setActive(1), kResultOk);
    EXPECT_EQ(plug.GetPreparationCount(), 1);
    setup.sampleRate = 48000.0;
    ASSERT_EQ(plug.setupProcessing(setup), kResultOk);
    EXPECT_EQ(plug.GetPreparationCount(), 2);
}

// A stream that hands out at most three bytes per read, as some hosts' streams do.
class CTrickleStream : public TVST3Object<IBStream> {
public:
    explicit CTrickleStream(std::string bytes) : m_bytes(std::move(bytes)) {}
    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const int32 n = std::min<int32>({numBytes, 3, static_cast<int32>(m_bytes.size() - m_at)});
        std::memcpy(buffer, m_bytes.data() + m_at, static_cast<size_t>(n));
        m_at += static_cast<size_t>(n);
        if (numBytesRead != nullptr)
            *numBytesRead = n;
        return n > 0 ? kResultOk : kResultFalse;
    }
    tresult write(void*, int32, int32*) override { return kResultFalse; }
    tresult seek(int64, int32, int64*) override { return kResultFalse; }
    tresult tell(int64*) override { return kResultFalse; }

private:
    std::string m_bytes;
    size_t m_at = 0;
};

std::string LengthPrefixed(int32 length, const std::string& body)
{
    std::string bytes(sizeof length, '\0');
    std::memcpy(bytes.data(), &length, sizeof length);
    return bytes + body;
}

TEST(CVST3PlugTest, StateIsTheDocumentWithItsLengthAndComesBackThroughShortReads)
{
    CPlugFixture fixture;
    CVST3Plug& plug = *fixture.plug;
    fixture.controller->setParamNormalized(1, 0.75);
    auto* written = new CVST3MemoryStream;
    ASSERT_EQ(plug.getState(written), kResultOk);
    const auto& data = written->GetData();
    ASSERT_GT(data.size(), 5u);
    int32 length = 0;
    std::memcpy(&length, data.data(), sizeof length);
    EXPECT_EQ(static_cast<size_t>(length), data.size() - sizeof length);
    EXPECT_EQ(data.back(), 0);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(data.data()) + sizeof length) + 1, static_cast<size_t>(length));
    EXPECT_NE(std::string(reinterpret_cast<const char*>(data.data()) + 4).find("<Preset"), std::string::npos);
    const std::string saved(data.begin(), data.end());
    written->release();

    fixture.controller->setParamNormalized(1, 0.1);
    auto* trickle = new CTrickleStream(saved);
    EXPECT_EQ(plug.setState(trickle), kResultOk);
    trickle->release();
    EXPECT_NEAR(fixture.controller->getParamNormalized(1), 0.75, 1e-9);
}

TEST(CVST3PlugTest, BadStatesAreRefusedAndChangeNothing)
{
    CPlugFixture fixture;
    CVST3Plug& plug = *fixture.plug;
    fixture.controller->setParamNormalized(1, 0.75);
    const std::string cases[] = {
        LengthPrefixed(0, ""),
        LengthPrefixed(-5, "abc"),
        // Longer than the cap: refused before anything is allocated for it.
        LengthPrefixed(CVST3Plug::kMaxStateSize + 1, "<Preset/>"),
        // Shorter than it claims.
        LengthPrefixed(100, "<Preset/>"),
        std::string("\x02\x00", 2),
        LengthPrefixed(8, "not xml"),
    };
    for (const std::string& bytes : cases) {
        auto* stream = new CTrickleStream(bytes);
        EXPECT_EQ(plug.setState(stream), kInvalidArgument) << bytes.size();
        stream->release();
    }
    EXPECT_EQ(plug.setState(nullptr), kInvalidArgument);
    EXPECT_EQ(plug.getState(nullptr), kInvalidArgument);
    EXPECT_NEAR(fixture.controller->getParamNormalized(1), 0.75, 1e-9);
}

TEST(CVST3PlugTest, TheExtensionAnswersLevelTwoAndChecksSizes)
{
    CPlugFixture fixture;
    void* face = nullptr;
    ASSERT_EQ(fixture.plug->queryInterface(Vesk::Audio::VST3Host::IQVAExtensionInterface::iid.bytes, &face), kResultOk);
    auto* extension = static_cast<Vesk::Audio::VST3Host::IQVAExtensionInterface*>(face);
    int32 value = 0;
    int32 size = 4;
    EXPECT_EQ(extension->Handle(0, &value, &size), 1);
    EXPECT_EQ(value, 2);
    size = 2;
    EXPECT_EQ(extension->Handle(0, &value, &size), 0);
    size = 4;
    value = 1;
    EXPECT_EQ(extension->Handle(1, &value, &size), 1);
    fixture.controller->setParamNormalized(0, 1.0);
    EXPECT_EQ(extension->Handle(5, &value, &size), 1);
    EXPECT_EQ(value, 1);
    double zoom = 1.5;
    int32 zoomSize = 8;
    EXPECT_EQ(extension->Handle(4, &zoom, &zoomSize), 1);
    EXPECT_EQ(extension->Handle(4, &zoom, &size), 0);
    EXPECT_EQ(extension->Handle(2, nullptr, nullptr), 1);
    EXPECT_EQ(extension->Handle(3, nullptr, nullptr), 1);
    EXPECT_EQ(extension->Handle(6, &value, &size), 0);
    extension->release();
}

TEST(CVST3PlugTest, EditsOffTheUpdateThreadReachTheHostAtTheNextTimerFlush)
{
    CPlugFixture fixture;
    fixture.controller->setComponentHandler(&fixture.handler);
    auto& gain = fixture.plug->GetCoreProcessor().GetAdapter(1);
    fixture.invoker.SetIsInvokerThread(false);
    gain.BeginCapture();
    gain.SetValue(3.0);
    gain.EndCapture();
    EXPECT_TRUE(fixture.handler.calls.empty());
    fixture.timers.Tick();
    EXPECT_TRUE(fixture.handler.calls.empty()) << "the flush runs on the update thread";
    fixture.invoker.SetIsInvokerThread(true);
    fixture.invoker.RunPending();
    const std::vector<std::string> expected = {"begin 1", "perform 1", "end 1"};
    EXPECT_EQ(fixture.handler.calls, expected);
    EXPECT_DOUBLE_EQ(fixture.controller->getParamNormalized(1), 0.75);
    // The edit changed the state: the host hears of it from the timer too.
    EXPECT_GE(fixture.handler.dirty, 1);

    // On the update thread an edit reaches the host at once.
    fixture.handler.calls.clear();
    gain.BeginCapture();
    gain.SetValue(1.0);
    gain.EndCapture();
    EXPECT_EQ(fixture.handler.calls, expected);
}

// Gestures and edits reach the host with their own parameter, in their order, also when they
// overlap; the plug-in's one gesture lasts from the first to the last of its input parameters'
// gestures, and an output parameter's capture is neither the plug-in's gesture nor, unautomated,
// the host's.
TEST(CVST3PlugTest, OverlappingGesturesReachTheHostWithTheirOwnParametersInTheirOrder)
{
    CPlugFixture fixture;
    fixture.controller->setComponentHandler(&fixture.handler);
    auto& processor = fixture.plug->GetCoreProcessor();
    const auto& gesture = fixture.plug->GetInternals().GetGestureCapture();
    auto& gain = processor.GetAdapter(1);
    auto& third = processor.GetAdapter(2);
    auto& output = processor.GetAdapter(processor.GetInputParams().GetCount());

    third.BeginCapture();
    EXPECT_TRUE(gesture.IsCapturing());
    gain.BeginCapture();
    gain.SetValue(3.0);
    const auto& range = third.GetInfo();
    third.SetValue(third.GetValue() == range.GetMax() ? range.GetMin() : range.GetMax());
    third.EndCapture();
    EXPECT_TRUE(gesture.IsCapturing()) << "the gain's gesture goes on";
    gain.EndCapture();
    EXPECT_FALSE(gesture.IsCapturing());
    EXPECT_EQ(fixture.handler.calls,
              (std::vector<std::string>{"begin 2", "begin 1", "perform 1", "perform 2", "end 2", "end 1"}));

    fixture.handler.calls.clear();
    output.BeginCapture();
    EXPECT_FALSE(gesture.IsCapturing());
    output.EndCapture();
    EXPECT_TRUE(fixture.handler.calls.empty());
}

// The test product's output 4 follows its gain (parameter 1). Automated through its MIDI
// controller setting, its changes reach the host inside one edit that stays open; turned off, the
// edit ends and the changes stay with the plug-in.
TEST(CVST3PlugTest, AnAutomatedOutputParameterReachesTheHostAsAnOpenEdit)
{
    CPlugFixture fixture;
    fixture.controller->setComponentHandler(&fixture.handler);
    fixture.Start();
    auto& setting = fixture.plug->GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(0);
    fixture.invoker.SetIsInvokerThread(false);
    auto changeGain = [&](double normalized) {
        Vesk::Audio::VST3Host::CVST3ParameterChanges changes(4);
        ASSERT_TRUE(changes.AddPoint(1, 0, normalized));
        fixture.Process(64, 0.0f, &changes);
        // Long enough for the outputs to be due (they refresh a few dozen times a second).
        for (int i = 0; i < 64; ++i)
            fixture.Process(64, 0.0f);
        // The host hears of the outputs' changes at the next flush.
        fixture.timers.Tick();
        fixture.invoker.SetIsInvokerThread(true);
        fixture.invoker.RunPending();
        fixture.invoker.SetIsInvokerThread(false);
    };
    auto outputCalls = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : fixture.handler.calls)
            if (call.size() > 2 && call.compare(call.size() - 2, 2, " 4") == 0)
                calls.push_back(call);
        fixture.handler.calls.clear();
        return calls;
    };

    changeGain(0.25);
    EXPECT_TRUE(outputCalls().empty()) << "an output without automation only keeps its value";
    setting.SetAutomationEnabled(true);
    changeGain(0.5);
    EXPECT_EQ(outputCalls(), (std::vector<std::string>{"begin 4", "perform 4"}));
    changeGain(0.75);
    EXPECT_EQ(outputCalls(), std::vector<std::string>{"perform 4"}) << "the edit stays open";
    EXPECT_DOUBLE_EQ(fixture.controller->getParamNormalized(4), 0.75);
    setting.SetAutomationEnabled(false);
    changeGain(1.0);
    EXPECT_EQ(outputCalls(), std::vector<std::string>{"end 4"});
}

TEST(CVST3PlugTest, ALatencyChangeRestartsTheComponentFromTheTimerNotFromProcess)
{
    CPlugFixture fixture;
    fixture.controller->setComponentHandler(&fixture.handler);
    fixture.Start();
    Vesk::Audio::VST3Host::CVST3ParameterChanges changes(4);
    ASSERT_TRUE(changes.AddPoint(2, 0, 100.0 / 8192.0));
    fixture.Process(64, 0.0f, &changes);
    fixture.Process(64, 0.0f);
    EXPECT_EQ(fixture.plug->getLatencySamples(), 100u);
    EXPECT_TRUE(fixture.handler.calls.empty());
    fixture.timers.Tick();
    fixture.invoker.RunPending();
    ASSERT_EQ(fixture.handler.calls.size(), 1u);
    EXPECT_EQ(fixture.handler.calls[0], "restart 8");
    // Reported once.
    fixture.timers.Tick();
    fixture.invoker.RunPending();
    EXPECT_EQ(fixture.handler.calls.size(), 1u);
}

// The timer's notifications wait in the main-thread invoker; a plug destroyed before they run
// leaves them doing nothing (without the guard they reach the destroyed plug's controller).
TEST(CVST3PlugTest, NotificationsPostedBeforeThePlugIsDestroyedDoNothingAfterIt)
{
    CPlugFixture fixture;
    fixture.controller->setComponentHandler(&fixture.handler);
    fixture.Start();
    Vesk::Audio::VST3Host::CVST3ParameterChanges changes(4);
    ASSERT_TRUE(changes.AddPoint(2, 0, 100.0 / 8192.0));
    fixture.Process(64, 0.0f, &changes);
    fixture.Process(64, 0.0f);
    fixture.plug->RequestUpdate();
    fixture.timers.Tick();
    const int pending = fixture.invoker.GetPendingCount();
    ASSERT_GE(pending, 2) << "a restart and a flush at least";
    (void)fixture.controller->setComponentHandler(nullptr);
    fixture.controller->release();
    fixture.controller = nullptr;
    fixture.plug->release();
    fixture.plug = nullptr;
    EXPECT_EQ(fixture.invoker.RunPending(), pending);
    EXPECT_TRUE(fixture.handler.calls.empty());
}

} // namespace
} // namespace VeskExt::VST3Plugin

namespace VeskExt::VST3Plugin {
namespace {

// Long enough for an instance that the host stopped calling to take over its idle work (1.5 s of
// 50 ms ticks) and for the second that it stays awake after a wake.
constexpr int kSettleTicks = 80;

// A plug whose timers tick as a message loop ticks them: a signalled timer runs only after a
// signal since its last run, so that when none is armed the loop's thread sleeps.
struct CRestingPlug {
    CRestingPlug()
    {
        fixture.controller->setComponentHandler(&fixture.handler);
        fixture.timers.SetSkipsDisarmed(true);
        fixture.Start();
        fixture.Process(64, 0.0f);
    }
    void Settle(int ticks = kSettleTicks)
    {
        for (int i = 0; i < ticks; ++i) {
            fixture.timers.Tick();
            fixture.invoker.RunPending();
        }
    }
    bool Rests() { return fixture.timers.GetArmedCount() == 0 && !fixture.plug->GetInternals().IsAwake(); }

    CPlugFixture fixture;
};

// An instance that no editor shows and that the host does not call keeps no timer armed; every
// kind of host call wakes it (a block on the audio thread, a parameter, a state), and it rests
// again once the host is quiet.
TEST(CVST3PlugRestTest, AnIdleInstanceRestsAndEveryHostCallWakesIt)
{
    CPlugFixture source;
    auto* written = new CVST3MemoryStream;
    ASSERT_EQ(source.plug->getState(written), kResultOk);
    const std::string saved(written->GetData().begin(), written->GetData().end());
    written->release();

    struct SCase {
        const char* call;
        void (*run)(CPlugFixture& fixture, const std::string& state);
    };
    const SCase cases[] = {
        {"a block", [](CPlugFixture& f, const std::string&) { f.Process(64, 0.0f); }},
        {"a parameter", [](CPlugFixture& f, const std::string&) { (void)f.controller->setParamNormalized(1, 0.5); }},
        {"a state",
         [](CPlugFixture& f, const std::string& state) {
             auto* stream = new CTrickleStream(state);
             EXPECT_EQ(f.plug->setState(stream), kResultOk);
             stream->release();
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.call);
        CRestingPlug resting;
        ASSERT_GT(resting.fixture.timers.GetSignalledCount(), 0);
        resting.Settle();
        ASSERT_TRUE(resting.Rests());
        c.run(resting.fixture, saved);
        EXPECT_TRUE(resting.fixture.plug->GetInternals().IsAwake());
        EXPECT_GT(resting.fixture.timers.GetArmedCount(), 0);
        resting.Settle();
        EXPECT_TRUE(resting.Rests()) << "rests again";
    }
}

// The host sets the gain while it does not process: the woken ticks hand it to the core, whose
// level output (which follows the gain) the host then reads.
TEST(CVST3PlugRestTest, AParameterSetWhileRestingReachesTheCoreAtTheWokenTicks)
{
    CRestingPlug resting;
    resting.Settle();
    ASSERT_TRUE(resting.Rests());
    const double before = resting.fixture.controller->getParamNormalized(4);
    ASSERT_EQ(resting.fixture.controller->setParamNormalized(1, 0.75), kResultOk);
    resting.Settle(10);
    EXPECT_NE(resting.fixture.controller->getParamNormalized(4), before);
    EXPECT_NEAR(resting.fixture.controller->getParamNormalized(4), 0.75, 1e-6);
}

// An open editor shows values that the ticks keep up to date: it keeps the timers armed.
TEST(CVST3PlugRestTest, AnOpenEditorKeepsTheTimersTicking)
{
    CRestingPlug resting;
    auto& internals = resting.fixture.plug->GetInternals();
    internals.SetEditorOpen(true);
    resting.Settle();
    EXPECT_TRUE(internals.IsAwake());
    EXPECT_GT(resting.fixture.timers.GetArmedCount(), 0);
    internals.SetEditorOpen(false);
    resting.Settle();
    EXPECT_TRUE(resting.Rests());
}

} // namespace
} // namespace VeskExt::VST3Plugin
