// The plug-in modules as a host sees them: loaded from the build tree by our own VST3 host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst3/CVST3EditorAdapter.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "audio/pluginhost/vst3/IQVAExtensionInterface.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "tests/fixtures/Vst3TestProduct/Vst3TestProductIds.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/X11WindowGrab.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vesk::Audio::VST3Host::CVST3EditorAdapter;
using Vesk::Audio::VST3Host::CVST3MemoryStream;
using Vesk::Audio::VST3Host::CVST3Module;
using Vesk::Audio::VST3Host::CVST3PluginAdapter;

const std::string kProductBundle = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3";
const std::string kTestBundle = std::string(LUMBRA_VST3_FIXTURES) + "/LumbraVST3Test.vst3";

Vst3Iid ProductClass()
{
    using Vesk::Audio::Plugin::Identifiers::kVST3ClassWords;
    return MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]);
}

TEST(LumbraVST3LoopbackTest, TheProductModuleDescribesItsOneClass)
{
    CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    IPluginFactory* factory = module.GetFactory();
    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Tarnwick Audio");
    EXPECT_STREQ(info.url, "");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(factory->countClasses(), 1);
    void* face = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid.bytes, &face), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(face);
    PClassInfo2 classInfo{};
    ASSERT_EQ(factory2->getClassInfo2(0, &classInfo), kResultOk);
    EXPECT_EQ(std::memcmp(classInfo.cid, ProductClass().bytes, sizeof(TUID)), 0);
    EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_STREQ(classInfo.name, "Tarnwick's Lumbra");
    EXPECT_STREQ(classInfo.subCategories, "Fx");
    EXPECT_STREQ(classInfo.vendor, "Tarnwick Audio");
    EXPECT_STREQ(classInfo.version, "1.41");
    EXPECT_STREQ(classInfo.sdkVersion, "VST 3.7.9");
    factory2->release();
    // A second hold on the module gets the same factory.
    CVST3Module second;
    ASSERT_TRUE(second.Load(kProductBundle.c_str()));
    EXPECT_EQ(second.GetFactory(), factory);
}

TEST(LumbraVST3LoopbackTest, TheProductAnswersTheExtensionAndRoundTripsItsState)
{
    CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    void* object = nullptr;
    ASSERT_EQ(module.GetFactory()->createInstance(ProductClass().bytes, IComponent::iid.bytes, &object), kResultOk);
    auto* component = static_cast<IComponent*>(object);
    void* face = nullptr;
    ASSERT_EQ(component->queryInterface(Vesk::Audio::VST3Host::IQVAExtensionInterface::iid.bytes, &face), kResultOk);
    auto* extension = static_cast<Vesk::Audio::VST3Host::IQVAExtensionInterface*>(face);
    int32 level = 0;
    int32 size = 4;
    EXPECT_EQ(extension->Handle(0, &level, &size), 1);
    EXPECT_EQ(level, 2);
    extension->release();

    auto* saved = new CVST3MemoryStream;
    ASSERT_EQ(component->getState(saved), kResultOk);
    const auto& bytes = saved->GetData();
    ASSERT_GT(bytes.size(), 4u);
    int32 length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(static_cast<size_t>(length), bytes.size() - 4);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bytes.data()) + 4) + 1, static_cast<size_t>(length));
    EXPECT_EQ(bytes.back(), 0);
    auto* again = new CVST3MemoryStream(bytes.data(), bytes.size());
    EXPECT_EQ(component->setState(again), kResultOk);
    again->release();
    const int32 zero = 0;
    auto* empty = new CVST3MemoryStream(&zero, sizeof zero);
    EXPECT_EQ(component->setState(empty), kInvalidArgument);
    empty->release();
    saved->release();
    component->release();
}

// The plug-in mixer's buses as a host reads them: two stereo records a side, the second
// "Unused" until the host's arrangements choose a layout with the side chain or the aux pair.
TEST(LumbraVST3LoopbackTest, TheProductPublishesThePlugInMixersStereoPairs)
{
    CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    void* object = nullptr;
    ASSERT_EQ(module.GetFactory()->createInstance(ProductClass().bytes, IComponent::iid.bytes, &object), kResultOk);
    auto* component = static_cast<IComponent*>(object);
    void* face = nullptr;
    ASSERT_EQ(component->queryInterface(IAudioProcessor::iid.bytes, &face), kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(face);
    ASSERT_EQ(component->getBusCount(kAudio, kInput), 2);
    ASSERT_EQ(component->getBusCount(kAudio, kOutput), 2);
    auto describe = [&](int32 direction, int32 index) {
        BusInfo bus{};
        EXPECT_EQ(component->getBusInfo(kAudio, direction, index, bus), kResultOk);
        return std::to_string(bus.channelCount) + " " + Vesk::Audio::VST3Host::Utf16FieldToUtf8(bus.name) +
               (bus.busType == 0 ? " main" : " aux") + ((bus.flags & kDefaultActive) != 0 ? " active" : "");
    };
    EXPECT_EQ(describe(kInput, 0), "2 Main main active");
    EXPECT_EQ(describe(kInput, 1), "2 Unused aux");
    EXPECT_EQ(describe(kOutput, 0), "2 Main main active");
    EXPECT_EQ(describe(kOutput, 1), "2 Unused aux");

    constexpr SpeakerArrangement kStereo = 0x3;
    const struct {
        int32 inputs, outputs;
        const char* secondInput;
        const char* secondOutput;
    } kLayouts[] = {{1, 1, "2 Unused aux", "2 Unused aux"},
                    {2, 1, "2 Side Chain aux active", "2 Unused aux"},
                    {1, 2, "2 Unused aux", "2 Aux aux active"},
                    {2, 2, "2 Side Chain aux active", "2 Aux aux active"}};
    for (const auto& layout : kLayouts) {
        SpeakerArrangement in[2] = {kStereo, kStereo}, out[2] = {kStereo, kStereo};
        EXPECT_EQ(processor->setBusArrangements(in, layout.inputs, out, layout.outputs), kResultOk);
        EXPECT_EQ(describe(kInput, 0), "2 Main main active");
        EXPECT_EQ(describe(kInput, 1), layout.secondInput) << layout.inputs << "x" << layout.outputs;
        EXPECT_EQ(describe(kOutput, 1), layout.secondOutput) << layout.inputs << "x" << layout.outputs;
    }
    // No layout has more than two pairs, nor a mono main bus.
    SpeakerArrangement three[3] = {kStereo, kStereo, kStereo};
    EXPECT_EQ(processor->setBusArrangements(three, 3, three, 1), kResultFalse);
    processor->release();
    component->release();
}

// The recordings a playing host leaves in the documents folder.
int RecordingsUnder(const std::string& folder)
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        count += entry.path().extension() == ".wav" ? 1 : 0;
    return count;
}

// A host playing through the product records nothing until the user arms a recorder (the
// standalone mixer's master recorder, armed from the start, is not the plug-in mixer's).
TEST(LumbraVST3LoopbackTest, PlayingRecordsNothingUntilTheUserArmsARecorder)
{
    Vesk::TestSupport::CTempFolder documents;
    Vesk::TestSupport::CScopedEnvironment folder("XDG_DOCUMENTS_DIR", documents.GetPath().c_str());
    auto adapter = CVST3PluginAdapter::Create(kProductBundle.c_str(), ProductClass().bytes);
    ASSERT_NE(adapter, nullptr);
    Vesk::Audio::Plugin::IAudioProcessor& processor = *adapter->GetProcessor();
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor.Prepare(setup, 48000.0);
    processor.Start();
    Vesk::TestSupport::CTestStreams in(2, 256), out(2, 256);
    Vesk::TestSupport::CTestTransport transport;
    auto play = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            for (int s = 0; s < 256; ++s)
                in.Channel(0)[s] = in.Channel(1)[s] = 0.25f * static_cast<float>(std::sin(0.05 * (transport.position + s)));
            Vesk::Audio::DSP::CProcessData data;
            data.inputs = &in;
            data.outputs = &out;
            data.samplesCount = 256;
            data.transport = &transport;
            processor.Process(data);
            transport.position += 256;
        }
    };
    play(200);
    EXPECT_EQ(RecordingsUnder(documents.GetPath()), 0);
    auto* params = processor.GetParams();
    ASSERT_NE(params, nullptr);
    bool armed = false;
    for (int i = 0; i < params->GetCount(); ++i) {
        if (std::strcmp(params->GetAt(i).GetInfo().GetName(), "IN1 Arm") == 0) {
            params->GetAt(i).SetValue(1.0);
            armed = true;
        }
    }
    ASSERT_TRUE(armed);
    play(200);
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return RecordingsUnder(documents.GetPath()) == 1; }))
        << RecordingsUnder(documents.GetPath()) << " recordings";
    processor.Stop();
}

// One instance of the product from its module: the component and its controller.
struct SProductInstance {
    explicit SProductInstance(CVST3Module& module)
    {
        void* object = nullptr;
        if (module.GetFactory()->createInstance(ProductClass().bytes, IComponent::iid.bytes, &object) != kResultOk)
            return;
        component = static_cast<IComponent*>(object);
        (void)component->queryInterface(IEditController::iid.bytes, &object);
        controller = static_cast<IEditController*>(object);
        (void)controller->queryInterface(IUnitInfo::iid.bytes, &object);
        units = static_cast<IUnitInfo*>(object);
    }
    ~SProductInstance()
    {
        for (FUnknown* face : std::initializer_list<FUnknown*>{units, controller, component})
            if (face != nullptr)
                face->release();
    }
    SProductInstance(const SProductInstance&) = delete;
    SProductInstance& operator=(const SProductInstance&) = delete;

    ParamID FindParameter(const std::string& title) const
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i) {
            ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == kResultOk &&
                Vesk::Audio::VST3Host::Utf16FieldToUtf8(info.title) == title)
                return info.id;
        }
        return ParamID(-1);
    }
    // The component's state document (the text of a preset file).
    std::string StateText() const
    {
        auto* stream = new CVST3MemoryStream;
        std::string text;
        if (component->getState(stream) == kResultOk && stream->GetData().size() > 4)
            text = reinterpret_cast<const char*>(stream->GetData().data()) + 4;
        stream->release();
        return text;
    }
    // Gives the component a state document as a host hands one back.
    tresult SetStateText(const std::string& text) const
    {
        const int32 length = static_cast<int32>(text.size() + 1);
        std::vector<uint8_t> bytes(sizeof length + text.size() + 1, 0);
        std::memcpy(bytes.data(), &length, sizeof length);
        std::memcpy(bytes.data() + sizeof length, text.data(), text.size());
        auto* stream = new CVST3MemoryStream(bytes.data(), bytes.size());
        const tresult result = component->setState(stream);
        stream->release();
        return result;
    }

    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
};

// The threads of this process.
int ThreadCount()
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        (void)entry;
        ++count;
    }
    return count;
}

// A plain parameter of the product (neither read-only nor the bypass, continuous) for edits.
ParamID PlainParameter(IEditController& controller)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i) {
        ParameterInfo info{};
        if (controller.getParameterInfo(i, info) == kResultOk && info.stepCount == 0 &&
            (info.flags & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsBypass)) == 0)
            return info.id;
    }
    return ParamID(-1);
}

// The parameter of that title, or -1.
ParamID ParameterTitled(IEditController& controller, const std::string& title)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i) {
        ParameterInfo info{};
        if (controller.getParameterInfo(i, info) == kResultOk && Vesk::Audio::VST3Host::Utf16FieldToUtf8(info.title) == title)
            return info.id;
    }
    return ParamID(-1);
}

// What the controller says of every parameter (title, units, steps, default, flags and the text of
// the middle value), one line each.
std::string Described(IEditController& controller)
{
    std::string text;
    for (int32 i = 0; i < controller.getParameterCount(); ++i) {
        ParameterInfo info{};
        String128 middle{};
        if (controller.getParameterInfo(i, info) != kResultOk ||
            controller.getParamStringByValue(info.id, 0.5, middle) != kResultOk)
            return "parameter " + std::to_string(i) + " not described";
        using Vesk::Audio::VST3Host::Utf16FieldToUtf8;
        text += Utf16FieldToUtf8(info.title) + "|" + Utf16FieldToUtf8(info.units) + "|" + std::to_string(info.stepCount) + "|" +
                std::to_string(info.defaultNormalizedValue) + "|" + std::to_string(info.flags) + "|" + Utf16FieldToUtf8(middle) +
                "\n";
    }
    return text;
}

// The state document with its first parameter lock that is off turned on (empty when there is
// none); unlocked and locked receive that element before and after.
std::string WithFirstParameterLocked(const std::string& state, std::string& unlocked, std::string& locked)
{
    static const std::regex kOff(R"(<p[0-9]+\.meta locked="0"/>)");
    std::smatch found;
    if (!std::regex_search(state, found, kOff))
        return {};
    unlocked = found.str();
    locked = unlocked;
    locked.replace(locked.find("\"0\""), 3, "\"1\"");
    return found.prefix().str() + locked + found.suffix().str();
}

// The host's side of open editors: a private X server, one top-level window of the host's own
// connection per editor, and the host's main loop the editors' run loops are served on.
class CEditorHost {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    bool Start(int windows)
    {
        m_server.SetScreenSize(kWidth, kHeight * windows);
        if (!m_server.Start())
            return false;
        m_display = std::make_unique<Vesk::TestSupport::CScopedEnvironment>("DISPLAY", m_server.GetDisplayName().c_str());
        m_connection = XOpenDisplay(m_server.GetDisplayName().c_str());
        if (m_connection == nullptr)
            return false;
        for (int i = 0; i < windows; ++i) {
            m_windows.push_back(
                XCreateSimpleWindow(m_connection, DefaultRootWindow(m_connection), 0, i * kHeight, kWidth, kHeight, 0, 0, 0));
            XMapWindow(m_connection, m_windows.back());
        }
        XSync(m_connection, False);
        return true;
    }
    ~CEditorHost()
    {
        if (m_connection == nullptr)
            return;
        for (::Window window : m_windows)
            XDestroyWindow(m_connection, window);
        XCloseDisplay(m_connection);
    }
    [[nodiscard]] const std::string& GetFailure() const { return m_server.GetFailure(); }
    [[nodiscard]] void* GetHandle(int index) const
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(m_windows[size_t(index)]));
    }
    [[nodiscard]] Vesk::TestSupport::CFakeTimerProvider& GetMainLoop() { return m_mainLoop; }
    // What the window shows now, 0xRRGGBB per pixel.
    [[nodiscard]] std::vector<uint32_t> Grab(int index) const
    {
        XSync(m_connection, False);
        cairo_surface_t* surface = Vesk::TestSupport::GrabX11Window(m_connection, m_windows[size_t(index)], kWidth, kHeight);
        std::vector<uint32_t> pixels;
        if (surface == nullptr)
            return pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(Vesk::TestSupport::PixelAt(surface, x, y));
        cairo_surface_destroy(surface);
        return pixels;
    }
    // Serves the editors until the window shows something other than before, for up to the
    // limit; whether it did. An editor redraws a changed value on its own clock, not at a
    // number of ticks, so a picture is judged only once it has changed.
    bool ServeUntilChanged(int index, const std::vector<uint32_t>& before, std::chrono::milliseconds limit)
    {
        return Vesk::TestSupport::WaitFor(
            [&] {
                m_mainLoop.Tick();
                return Grab(index) != before;
            },
            limit);
    }
    // Serves the editors until both windows have drawn and show the same picture; whether they
    // did within the limit.
    bool ServeUntilAlike(std::chrono::milliseconds limit)
    {
        return Vesk::TestSupport::WaitFor(
            [&] {
                m_mainLoop.Tick();
                const std::vector<uint32_t> first = Grab(0);
                return std::any_of(first.begin(), first.end(), [](uint32_t pixel) { return pixel != 0; }) && first == Grab(1);
            },
            limit);
    }

private:
    Vesk::TestSupport::CXvfbServer m_server;
    std::unique_ptr<Vesk::TestSupport::CScopedEnvironment> m_display;
    Display* m_connection = nullptr;
    std::vector<::Window> m_windows;
    Vesk::TestSupport::CFakeTimerProvider m_mainLoop;
};

// What one module's instances hold alike stays out of their values: instances with different
// values and states each keep and save their own, a state given to one reaches no other, also
// while both editors are open (a value one instance takes shows in its own editor only), an
// instance describes its parameters alike before and after another changed its values or went,
// and when the last one goes the threads they shared go with it (the sanitizer's leak check then
// finds nothing of them at exit).
TEST(LumbraVST3LoopbackTest, InstancesOfOneModuleKeepTheirOwnValuesAndTheLastOneTakesTheSharedPartsAlong)
{
    const int threadsBefore = ThreadCount();
    CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    for (const bool withEditors : {false, true}) {
        SCOPED_TRACE(withEditors ? "with open editors" : "without editors");
        CEditorHost host;
        if (withEditors) {
            ASSERT_TRUE(host.Start(2)) << host.GetFailure();
        }
        auto a = std::make_unique<SProductInstance>(module);
        auto b = std::make_unique<SProductInstance>(module);
        ASSERT_NE(a->controller, nullptr);
        ASSERT_NE(b->controller, nullptr);
        std::unique_ptr<CVST3EditorAdapter> editorA, editorB;
        std::vector<uint32_t> openedA, openedB, shownA, shownB;
        if (withEditors) {
            editorA = CVST3EditorAdapter::Create(a->controller, nullptr, &host.GetMainLoop());
            editorB = CVST3EditorAdapter::Create(b->controller, nullptr, &host.GetMainLoop());
            ASSERT_NE(editorA, nullptr);
            ASSERT_NE(editorB, nullptr);
            ASSERT_TRUE(editorA->Open(host.GetHandle(0)));
            ASSERT_TRUE(editorB->Open(host.GetHandle(1)));
            ASSERT_TRUE(host.ServeUntilAlike(std::chrono::seconds(10))) << "the editors of two fresh instances differ";
            openedA = host.Grab(0);
            openedB = host.Grab(1);
        }
        const std::string describedB = Described(*b->controller);
        const ParamID id = PlainParameter(*a->controller);
        ASSERT_NE(id, ParamID(-1));
        ASSERT_EQ(a->controller->setParamNormalized(id, 0.25), kResultOk);
        ASSERT_EQ(b->controller->setParamNormalized(id, 0.75), kResultOk);
        EXPECT_DOUBLE_EQ(a->controller->getParamNormalized(id), 0.25);
        EXPECT_DOUBLE_EQ(b->controller->getParamNormalized(id), 0.75);
        // A plug-in slot's bypass switch: every slot chain of the module reads one description of it.
        const ParamID slotSwitch = ParameterTitled(*a->controller, "Master Bypass 1");
        ASSERT_NE(slotSwitch, ParamID(-1));
        const double slotSwitchOfB = b->controller->getParamNormalized(slotSwitch);
        ASSERT_EQ(a->controller->setParamNormalized(slotSwitch, 1.0), kResultOk);
        EXPECT_DOUBLE_EQ(a->controller->getParamNormalized(slotSwitch), 1.0);
        EXPECT_DOUBLE_EQ(b->controller->getParamNormalized(slotSwitch), slotSwitchOfB);
        const std::string stateA = a->StateText();
        const std::string stateB = b->StateText();
        EXPECT_NE(stateA, stateB);
        if (withEditors) {
            EXPECT_TRUE(host.ServeUntilChanged(0, openedA, std::chrono::seconds(10))) << "A's editor shows its value";
            EXPECT_TRUE(host.ServeUntilChanged(1, openedB, std::chrono::seconds(10))) << "B's editor shows its value";
            shownA = host.Grab(0);
            shownB = host.Grab(1);
            ASSERT_GT(std::count_if(shownB.begin(), shownB.end(), [](uint32_t pixel) { return pixel != 0; }), 0)
                << "B's editor drew nothing";
            EXPECT_TRUE(shownA != shownB) << "the two editors show the same values";
            ASSERT_EQ(a->controller->setParamNormalized(id, 0.9), kResultOk);
            EXPECT_TRUE(host.ServeUntilChanged(0, shownA, std::chrono::seconds(10))) << "A's editor shows its new value";
            EXPECT_TRUE(host.Grab(1) == shownB) << "B's editor shows A's value";
            EXPECT_DOUBLE_EQ(b->controller->getParamNormalized(id), 0.75);
            EXPECT_EQ(b->StateText(), stateB);
            shownA = host.Grab(0);
            ASSERT_EQ(a->controller->setParamNormalized(id, 0.25), kResultOk);
        }

        // A's state given to a third instance changes that one only.
        SProductInstance c(module);
        auto* stream = new CVST3MemoryStream;
        ASSERT_EQ(a->component->getState(stream), kResultOk);
        auto* copy = new CVST3MemoryStream(stream->GetData().data(), stream->GetData().size());
        stream->release();
        ASSERT_EQ(c.component->setState(copy), kResultOk);
        copy->release();
        EXPECT_NEAR(c.controller->getParamNormalized(id), 0.25, 1e-6);
        EXPECT_DOUBLE_EQ(c.controller->getParamNormalized(slotSwitch), 1.0);
        EXPECT_DOUBLE_EQ(b->controller->getParamNormalized(id), 0.75);
        EXPECT_DOUBLE_EQ(b->controller->getParamNormalized(slotSwitch), slotSwitchOfB);
        EXPECT_EQ(b->StateText(), stateB);
        EXPECT_EQ(a->StateText(), stateA);
        if (withEditors) {
            // A's editor going back to 0.25 is served over the time a redraw takes.
            EXPECT_TRUE(host.ServeUntilChanged(0, shownA, std::chrono::seconds(10))) << "A's editor shows its value again";
            EXPECT_TRUE(host.Grab(1) == shownB) << "B's editor shows the state given to another instance";
            editorA->Close();
            editorB->Close();
            host.GetMainLoop().Tick(2);
            editorA.reset();
            editorB.reset();
            EXPECT_EQ(host.GetMainLoop().GetTimerCount(), 0) << "a closed editor left a timer on the host's loop";
        }
        // A lock taken through A's state stays A's: B goes on saving that parameter unlocked.
        std::string unlocked, locked;
        const std::string lockedState = WithFirstParameterLocked(a->StateText(), unlocked, locked);
        ASSERT_FALSE(lockedState.empty()) << "no parameter lock in the state";
        ASSERT_EQ(a->SetStateText(lockedState), kResultOk);
        EXPECT_NE(a->StateText().find(locked), std::string::npos) << "A saves its lock";
        EXPECT_NE(b->StateText().find(unlocked), std::string::npos) << "A's lock reached B";
        EXPECT_EQ(b->StateText(), stateB);
        // B describes its parameters as it did before A took other values, and goes on to once A
        // is gone.
        EXPECT_EQ(Described(*b->controller), describedB);
        a.reset();
        EXPECT_EQ(Described(*b->controller), describedB);
    }
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return ThreadCount() == threadsBefore; }, std::chrono::seconds(10)))
        << ThreadCount() << " threads, " << threadsBefore << " before the module's instances";
}

// Preset files in a folder of the module's own factory presets folder, for one test.
class CModulePresets {
public:
    explicit CModulePresets(const std::string& dataFolder)
        : m_folder(dataFolder + "/Presets/Loopback test " + std::to_string(getpid()))
    {
        std::filesystem::create_directories(m_folder);
    }
    ~CModulePresets()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CModulePresets(const CModulePresets&) = delete;
    CModulePresets& operator=(const CModulePresets&) = delete;
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_folder + "/" + name + ".preset") << text;
    }

private:
    std::string m_folder;
};

// The factory presets the module finds at start are the program list "Factory Presets", named as
// their files are; a host that picks one with the "Factory Preset" parameter, from its main
// thread or in a block, gets the preset's values.
TEST(LumbraVST3LoopbackTest, TheFactoryPresetsAreTheProgramListAndAHostSelectingOneGetsItsValues)
{
    CVST3Module module;
    ASSERT_TRUE(module.Load(kProductBundle.c_str()));
    const CModulePresets presets(kProductBundle + "/Contents/Resources/LumbraVST3 data");
    constexpr double kLow = 0.25, kHigh = 0.75;
    {
        SProductInstance maker(module);
        ASSERT_NE(maker.units, nullptr);
        const ParamID trim = maker.FindParameter("IN1 Trim");
        ASSERT_NE(trim, ParamID(-1));
        ASSERT_EQ(maker.controller->setParamNormalized(trim, kLow), kResultOk);
        presets.Write("Trim Low", maker.StateText());
        ASSERT_EQ(maker.controller->setParamNormalized(trim, kHigh), kResultOk);
        presets.Write("Trim High", maker.StateText());
    }
    SProductInstance host(module);
    ASSERT_NE(host.units, nullptr);
    const ParamID trim = host.FindParameter("IN1 Trim");
    const ParamID program = host.FindParameter("Factory Preset");
    ProgramListInfo list{};
    ASSERT_EQ(host.units->getProgramListInfo(0, list), kResultOk);
    ASSERT_GE(list.programCount, 2);
    int32 low = -1, high = -1;
    for (int32 i = 0; i < list.programCount; ++i) {
        String128 name{};
        ASSERT_EQ(host.units->getProgramName(list.id, i, name), kResultOk);
        const std::string text = Vesk::Audio::VST3Host::Utf16FieldToUtf8(name);
        low = text == "Trim Low" ? i : low;
        high = text == "Trim High" ? i : high;
    }
    ASSERT_TRUE(low >= 0 && high >= 0) << "the programs are named as the files";
    ParameterInfo info{};
    ASSERT_EQ(host.controller->getParameterInfo(static_cast<int32>(program), info), kResultOk);
    EXPECT_EQ(info.stepCount, list.programCount - 1);
    EXPECT_EQ(info.flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
    const auto normalized = [&](int32 index) { return static_cast<double>(index) / (list.programCount - 1); };
    String128 shown{};
    ASSERT_EQ(host.controller->getParamStringByValue(program, normalized(high), shown), kResultOk);
    EXPECT_EQ(Vesk::Audio::VST3Host::Utf16FieldToUtf8(shown), "Trim High");

    // From the host's main thread.
    ASSERT_EQ(host.controller->setParamNormalized(program, normalized(high)), kResultOk);
    EXPECT_NEAR(host.controller->getParamNormalized(trim), kHigh, 1e-6);
    EXPECT_NEAR(host.controller->getParamNormalized(program), normalized(high), 1e-12);

    // In a block: the preset loads off the audio thread soon after.
    void* face = nullptr;
    ASSERT_EQ(host.component->queryInterface(IAudioProcessor::iid.bytes, &face), kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(face);
    ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(host.component->setActive(true), kResultOk);
    Vesk::Audio::VST3Host::CVST3ParameterChanges changes(4);
    ASSERT_TRUE(changes.AddPoint(program, 0, normalized(low)));
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 0; // parameters only
    data.inputParameterChanges = &changes;
    ASSERT_EQ(processor->process(data), kResultOk);
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return std::fabs(host.controller->getParamNormalized(trim) - kLow) < 1e-6; }))
        << host.controller->getParamNormalized(trim);
    (void)host.component->setActive(false);
    processor->release();
}

class CHostedTestProduct : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Vst3Iid id = Vesk::TestSupport::VST3::TestProductClass();
        adapter = CVST3PluginAdapter::Create(kTestBundle.c_str(), id.bytes);
        ASSERT_NE(adapter, nullptr);
        Vesk::Audio::Plugin::ProcessSetup setup;
        setup.maxBlockSize = 128;
        setup.inputsCount = 2;
        setup.outputsCount = 2;
        adapter->GetProcessor()->Prepare(setup, 48000.0);
        adapter->GetProcessor()->Start();
    }

    // One block with one MIDI input event; the MIDI the plug-in sent back.
    std::vector<std::vector<unsigned char>> RoundTrip(std::initializer_list<int> bytes)
    {
        Vesk::TestSupport::CTestStreams in(2, 128), out(2, 128);
        Vesk::Audio::MIDI::CBufferMIDITarget midiIn(4), midiOut(16);
        (void)midiIn.ReceiveEvent(Vesk::TestSupport::MIDI::MakeEvent(bytes, static_cast<int>(bytes.size()), 5.0));
        Vesk::Audio::DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 128;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        adapter->GetProcessor()->Process(data);
        std::vector<std::vector<unsigned char>> back;
        for (int i = 0; i < midiOut.GetCount(); ++i) {
            const auto& event = midiOut.GetAt(i);
            back.emplace_back(event.GetData(), event.GetData() + event.GetSize());
        }
        return back;
    }

    std::unique_ptr<CVST3PluginAdapter> adapter;
};

TEST_F(CHostedTestProduct, AProgramChangeOnChannelOneReachesTheCoreOnChannelOne)
{
    const auto back = RoundTrip({0xC0, 10});
    ASSERT_EQ(back.size(), 1u);
    ASSERT_GE(back[0].size(), 2u);
    EXPECT_EQ(back[0][0], 0xC0);
    EXPECT_EQ(back[0][1], 10);
}

TEST_F(CHostedTestProduct, AControlChangeThroughTheMIDIMappingArrivesAsAControlChange)
{
    const auto back = RoundTrip({0xB1, 7, 100});
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].size(), 3u);
    EXPECT_EQ(back[0][0], 0xB1);
    EXPECT_EQ(back[0][1], 7);
    EXPECT_EQ(back[0][2], 100);
}

TEST(LumbraVST3LoopbackTest, FortyInputAndTenOutputParametersLayTheIdentifiersOutAsHostsStoreThem)
{
    const std::string bundle = std::string(LUMBRA_VST3_FIXTURES) + "/LumbraVST3TestWide.vst3";
    auto adapter = CVST3PluginAdapter::Create(bundle.c_str(), Vesk::TestSupport::VST3::WideTestProductClass().bytes);
    ASSERT_NE(adapter, nullptr);
    IEditController* controller = adapter->GetController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getParameterCount(), 2147);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(2146, info), kResultOk);
    EXPECT_EQ(info.id, 2146u);
    EXPECT_EQ(Vesk::Audio::VST3Host::Utf16FieldToUtf8(info.title), "MIDI Controller");
    ASSERT_EQ(controller->getParameterInfo(50, info), kResultOk);
    EXPECT_EQ(Vesk::Audio::VST3Host::Utf16FieldToUtf8(info.title), "Factory Preset");
    EXPECT_EQ(controller->getParameterInfo(2147, info), kResultFalse);
    void* face = nullptr;
    ASSERT_EQ(controller->queryInterface(IMidiMapping::iid.bytes, &face), kResultOk);
    auto* mapping = static_cast<IMidiMapping*>(face);
    ParamID id = 0;
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 2, 7, id), kResultOk);
    EXPECT_EQ(id, 334u);
    mapping->release();
}

} // namespace
} // namespace VeskExt::VST3Plugin
