// LumbraVST3's editor in a host of our own that knows nothing of our toolkit: the module loaded
// with dlopen, the view attached to a top-level window of the host's own X connection, its events
// served by the host's run loop (the descriptors and timers the editor registers), input through
// XTest, the parameter change seen through the edit controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3View.h"
#include "tests/plugins/foreignhost/CForeignHostSession.h"
#include "tests/plugins/foreignhost/CThreadRace.h"
#include "tests/plugins/foreignhost/Vst3HostObjects.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/plugins/foreignhost/ForeignHostChecks.h"

namespace Vesk::TestSupport::ForeignHost {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The module's instance in a host of our own, created as a host creates it; the view, when a test
// asks for one, set in the host's frame and sized before it is attached.
class Vst3ForeignHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
        std::string failure;
        ASSERT_TRUE(plugin.Create(session, failure)) << failure;
    }
    // The editor's view in the frame, and its size; null when the controller gives none.
    IPlugView* CreateSizedView(CHostFrame& frame, int& width, int& height)
    {
        IPlugView* view = plugin.controller->createView(kEditorViewType);
        ViewRect size{};
        if (view == nullptr || view->setFrame(&frame) != kResultOk || view->getSize(&size) != kResultOk)
            return view;
        width = size.right - size.left;
        height = size.bottom - size.top;
        return view;
    }

    CForeignHostSession session;
    CPluginInstance plugin;
};

TEST_F(Vst3ForeignHost, TheEditorOpensDrawsTakesInputKeepsItsSizeAndClosesTwentyTimes)
{
    IPlugView* view = plugin.controller->createView(kEditorViewType);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultOk);
    CHostFrame frame;
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    // Hosts size their window from the view before they attach it; that costs no connection and
    // no thread.
    const int socketsBefore = CForeignHostSession::CountOpenSockets();
    const int threadsBefore = CForeignHostSession::CountThreads();
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsBefore);
    EXPECT_EQ(CForeignHostSession::CountThreads(), threadsBefore);
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    EXPECT_EQ(width, kSkinWidth);
    EXPECT_EQ(height, kSkinHeight);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    CForeignHostWindow window(session.GetDisplayName(), width, height);
    ASSERT_TRUE(window.IsOpen());
    // Only an open editor holds a connection of its own: one for every editor of the process.
    const int socketsClosed = CForeignHostSession::CountOpenSockets();
    const int threadsClosed = CForeignHostSession::CountThreads();
    frame.window = &window;
    auto serve = [&] { frame.Serve(); };
    for (int cycle = 0; cycle < kOpenCycles; ++cycle) {
        SCOPED_TRACE("opening " + std::to_string(cycle + 1));
        ASSERT_EQ(view->attached(window.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsClosed + 1);
        EXPECT_EQ(frame.handlers.size(), 1u) << "the X connection is served by the host's loop";
        EXPECT_FALSE(frame.timers.empty());
        const ::Window child = WaitForTheEditorsWindow(window, serve);
        ASSERT_NE(child, 0u);
        int childWidth = 0;
        int childHeight = 0;
        ASSERT_TRUE(window.GetSize(child, childWidth, childHeight));
        EXPECT_EQ(childWidth, width);
        EXPECT_EQ(childHeight, height);
        if (cycle == 0) {
            ExpectDrawn(window, width, height, serve, "vst3-editor.ppm");
            auto value = [&](int index) { return plugin.controller->getParamNormalized(static_cast<ParamID>(index)); };
            ExpectClickAndKeyChangeAParameter(window, serve, plugin.FindParam(kMuteParamName), value);
            EXPECT_FALSE(plugin.handler.edits.empty()) << "the host heard the edits";
            ExpectChildKeepsItsPlaceAndSize(window, child, width, height, serve, plugin.FindParam(kMuteParamName), value);
        }
        ASSERT_EQ(view->removed(), kResultOk);
        EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window.GetChildren().empty(); }, serve));
        EXPECT_TRUE(frame.handlers.empty()) << "nothing left registered with the host's loop";
        EXPECT_TRUE(frame.timers.empty());
        EXPECT_EQ(CForeignHostSession::CountOpenSockets(), socketsClosed) << "the X connection closes with the last editor";
        EXPECT_EQ(CForeignHostSession::CountThreads(), threadsClosed) << "closing leaves no thread behind";
    }
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    EXPECT_EQ(frame.refs, 0) << "every reference to the frame was given back";
    view->release();
}

// The view is as large as the strips it shows and shows them up to its right edge; when the host
// raises the "Inputs" count while it is attached, it asks the frame for a wider size, which the
// host gives its window.
TEST_F(Vst3ForeignHost, TheEditorTakesTheSizeOfItsStripsAndAsksForMoreWhenTheInputsGrow)
{
    CHostFrame frame;
    int width = 0;
    int height = 0;
    IPlugView* view = CreateSizedView(frame, width, height);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(width, kSkinWidth);
    EXPECT_EQ(height, kSkinHeight);
    CForeignHostWindow window(session.GetDisplayName(), width, height);
    ASSERT_TRUE(window.IsOpen());
    frame.window = &window;
    auto serve = [&] { frame.Serve(); };
    const int inputs = plugin.FindParam(kInputsParamName);
    ASSERT_GE(inputs, 0);
    ASSERT_EQ(view->attached(window.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    const ::Window child = WaitForTheEditorsWindow(window, serve);
    ASSERT_NE(child, 0u);
    ExpectStripsUpToTheRightEdge(window, width, height, serve, "vst3-editor-strips.ppm");

    // Wider by two strips; the top bar may take fewer lines then.
    constexpr int kStrips = 3;
    const int wider = width + (kStrips - 1) * kStripStep;
    ASSERT_EQ(plugin.controller->setParamNormalized(static_cast<ParamID>(inputs), NormalizedInputs(kStrips)), kResultOk);
    ASSERT_TRUE(CForeignHostSession::ServeUntil(
        [&] { return !frame.resizes.empty() && frame.resizes.back().right - frame.resizes.back().left == wider; }, serve))
        << "resizeView for a width of " << wider;
    const int askedHeight = frame.resizes.back().bottom - frame.resizes.back().top;
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, wider);
    EXPECT_EQ(size.bottom - size.top, askedHeight);
    int childWidth = 0;
    int childHeight = 0;
    EXPECT_TRUE(CForeignHostSession::ServeUntil(
        [&] { return window.GetSize(child, childWidth, childHeight) && childWidth == wider && childHeight == askedHeight; },
        serve))
        << childWidth << " x " << childHeight;
    ExpectStripsUpToTheRightEdge(window, wider, askedHeight, serve, "vst3-editor-three-strips.ppm");
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view->release();
}

// A host whose window stands away from the screen's corner, and which makes it 40 px larger between
// openings: at every opening the editor's window sits at the corner of the host's at the size it
// announced, and it never asks the host for another size.
TEST_F(Vst3ForeignHost, AtEveryOpeningTheEditorSitsAtTheHostWindowsCornerAtItsOwnSize)
{
    CHostFrame frame;
    int width = 0;
    int height = 0;
    IPlugView* view = CreateSizedView(frame, width, height);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(width, 0);
    CForeignHostWindow window(session.GetDisplayName(), width, height, kHostX, kHostY);
    ASSERT_TRUE(window.IsOpen());
    frame.window = &window;
    auto serve = [&] { frame.Serve(); };
    const int mute = plugin.FindParam(kMuteParamName);
    for (int opening = 1; opening <= kPlacedOpenings; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_EQ(view->attached(window.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        const ::Window child = WaitForTheEditorsWindow(window, serve);
        ASSERT_NE(child, 0u);
        ExpectChildKeepsItsPlaceAndSize(window, child, width, height, serve, mute, [&](int index) {
            return plugin.controller->getParamNormalized(static_cast<ParamID>(index));
        });
        ASSERT_EQ(view->removed(), kResultOk);
        EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window.GetChildren().empty(); }, serve));
    }
    EXPECT_TRUE(frame.resizes.empty()) << "the editor asked the host for another size";
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view->release();
}

// A host that restores a state on a worker thread (a project loading in the background, an undo)
// while its GUI thread attaches and removes the editor: neither waits for the other for ever, and
// every restore succeeds. The two race for a minute.
TEST_F(Vst3ForeignHost, StatesRestoredOnAWorkerWhileTheEditorIsAttachedAndRemovedBlockNothing)
{
    CHostStream saved;
    ASSERT_EQ(plugin.component->getState(&saved), kResultOk);
    CHostFrame frame;
    int width = 0;
    int height = 0;
    IPlugView* view = CreateSizedView(frame, width, height);
    ASSERT_NE(view, nullptr);
    CForeignHostWindow window(session.GetDisplayName(), width, height);
    ASSERT_TRUE(window.IsOpen());
    frame.window = &window;
    auto serve = [&] { frame.Serve(); };

    CThreadRace race({"editor's thread", "restoring worker"}, kRaceLength, kStuckAfter);
    std::atomic<int> failedRestores{0};
    race.Run(
        [&] {
            ASSERT_EQ(view->attached(window.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
            (void)CForeignHostSession::ServeUntil([&] { return window.GetChildren().size() == 1; }, serve);
            ASSERT_EQ(view->removed(), kResultOk);
        },
        [&] {
            CHostStream state(saved.bytes);
            if (plugin.component->setState(&state) != kResultOk)
                ++failedRestores;
        });
    EXPECT_GT(race.GetRounds(0), 1);
    EXPECT_GT(race.GetRounds(1), 1);
    EXPECT_EQ(failedRestores.load(), 0);
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view->release();
}

// The host lists the factory presets the module ships in the root unit's program list ("Default"
// at least) and its program parameter names them; setting that parameter to "Default" after the
// state was changed brings back the state the instance started with.
TEST_F(Vst3ForeignHost, TheFactoryPresetsAreTheRootUnitsProgramListAndDefaultBringsBackTheStart)
{
    void* face = nullptr;
    ASSERT_EQ(plugin.controller->queryInterface(IUnitInfo::iid.bytes, &face), kResultOk);
    auto* units = static_cast<IUnitInfo*>(face);
    UnitInfo root{};
    ASSERT_EQ(units->getUnitInfo(0, root), kResultOk);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.id, root.programListId);
    EXPECT_EQ(std::u16string(list.name), u"Factory Presets");
    ASSERT_GE(list.programCount, 1);
    std::vector<std::u16string> names;
    for (int32 program = 0; program < list.programCount; ++program) {
        String128 name{};
        EXPECT_EQ(units->getProgramName(list.id, program, name), kResultOk);
        names.emplace_back(name);
    }
    const auto found = std::find(names.begin(), names.end(), u"Default");
    ASSERT_NE(found, names.end());
    units->release();

    ParamID presetId = 0;
    bool hasPresetParam = false;
    for (int32 index = 0; index < plugin.controller->getParameterCount(); ++index) {
        ParameterInfo info{};
        if (plugin.controller->getParameterInfo(index, info) == kResultOk &&
            (info.flags & ParameterInfo::kIsProgramChange) != 0 && info.unitId == kRootUnitId) {
            presetId = info.id;
            hasPresetParam = true;
            EXPECT_EQ(info.stepCount, list.programCount - 1);
        }
    }
    ASSERT_TRUE(hasPresetParam) << "no program parameter in the root unit";
    const ParamValue defaultValue =
        plugin.controller->plainParamToNormalized(presetId, static_cast<double>(found - names.begin()));
    String128 shown{};
    ASSERT_EQ(plugin.controller->getParamStringByValue(presetId, defaultValue, shown), kResultOk);
    EXPECT_EQ(std::u16string(shown), u"Default");

    CHostStream start;
    ASSERT_EQ(plugin.component->getState(&start), kResultOk);
    std::string edited = start.bytes;
    const size_t nickname = edited.find("\"YOUR NAME\"");
    ASSERT_NE(nickname, std::string::npos);
    edited.replace(nickname, 11, "\"SOMEONE\"  ");
    CHostStream changed(edited);
    ASSERT_EQ(plugin.component->setState(&changed), kResultOk);
    CHostStream before;
    ASSERT_EQ(plugin.component->getState(&before), kResultOk);
    ASSERT_NE(before.bytes, start.bytes);
    ASSERT_EQ(plugin.controller->setParamNormalized(presetId, defaultValue), kResultOk);
    CHostStream after;
    ASSERT_EQ(plugin.component->getState(&after), kResultOk);
    EXPECT_EQ(after.bytes, start.bytes);
}

// An instance that no editor was asked of leaves the XML library (and the network and TLS libraries
// it needs) unloaded; the editor's skin loads it, through the bundle's own copy of our reader.
TEST(Vst3ForeignHostTest, TheXmlLibraryIsLoadedByTheEditorsSkinNotByTheInstance)
{
    if (!CForeignHostSession::FindLoadedLibraries("libxerces-c").empty())
        GTEST_SKIP() << "another test of this process loaded the XML library first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    CPluginInstance plugin;
    std::string failure;
    ASSERT_TRUE(plugin.Create(session, failure)) << failure;
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libxerces-c"), testing::IsEmpty());
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libcurl"), testing::IsEmpty());

    IPlugView* view = plugin.controller->createView(kEditorViewType);
    ASSERT_NE(view, nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, kSkinWidth) << "the skin was read";
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("liblumbra_xmlreader"),
                testing::ElementsAre(std::string(LUMBRA_VST3_PLUGINS) +
                                     "/LumbraVST3.vst3/Contents/Resources/LumbraVST3 data/lib/liblumbra_xmlreader.so"));
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libxerces-c"), testing::SizeIs(1));
    view->release();
}

// An instance leaves the HTTP and TLS libraries unloaded: only a load-URL request loads them,
// through the bundle's HTTP client module.
TEST(Vst3ForeignHostTest, TheHttpAndTlsLibrariesAreNotLoadedByAnInstance)
{
    constexpr const char* kLibraries[] = {"libcpp-httplib", "libssl", "libcrypto", "liblumbra_httpget"};
    for (const char* library : kLibraries)
        if (!CForeignHostSession::FindLoadedLibraries(library).empty())
            GTEST_SKIP() << "another test of this process loaded " << library << " first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    CPluginInstance plugin;
    std::string failure;
    ASSERT_TRUE(plugin.Create(session, failure)) << failure;
    for (const char* library : kLibraries) {
        SCOPED_TRACE(library);
        EXPECT_THAT(CForeignHostSession::FindLoadedLibraries(library), testing::IsEmpty());
    }
}

// An instance leaves the editor's drawing libraries, TagLib, the sound-file library, the script
// and formula libraries, the network link's codec and port mapper, and the FFT and sample-rate
// libraries unloaded: the module reaches them through stubs that load them at their first call.
// The editor's first drawing loads the drawing stack from the system's own copy (X11 is the
// host's already). The sanitizer builds' modules need the script libraries, and load them with
// themselves.
TEST(Vst3ForeignHostTest, TheEditorsDrawingLibrariesAreLoadedByItsFirstDrawingNotByTheInstance)
{
    if (!CForeignHostSession::FindLoadedLibraries("libcairo").empty())
        GTEST_SKIP() << "another test of this process loaded the drawing libraries first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    CPluginInstance plugin;
    std::string failure;
    ASSERT_TRUE(plugin.Create(session, failure)) << failure;
    std::vector<const char*> unloaded = {"libcairo",   "libpango-1.0", "libglib-2.0",  "libfontconfig", "libpng16",
                                         "libEGL",     "libOpenGL",    "libGLU",       "libtag",        "libsndfile",
                                         "libantlr3c", "libwavpack",   "libminiupnpc", "libfftw3f",     "libsamplerate"};
    if (LUMBRA_DEFERRED_SCRIPTS)
        unloaded.push_back("libangelscript");
    for (const char* library : unloaded) {
        SCOPED_TRACE(library);
        EXPECT_THAT(CForeignHostSession::FindLoadedLibraries(library), testing::IsEmpty());
    }

    IPlugView* view = plugin.controller->createView(kEditorViewType);
    ASSERT_NE(view, nullptr);
    CHostFrame frame;
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    CForeignHostWindow window(session.GetDisplayName(), size.right - size.left, size.bottom - size.top);
    ASSERT_TRUE(window.IsOpen());
    frame.window = &window;
    auto serve = [&] { frame.Serve(); };
    ASSERT_EQ(view->attached(window.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(CForeignHostSession::ServeUntil(
        [&] { return !CForeignHostSession::FindLoadedLibraries("libpangocairo-1.0").empty(); }, serve))
        << "the editor drew its skin";
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libcairo"), testing::SizeIs(1));
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(CForeignHostSession::ServeUntil([&] { return window.GetChildren().empty(); }, serve));
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view->release();
}

constexpr const char* kGainPluginId = "pluginID=\"{6975E4CA-410C-48A8-BE71-1815302743C8}\"";

// The plug-in's state (its length, then its document) with the first insert slot's empty value
// made the built-in gain, oversampled twice; empty when the state holds no such slot.
std::string WithAnOversampledGainInTheFirstSlot(const std::string& state)
{
    if (state.size() < 4)
        return {};
    std::string document = state.substr(4);
    const std::string emptySlot = "<obj0 isNull=\"0\" type=\"{161949FE-1A10-44e5-80F6-0B946CA65F5B}\">"
                                  "<Y29udGVudHsxNjE5NDlGRS0xQTEwLTQ0ZTUtODBGNi0wQjk0NkNBNjVGNUJ9/></obj0>";
    const size_t at = document.find(emptySlot);
    if (at == std::string::npos)
        return {};
    document.replace(at, emptySlot.size(),
                     std::string("<obj0 isNull=\"0\" type=\"{3E2902C6-FFDD-448D-8848-B2BE23C77690}\">"
                                 "<Y29udGVudHszRTI5MDJDNi1GRkRELTQ0OEQtODg0OC1CMkJFMjNDNzc2OTB9 oversamplingRatio=\"2\" "
                                 "oversamplingQuality=\"1\" infiniteTail=\"0\" latency=\"-1\" type=\"Builtin\" ") +
                         kGainPluginId + " savedState=\"0\" pluginName=\"Gain\"/></obj0>");
    const int32 length = static_cast<int32>(document.size());
    return std::string(reinterpret_cast<const char*>(&length), 4) + document;
}

// A note on an event bus, as a host hands it over: on and off with their offsets and pitch.
Event MakeNote(bool on, int32 offset, int16 pitch)
{
    Event event{};
    event.sampleOffset = offset;
    event.type = on ? Event::kNoteOnEvent : Event::kNoteOffEvent;
    if (on)
        event.noteOn = NoteOnEvent{0, pitch, 0.0f, 100.0f / 127.0f, 0, -1};
    else
        event.noteOff = NoteOffEvent{0, pitch, 0.0f, -1, 0.0f};
    return event;
}

// An insert on a track with a synth after it: the notes the host sends in come out again at the
// same offsets (nothing takes them by default), so the synth plays.
TEST_F(Vst3ForeignHost, TheHostsMIDIThatNothingTakesLeavesThePlugIn)
{
    constexpr int32 kBlock = 256;
    CActiveProcessor processor(*plugin.component, kBlock, true);
    ASSERT_TRUE(processor.IsActive());
    CHostEventList in;
    CHostEventList out;
    in.events = {MakeNote(true, 12, 60), MakeNote(false, 200, 60)};
    ProcessData data = processor.Data();
    data.inputEvents = &in;
    data.outputEvents = &out;
    ASSERT_EQ(processor.Get().process(data), kResultOk);
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(out.events[0].type, Event::kNoteOnEvent);
    EXPECT_EQ(out.events[0].sampleOffset, 12);
    EXPECT_EQ(out.events[0].noteOn.pitch, 60);
    EXPECT_NEAR(out.events[0].noteOn.velocity, 100.0f / 127.0f, 1e-6);
    EXPECT_EQ(out.events[1].type, Event::kNoteOffEvent);
    EXPECT_EQ(out.events[1].sampleOffset, 200);
    EXPECT_EQ(out.events[1].noteOff.pitch, 60);
}

// A host that loads the plug-in and removes it again, fifty times in one process (the user tries
// it on a track and takes it off): the module entered and left, the instance created, its
// parameters listed and shown as a host lists them, its state handed back, set up, activated and
// processed, then ended. After the first rounds, which start what the process keeps for every
// instance, a round keeps nothing on the heap.
TEST(Vst3ForeignHostTest, LoadingAndRemovingItFiftyTimesKeepsNothingPerRound)
{
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    std::string failure;
    ASSERT_NE(session.LoadModule(kModule, failure), nullptr) << failure;
    auto exit = session.Find<bool (*)()>("ModuleExit");
    ASSERT_NE(exit, nullptr);
    auto round = [&] {
        CPluginInstance plugin;
        std::string why;
        ASSERT_TRUE(plugin.Create(session, why)) << why;
        for (int32 index = 0; index < plugin.controller->getParameterCount(); ++index) {
            ParameterInfo info{};
            (void)plugin.controller->getParameterInfo(index, info);
            String128 text{};
            (void)plugin.controller->getParamStringByValue(info.id, plugin.controller->getParamNormalized(info.id), text);
        }
        CHostStream state;
        ASSERT_EQ(plugin.component->getState(&state), kResultOk);
        CHostStream again(state.bytes);
        ASSERT_EQ(plugin.component->setState(&again), kResultOk);
        again.position = 0;
        (void)plugin.controller->setComponentState(&again);
        CActiveProcessor processor(*plugin.component, 256);
        ASSERT_TRUE(processor.IsActive());
        ProcessData data = processor.Data();
        for (int block = 0; block < 8; ++block)
            (void)processor.Get().process(data);
        EXPECT_TRUE(plugin.handler.restarts.empty()) << "a fresh instance asked the host to restart it";
        EXPECT_TRUE(plugin.handler.edits.empty()) << "a fresh instance edited its parameters";
    };
    auto roundWithTheModule = [&] {
        round();
        ASSERT_TRUE(exit());
    };
    EXPECT_LT(CForeignHostSession::MeasureHeapBytesPerRound(roundWithTheModule), kNoiseBytesPerRound) << "bytes kept per round";
}

// The sample-rate library is the module's through stubs as well, and called on the audio thread:
// a state that oversamples the first insert slot (a built-in gain) loads it, with the FFT library
// of its group, at the set-up, and the blocks the host then processes go through the converters,
// each call straight to the library.
TEST(Vst3ForeignHostTest, AnOversampledSlotLoadsTheSampleRateLibraryAtTheSetUpAndProcessesThroughIt)
{
    if (!CForeignHostSession::FindLoadedLibraries("libsamplerate").empty())
        GTEST_SKIP() << "another test of this process loaded the sample-rate library first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    CPluginInstance plugin;
    std::string failure;
    ASSERT_TRUE(plugin.Create(session, failure)) << failure;

    CHostStream saved;
    ASSERT_EQ(plugin.component->getState(&saved), kResultOk);
    CHostStream state(WithAnOversampledGainInTheFirstSlot(saved.bytes));
    ASSERT_FALSE(state.bytes.empty()) << saved.bytes.substr(0, 2000);
    ASSERT_EQ(plugin.component->setState(&state), kResultOk);
    CHostStream again;
    ASSERT_EQ(plugin.component->getState(&again), kResultOk);
    EXPECT_NE(again.bytes.find(kGainPluginId), std::string::npos) << "the slot holds the gain";
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libsamplerate"), testing::IsEmpty());
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libfftw3f"), testing::IsEmpty());

    constexpr int32 kBlock = 256;
    CActiveProcessor processor(*plugin.component, kBlock);
    ASSERT_TRUE(processor.IsActive());
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libsamplerate"), testing::SizeIs(1));
    EXPECT_THAT(CForeignHostSession::FindLoadedLibraries("libfftw3f"), testing::SizeIs(1)) << "the FFT library is of its group";
    EXPECT_GT(processor.Get().getLatencySamples(), 0U) << "the slot's converters delay the strip";

    CHostBuses& buses = processor.GetBuses();
    ProcessData data = processor.Data();
    double peak = 0.0;
    for (int block = 0; block < 200; ++block) {
        for (auto& channel : buses.channels[kInput][0])
            for (int32 s = 0; s < kBlock; ++s)
                channel[static_cast<size_t>(s)] = 0.25f * std::sin(0.05f * static_cast<float>(block * kBlock + s));
        ASSERT_EQ(processor.Get().process(data), kResultOk);
        for (const auto& channel : buses.channels[kOutput][0])
            for (float sample : channel) {
                ASSERT_TRUE(std::isfinite(sample));
                peak = std::max(peak, static_cast<double>(std::fabs(sample)));
            }
    }
    EXPECT_GT(peak, 0.1) << "the tone came through";
}

// An instance that no editor was asked of reads no font configuration (fontconfig maps its font
// caches when it starts); the editor's skin starts it, for the system font its texts begin with.
TEST(Vst3ForeignHostTest, TheFontConfigurationIsReadByTheEditorsSkinNotByTheInstance)
{
    constexpr const char* kFontCaches = "/fontconfig/";
    if (CForeignHostSession::CountMappedFiles(kFontCaches) > 0)
        GTEST_SKIP() << "another test of this process read the font configuration first (CTest runs this test alone)";
    CForeignHostSession session;
    ASSERT_TRUE(session.IsRunning()) << session.GetFailure();
    CPluginInstance plugin;
    std::string failure;
    ASSERT_TRUE(plugin.Create(session, failure)) << failure;
    EXPECT_EQ(CForeignHostSession::CountMappedFiles(kFontCaches), 0);

    IPlugView* view = plugin.controller->createView(kEditorViewType);
    ASSERT_NE(view, nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, kSkinWidth) << "the skin was read";
    const int mapped = CForeignHostSession::CountMappedFiles(kFontCaches);
    view->release();
    if (mapped == 0)
        GTEST_SKIP() << "fontconfig maps no cache file here: when it starts cannot be seen";
}

} // namespace
} // namespace Vesk::TestSupport::ForeignHost
