// LumbraVST's editor in a host of our own that knows nothing of our toolkit: the module loaded
// with dlopen, the editor opened in a top-level window of the host's own X connection, its events
// served by effEditIdle (or, for a host that gives none, by the editor's own timer), input through
// XTest, the parameter change seen through the effect and the host's automation callback.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst2/Vst2Interface.h"
#include "tests/plugins/foreignhost/CForeignHostSession.h"
#include "tests/plugins/foreignhost/CThreadRace.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/plugins/foreignhost/ForeignHostChecks.h"

namespace Vesk::TestSupport::ForeignHost {
namespace {

using namespace Vesk::Platform::Vst2;

const std::string kModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";

// What the plug-in told the host (one plug-in at a time), from any of the host's threads.
struct CHostCalls {
    std::vector<int32_t> automated;
    std::vector<std::pair<VstIntPtr, VstIntPtr>> sizes;
    // The MIDI the plug-in sent: (delta frames, the three bytes).
    std::vector<std::pair<int32_t, std::array<unsigned char, 3>>> midi;
};
CHostCalls g_calls;
std::mutex g_callsLock;

VstIntPtr HostCallback(AEffect*, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float)
{
    std::lock_guard<std::mutex> lock(g_callsLock);
    switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterAutomate: g_calls.automated.push_back(index); return 0;
    case audioMasterSizeWindow: g_calls.sizes.emplace_back(index, value); return 1;
    case audioMasterProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        for (int32_t i = 0; events != nullptr && i < events->numEvents; ++i) {
            const auto* event = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
            if (event != nullptr && event->type == kVstMidiType)
                g_calls.midi.push_back(
                    {event->deltaFrames,
                     {static_cast<unsigned char>(event->midiData[0]), static_cast<unsigned char>(event->midiData[1]),
                      static_cast<unsigned char>(event->midiData[2])}});
        }
        return 1;
    }
    default: return 0;
    }
}

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

int FindParam(AEffect* effect, const char* name)
{
    for (int32_t index = 0; index < effect->numParams; ++index) {
        char text[64] = {};
        (void)Dispatch(effect, effGetParamName, index, 0, text);
        if (std::strcmp(text, name) == 0)
            return index;
    }
    return -1;
}

// The module's effect, opened as a host opens it, and the host's window sized from the rectangle
// the editor gives before it opens.
class Vst2ForeignHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.IsRunning()) << m_session.GetFailure();
        std::string failure;
        ASSERT_NE(m_session.LoadModule(kModule, failure), nullptr) << failure;
        auto entry = m_session.Find<EntryProc>("VSTPluginMain");
        ASSERT_NE(entry, nullptr);
        g_calls = {};
        effect = entry(&HostCallback);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->flags & effFlagsHasEditor, 0);
        (void)Dispatch(effect, effOpen);
        ERect* rect = nullptr;
        ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        EXPECT_EQ(width, kSkinWidth);
        EXPECT_EQ(height, kSkinHeight);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        window = std::make_unique<CForeignHostWindow>(m_session.GetDisplayName(), width, height);
        ASSERT_TRUE(window->IsOpen());
    }
    void TearDown() override
    {
        window.reset();
        if (effect != nullptr)
            (void)Dispatch(effect, effClose);
    }
    // The editor's window inside the host's, once the server has it; 0 when it never came.
    ::Window WaitForChild(const ServeFunction& serve) { return WaitForTheEditorsWindow(*window, serve); }

    // The state as the host saves it (the XML text with its terminating zero).
    std::string Chunk()
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
        return size > 0 && data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                                           : std::string();
    }

    CForeignHostSession m_session;
    AEffect* effect = nullptr;
    int width = 0;
    int height = 0;
    std::unique_ptr<CForeignHostWindow> window;
};

TEST_F(Vst2ForeignHost, TheEditorOpensDrawsTakesInputKeepsItsSizeAndClosesTwentyTimes)
{
    const int socketsClosed = CForeignHostSession::CountOpenSockets();
    // The host's loop: its own connection, and the editor's idle time.
    auto serve = [&] {
        pollfd fd{window->GetFileDescriptor(), POLLIN, 0};
        (void)poll(&fd, 1, 5);
        window->DrainEvents();
        (void)Dispatch(effect, effEditIdle);
    };
    for (int cycle = 0; cycle < kOpenCycles; ++cycle) {
        SCOPED_TRACE("opening " + std::to_string(cycle + 1));
        ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
        EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsClosed + 1);
        const ::Window child = WaitForChild(serve);
        ASSERT_NE(child, 0u);
        int childWidth = 0;
        int childHeight = 0;
        ASSERT_TRUE(window->GetSize(child, childWidth, childHeight));
        EXPECT_EQ(childWidth, width);
        EXPECT_EQ(childHeight, height);
        if (cycle == 0) {
            ExpectDrawn(*window, width, height, serve, "vst2-editor.ppm");
            const int mute = FindParam(effect, kMuteParamName);
            ExpectClickAndKeyChangeAParameter(*window, serve, mute,
                                              [&](int index) { return effect->getParameter(effect, index); });
            EXPECT_NE(std::find(g_calls.automated.begin(), g_calls.automated.end(), mute), g_calls.automated.end())
                << "the host heard the edits";
            ExpectChildKeepsItsPlaceAndSize(*window, child, width, height, serve, mute,
                                            [&](int index) { return effect->getParameter(effect, index); });
        }
        (void)Dispatch(effect, effEditClose);
        EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window->GetChildren().empty(); }, serve));
        EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsClosed) << "the X connection closes with the last editor";
    }
}

// The editor is as large as the strips it shows (the rectangle before opening, SetUp), shows them
// up to its right edge, and asks the host for a wider window when the host raises the "Inputs"
// count while it is open, as a host sizes its window from that request.
TEST_F(Vst2ForeignHost, TheEditorTakesTheSizeOfItsStripsAndAsksForMoreWhenTheInputsGrow)
{
    auto serve = [&] {
        pollfd fd{window->GetFileDescriptor(), POLLIN, 0};
        (void)poll(&fd, 1, 5);
        window->DrainEvents();
        (void)Dispatch(effect, effEditIdle);
    };
    const int inputs = FindParam(effect, kInputsParamName);
    ASSERT_GE(inputs, 0);
    ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
    const ::Window child = WaitForChild(serve);
    ASSERT_NE(child, 0u);
    ExpectStripsUpToTheRightEdge(*window, width, height, serve, "vst2-editor-strips.ppm");

    // Wider by two strips; the top bar may take fewer lines then.
    constexpr int kStrips = 3;
    const int wider = width + (kStrips - 1) * kStripStep;
    int askedHeight = 0;
    auto asked = [&] {
        std::lock_guard<std::mutex> lock(g_callsLock);
        for (const auto& [askedWidth, heightAsked] : g_calls.sizes)
            askedHeight = askedWidth == wider ? static_cast<int>(heightAsked) : askedHeight;
        return askedHeight > 0;
    };
    effect->setParameter(effect, inputs, static_cast<float>(NormalizedInputs(kStrips)));
    ASSERT_TRUE(CForeignHostSession::ServeUntil(asked, serve)) << "audioMasterSizeWindow for a width of " << wider;
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, wider);
    EXPECT_EQ(rect->bottom - rect->top, askedHeight);
    window->Resize(wider, askedHeight);
    int childWidth = 0;
    int childHeight = 0;
    EXPECT_TRUE(CForeignHostSession::ServeUntil(
        [&] { return window->GetSize(child, childWidth, childHeight) && childWidth == wider && childHeight == askedHeight; },
        serve))
        << childWidth << " x " << childHeight;
    ExpectStripsUpToTheRightEdge(*window, wider, askedHeight, serve, "vst2-editor-three-strips.ppm");
    (void)Dispatch(effect, effEditClose);
}

// A host whose window stands away from the screen's corner, and which makes it 40 px larger between
// openings: at every opening the editor's window sits at the corner of the host's at the size it
// announced, and it never asks the host for another size.
TEST_F(Vst2ForeignHost, AtEveryOpeningTheEditorSitsAtTheHostWindowsCornerAtItsOwnSize)
{
    window = std::make_unique<CForeignHostWindow>(m_session.GetDisplayName(), width, height, kHostX, kHostY);
    ASSERT_TRUE(window->IsOpen());
    auto serve = [&] {
        pollfd fd{window->GetFileDescriptor(), POLLIN, 0};
        (void)poll(&fd, 1, 5);
        window->DrainEvents();
        (void)Dispatch(effect, effEditIdle);
    };
    const int mute = FindParam(effect, kMuteParamName);
    for (int opening = 1; opening <= kPlacedOpenings; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
        const ::Window child = WaitForChild(serve);
        ASSERT_NE(child, 0u);
        ExpectChildKeepsItsPlaceAndSize(*window, child, width, height, serve, mute,
                                        [&](int index) { return effect->getParameter(effect, index); });
        (void)Dispatch(effect, effEditClose);
        EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window->GetChildren().empty(); }, serve));
    }
    for (const auto& [asked, askedHeight] : g_calls.sizes) {
        EXPECT_EQ(asked, width) << "audioMasterSizeWindow asked for another width";
        EXPECT_EQ(askedHeight, height);
    }
}

// A host that restores a chunk on a thread of its own (a project loading in the background, an
// undo) while its GUI thread opens and closes the editor: neither waits for the other for ever, and
// every restore succeeds. The two race for a minute.
TEST_F(Vst2ForeignHost, ChunksRestoredOnAnotherThreadWhileTheEditorOpensAndClosesBlockNothing)
{
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 1);
    const std::string chunk(static_cast<const char*>(data), static_cast<size_t>(size));
    auto serve = [&] {
        window->DrainEvents();
        (void)Dispatch(effect, effEditIdle);
    };
    CThreadRace race({"editor's thread", "restoring thread"}, kRaceLength, kStuckAfter);
    std::atomic<int> failedRestores{0};
    race.Run(
        [&] {
            ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
            (void)WaitForChild(serve);
            (void)Dispatch(effect, effEditClose);
        },
        [&] {
            std::string copy = chunk;
            if (Dispatch(effect, effSetChunk, 0, size, copy.data()) != 1)
                ++failedRestores;
        });
    EXPECT_GT(race.GetRounds(0), 1);
    EXPECT_GT(race.GetRounds(1), 1);
    EXPECT_EQ(failedRestores.load(), 0);
}

// The host lists the factory presets the module ships as its programs ("Default" at least, the
// current one at the start), and choosing "Default" after the state was changed brings back the
// state the instance started with.
TEST_F(Vst2ForeignHost, TheFactoryPresetsAreItsProgramsAndDefaultBringsBackTheStart)
{
    ASSERT_GE(effect->numPrograms, 1);
    std::vector<std::string> names;
    for (int32_t program = 0; program < effect->numPrograms; ++program) {
        char name[kVstMaxProgNameLen + 1] = {};
        EXPECT_EQ(Dispatch(effect, effGetProgramNameIndexed, program, 0, name), 1);
        names.emplace_back(name);
    }
    const auto found = std::find(names.begin(), names.end(), "Default");
    ASSERT_NE(found, names.end());
    char current[kVstMaxProgNameLen + 1] = {};
    (void)Dispatch(effect, effGetProgramName, 0, 0, current);
    EXPECT_STREQ(current, "Default");

    const std::string start = Chunk();
    std::string changed = start;
    const size_t nickname = changed.find("\"YOUR NAME\"");
    ASSERT_NE(nickname, std::string::npos);
    changed.replace(nickname, 11, "\"SOMEONE ELSE\"");
    ASSERT_EQ(Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(changed.size()), changed.data()), 1);
    const int trim = FindParam(effect, "IN1 Trim");
    ASSERT_GE(trim, 0);
    effect->setParameter(effect, trim, 0.9f);
    ASSERT_NE(Chunk(), start);
    (void)Dispatch(effect, effSetProgram, 0, found - names.begin());
    EXPECT_EQ(Chunk(), start);
}

// An insert on a track with a synth after it: the MIDI the host sends in comes out again at the
// same frames (nothing takes it by default), so the synth plays.
TEST_F(Vst2ForeignHost, TheHostsMIDIThatNothingTakesLeavesThePlugIn)
{
    constexpr int32_t kFrames = 256;
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    (void)Dispatch(effect, effSetBlockSize, 0, kFrames);
    (void)Dispatch(effect, effMainsChanged, 0, 1);
    std::vector<std::vector<float>> in(static_cast<size_t>(effect->numInputs), std::vector<float>(kFrames, 0.0f));
    std::vector<std::vector<float>> out(static_cast<size_t>(effect->numOutputs), std::vector<float>(kFrames, 0.0f));
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    for (auto& channel : in)
        inputs.push_back(channel.data());
    for (auto& channel : out)
        outputs.push_back(channel.data());
    const std::vector<std::pair<int32_t, std::array<unsigned char, 3>>> sent = {
        {12, {0x90, 60, 100}}, {40, {0xB0, 1, 64}}, {200, {0x80, 60, 0}}};
    std::vector<VstMidiEvent> records(sent.size());
    std::vector<unsigned char> storage(sizeof(VstEvents) + sent.size() * sizeof(VstEvent*));
    auto* events = reinterpret_cast<VstEvents*>(storage.data());
    events->numEvents = static_cast<int32_t>(sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        records[i] = VstMidiEvent{};
        records[i].type = kVstMidiType;
        records[i].byteSize = sizeof(VstMidiEvent);
        records[i].deltaFrames = sent[i].first;
        for (int b = 0; b < 3; ++b)
            records[i].midiData[b] = static_cast<char>(sent[i].second[static_cast<size_t>(b)]);
        events->events[static_cast<int32_t>(i)] = reinterpret_cast<VstEvent*>(&records[i]);
    }
    g_calls.midi.clear();
    ASSERT_EQ(Dispatch(effect, effProcessEvents, 0, 0, events), 1);
    effect->processReplacing(effect, inputs.data(), outputs.data(), kFrames);
    EXPECT_EQ(g_calls.midi, sent);
    (void)Dispatch(effect, effMainsChanged, 0, 0);
}

// Hosts often destroy their window before they close the editor: that ends nothing, and the
// connection still closes with the editor.
TEST_F(Vst2ForeignHost, AHostWindowDestroyedBeforeTheEditorClosesEndsNothing)
{
    const int socketsWithoutHost = CForeignHostSession::CountOpenSockets() - 1;
    auto idle = [&] { (void)Dispatch(effect, effEditIdle); };
    ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
    ASSERT_NE(WaitForChild([&] {
                  window->DrainEvents();
                  idle();
              }),
              0u);
    window.reset();
    for (int pass = 0; pass < 50; ++pass)
        idle();
    (void)Dispatch(effect, effEditClose);
    EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsWithoutHost);
}

// A host that loads the module by a path relative to its current folder (and then changes folder):
// the module finds its data beside itself, not beside the host's program, so it has its editor and
// the editor its skin.
TEST(Vst2ForeignHostTest, AModuleLoadedByARelativePathFindsItsData)
{
    if (!CForeignHostSession::FindLoadedLibraries("LumbraVST.so").empty())
        GTEST_SKIP() << "another test of this process loaded the module first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    const std::filesystem::path module(kModule);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(module.parent_path());
    std::string failure;
    void* loaded = session.LoadModule("./" + module.filename().string(), failure);
    std::filesystem::current_path(before);
    ASSERT_NE(loaded, nullptr) << failure;
    auto entry = session.Find<EntryProc>("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    AEffect* effect = entry(&HostCallback);
    ASSERT_NE(effect, nullptr);
    (void)Dispatch(effect, effOpen);
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0) << "the module found no editor";
    ERect* rect = nullptr;
    if ((effect->flags & effFlagsHasEditor) != 0) {
        ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right - rect->left, kSkinWidth) << "the editor read its skin";
        EXPECT_EQ(rect->bottom - rect->top, kSkinHeight);
    }
    (void)Dispatch(effect, effClose);
}

// A host that loads the plug-in and removes it again, fifty times in one process (the user tries
// it on a track and takes it off: created, opened, set up, resumed and processed, its state saved,
// suspended and closed): after the first rounds, which start what the process keeps for every
// instance (the shared worker pool grows to what the blocks ask of it), a round keeps nothing on
// the heap.
TEST_F(Vst2ForeignHost, LoadingAndRemovingItFiftyTimesKeepsNothingPerRound)
{
    auto entry = m_session.Find<EntryProc>("VSTPluginMain");
    constexpr int32_t kFrames = 256;
    std::vector<float> silence(kFrames, 0.0f);
    std::vector<std::vector<float>> out(8, std::vector<float>(kFrames));
    std::vector<float*> outputs;
    for (auto& channel : out)
        outputs.push_back(channel.data());
    auto round = [&] {
        AEffect* instance = entry(&HostCallback);
        ASSERT_NE(instance, nullptr);
        ASSERT_LE(instance->numOutputs, static_cast<int32_t>(outputs.size()));
        (void)Dispatch(instance, effOpen);
        instance->dispatcher(instance, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        (void)Dispatch(instance, effSetBlockSize, 0, kFrames);
        (void)Dispatch(instance, effMainsChanged, 0, 1);
        std::vector<float*> inputs(static_cast<size_t>(instance->numInputs), silence.data());
        for (int block = 0; block < 8; ++block)
            instance->processReplacing(instance, inputs.data(), outputs.data(), kFrames);
        void* chunk = nullptr;
        (void)Dispatch(instance, effGetChunk, 0, 0, &chunk);
        (void)Dispatch(instance, effMainsChanged, 0, 0);
        (void)Dispatch(instance, effClose);
    };
    EXPECT_LT(CForeignHostSession::MeasureHeapBytesPerRound(round), kNoiseBytesPerRound) << "bytes kept per round";
}

// A host whose toolkit runs the GLib main loop on its GUI thread and never calls effEditIdle: the
// editor's own timer serves it there.
TEST_F(Vst2ForeignHost, WithoutIdleCallsTheEditorIsServedByItsOwnTimer)
{
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(glib, nullptr) << dlerror();
    auto iterate = reinterpret_cast<int (*)(void*, int)>(dlsym(glib, "g_main_context_iteration"));
    ASSERT_NE(iterate, nullptr);
    auto serve = [&] {
        pollfd fd{window->GetFileDescriptor(), POLLIN, 0};
        (void)poll(&fd, 1, 5);
        window->DrainEvents();
        while (iterate(nullptr, 0) != 0) {
        }
    };
    ASSERT_EQ(Dispatch(effect, effEditOpen, 0, 0, window->GetHandle()), 1);
    ASSERT_NE(WaitForChild(serve), 0u);
    ExpectDrawn(*window, width, height, serve, "vst2-editor-own-timer.ppm");
    ExpectClickAndKeyChangeAParameter(*window, serve, FindParam(effect, kMuteParamName),
                                      [&](int index) { return effect->getParameter(effect, index); });
    (void)Dispatch(effect, effEditClose);
    EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window->GetChildren().empty(); }, serve));
    dlclose(glib);
}

} // namespace
} // namespace Vesk::TestSupport::ForeignHost
