// The plug-in modules as a host sees them: loaded from the build tree by our own VST3 host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/IQVAExtensionInterface.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "tests/fixtures/Vst3TestProduct/Vst3TestProductIds.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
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
