// The product's Audio Unit as a host sees it: found in the registry's folder and opened by our own
// Audio Unit host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/corefoundation/CFValues.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/dsp/CTestStreams.h"

namespace VeskExt::AUPlugin {
namespace {

namespace AU = Vesk::Platform::AU;
namespace Identifiers = Vesk::Audio::Plugin::Identifiers;
using Vesk::Audio::AUHost::CAUPluginAdapter;

constexpr double kRate = 48000.0;
constexpr int kFrames = 64;
constexpr AU::AudioComponentDescription kLumbra{AU::FourCC("aumf"), AU::FourCC("QVLm"), AU::FourCC("Trwk"), 0, 0};

std::unique_ptr<CAUPluginAdapter> OpenLumbra()
{
    // The folder is set only when it differs, so the later calls in one process leave the registry
    // as it is.
    if (AU::AudioComponentGetRegistryFolder() != LUMBRA_AU_PLUGINS)
        AU::AudioComponentSetRegistryFolder(LUMBRA_AU_PLUGINS);
    return Vesk::Audio::AUHost::CreateAUPluginAdapter(kLumbra);
}

Vesk::Audio::Plugin::ProcessSetup Setup()
{
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = kFrames;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    return setup;
}

// Blocks of a sine through a processor; all the output samples of channel 0.
std::vector<float> RenderSine(Vesk::Audio::Plugin::IAudioProcessor& processor, int blocks)
{
    // Prepare has to come before Start, and the blocks run between Start and Stop. For the hosted
    // processor this is also what brings the unit to its initialised state, which the last test
    // checks afterwards.
    processor.Prepare(Setup(), kRate);
    processor.Start();
    Vesk::TestSupport::CTestStreams in(2, kFrames), out(2, kFrames);
    std::vector<float> rendered;
    for (int block = 0; block < blocks; ++block) {
        // The phase counts on across blocks: sample 0 of block 1 is sample 64 of the sine.
        // Restarting at each block would put a jump every 64 samples. Both channels carry the same
        // signal.
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < kFrames; ++s)
                in.Channel(c)[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * (block * kFrames + s) / kRate));
        Vesk::Audio::DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kFrames;
        processor.Process(data);
        // The output stream is reused by the next block, so its samples are copied out now.
        rendered.insert(rendered.end(), out.Channel(0), out.Channel(0) + kFrames);
    }
    processor.Stop();
    return rendered;
}

TEST(LumbraAULoopbackTest, OurHostFindsTheUnitAndShakesHands)
{
    auto adapter = OpenLumbra();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetExtensionVersion(), 2);
    EXPECT_EQ(adapter->GetEditor(), nullptr) << "this build offers no view";
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    uint32_t size = 0;
    // Starts as 1 so that the 0 expected below must have been written by the call.
    AU::Boolean writable = 1;
    ASSERT_EQ(
        AU::AudioUnitGetPropertyInfo(unit, Identifiers::kAUExtensionsProperty, AU::kAudioUnitScope_Global, 0, &size, &writable),
        AU::noErr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(writable, 0);
    // The same query on an identifier the unit does not publish has to be refused, which shows
    // that the success above is not given to just any number.
    EXPECT_EQ(
        AU::AudioUnitGetPropertyInfo(unit, Identifiers::kAUExtensionBase + 6, AU::kAudioUnitScope_Global, 0, &size, nullptr),
        AU::kAudioUnitErr_InvalidProperty);
    const double zoom = 1.5;
    EXPECT_EQ(
        AU::AudioUnitSetProperty(unit, Identifiers::kAUExtensionBase + 4, AU::kAudioUnitScope_Global, 0, &zoom, sizeof zoom),
        AU::noErr);
    // The value is the same 1.5 that was just accepted as a double; only its size differs (4 bytes
    // instead of 8), so the refusal is about the size.
    const float narrow = 1.5f;
    EXPECT_EQ(
        AU::AudioUnitSetProperty(unit, Identifiers::kAUExtensionBase + 4, AU::kAudioUnitScope_Global, 0, &narrow, sizeof narrow),
        AU::kAudioUnitErr_InvalidPropertyValue);
}

// The plug-in mixer's elements: two stereo ones a side (main, then the side chain or the aux
// pair), one stereo pair of totals per layout, and names from the layout initialisation chose.
TEST(LumbraAULoopbackTest, TheProductPublishesThePlugInMixersStereoPairsAsElements)
{
    auto adapter = OpenLumbra();
    ASSERT_NE(adapter, nullptr);
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    // Reads one property into a variable of its own type. The size goes in as the room available,
    // taken from the type of value, so the caller must pass the type the property has.
    auto get = [&](AU::AudioUnitPropertyID id, AU::AudioUnitScope scope, AU::AudioUnitElement element, auto& value) {
        uint32_t size = sizeof value;
        return AU::AudioUnitGetProperty(unit, id, scope, element, &value, &size);
    };
    for (AU::AudioUnitScope scope : {AU::kAudioUnitScope_Input, AU::kAudioUnitScope_Output}) {
        uint32_t count = 0;
        ASSERT_EQ(get(AU::kAudioUnitProperty_ElementCount, scope, 0, count), AU::noErr);
        EXPECT_EQ(count, 2u) << scope;
        for (AU::AudioUnitElement element = 0; element < 2; ++element) {
            AU::AudioStreamBasicDescription format{};
            ASSERT_EQ(get(AU::kAudioUnitProperty_StreamFormat, scope, element, format), AU::noErr);
            EXPECT_EQ(format.mChannelsPerFrame, 2u) << scope << " " << element;
        }
    }
    // Has room for 8 entries although 4 are expected. The call changes size from the room offered
    // to the bytes written, so a longer list would show in the check of size instead of being cut
    // to fit.
    AU::AUChannelInfo table[8]{};
    uint32_t size = sizeof table;
    ASSERT_EQ(
        AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_SupportedNumChannels, AU::kAudioUnitScope_Global, 0, table, &size),
        AU::noErr);
    ASSERT_EQ(size, 4 * sizeof(AU::AUChannelInfo));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(table[i].inChannels == 2 && table[i].outChannels == 2) << i;
    // The element names depend on the layout that initialisation picks, so they are read between
    // here and AudioUnitUninitialize.
    ASSERT_EQ(AU::AudioUnitInitialize(unit), AU::noErr);
    const char* kNames[2][2] = {{"Main", "Side Chain"}, {"Main", "Aux"}};
    for (int side = 0; side < 2; ++side) {
        for (AU::AudioUnitElement element = 0; element < 2; ++element) {
            AU::CFStringRef name = nullptr;
            ASSERT_EQ(get(AU::kAudioUnitProperty_ElementName, side == 0 ? AU::kAudioUnitScope_Input : AU::kAudioUnitScope_Output,
                          element, name),
                      AU::noErr);
            EXPECT_EQ(Vesk::Platform::CF::StringGetUTF8(name), kNames[side][element]);
            // The caller owns the name it was given and releases it once per element, after the
            // comparison has read it.
            Vesk::Platform::CF::Release(name);
        }
    }
    EXPECT_EQ(AU::AudioUnitUninitialize(unit), AU::noErr);
}

// The factory presets the unit finds at start are its factory preset list, named as their files
// are; a host that makes one the present preset gets its values.
TEST(LumbraAULoopbackTest, TheFactoryPresetsAreListedAndAHostChoosingOneGetsItsValues)
{
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::string folder = std::string(LUMBRA_AU_PLUGINS) +
                               "/LumbraAU.component/Contents/Resources/LumbraAU data/Presets/Loopback test " +
                               std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // Removes the folder however the test ends: a failing ASSERT returns from the function at
    // once, and the destructor still runs. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    struct CRemove {
        std::string path;
        ~CRemove()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } remove{folder};
    // Both are exact in binary and differ clearly, so a preset that gives the other one's value
    // cannot pass the tolerance below.
    constexpr float kLow = 0.25f, kHigh = 0.75f;
    // 0 stands for not found, so the check after the search also requires that the parameter is
    // not the first one in the list.
    AU::AudioUnitParameterID trim = 0;
    {
        // The first unit only produces the preset files. It is closed at the end of this scope,
        // and the unit under test is opened after the files exist, since the presets are gathered
        // when a unit starts.
        auto maker = OpenLumbra();
        ASSERT_NE(maker, nullptr);
        auto* params = maker->GetProcessor()->GetParams();
        ASSERT_NE(params, nullptr);
        // The position in the processor's parameter list serves as the unit's parameter
        // identifier, in this block and in the reads through the second unit.
        for (int i = 0; i < params->GetCount(); ++i)
            if (std::strcmp(params->GetAt(i).GetInfo().GetName(), "IN1 Trim") == 0)
                trim = static_cast<AU::AudioUnitParameterID>(i);
        ASSERT_NE(trim, 0u);
        AU::AudioUnit unit = maker->GetAUProcessor().GetUnit();
        // Each pass sets the parameter first and then asks for the unit's whole state, so the two
        // files differ by the trim value they hold.
        for (const auto& [name, value] : {std::pair{"Trim Low", kLow}, std::pair{"Trim High", kHigh}}) {
            ASSERT_EQ(AU::AudioUnitSetParameter(unit, trim, AU::kAudioUnitScope_Global, 0, value, 0), AU::noErr);
            Vesk::Platform::CF::CFTypeRef saved = nullptr;
            uint32_t size = sizeof saved;
            ASSERT_EQ(
                AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_ClassInfo, AU::kAudioUnitScope_Global, 0, &saved, &size),
                AU::noErr);
            auto* dictionary = Vesk::Platform::CF::CFCast<Vesk::Platform::CF::CFDictionary>(saved);
            ASSERT_NE(dictionary, nullptr);
            // The state belongs to the dictionary and is not released by itself; saved may go only
            // after its bytes have been written to the file.
            auto* state = Vesk::Platform::CF::CFCast<Vesk::Platform::CF::CFData>(dictionary->GetValue("QVA_PluginState"));
            ASSERT_NE(state, nullptr);
            std::ofstream(folder + "/" + name + ".preset") << reinterpret_cast<const char*>(state->GetBytes().data());
            Vesk::Platform::CF::Release(saved);
        }
    }
    auto host = OpenLumbra();
    ASSERT_NE(host, nullptr);
    AU::AudioUnit unit = host->GetAUProcessor().GetUnit();
    Vesk::Platform::CF::CFTypeRef listed = nullptr;
    uint32_t size = sizeof listed;
    ASSERT_EQ(
        AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_FactoryPresets, AU::kAudioUnitScope_Global, 0, &listed, &size),
        AU::noErr);
    auto* list = Vesk::Platform::CF::CFCast<Vesk::Platform::CF::CFArray>(listed);
    ASSERT_NE(list, nullptr);
    // Preset numbers found here are expected to be 0 or more, so -1 marks a name that is not in
    // the list.
    int32_t low = -1, high = -1;
    for (long i = 0; i < list->GetCount(); ++i) {
        const auto* item = static_cast<const AU::AUPresetItem*>(list->GetAt(i));
        // The name is copied into a std::string and the numbers into plain integers, so nothing
        // found here refers to the list once it is released.
        const std::string name = Vesk::Platform::CF::StringGetUTF8(item->GetPreset().presetName);
        low = name == "Trim Low" ? item->GetPreset().presetNumber : low;
        high = name == "Trim High" ? item->GetPreset().presetNumber : high;
    }
    Vesk::Platform::CF::Release(listed);
    ASSERT_TRUE(low >= 0 && high >= 0) << "the presets are named as the files";
    // High comes first and low second, so the second choice has to move the parameter from 0.75
    // down to 0.25; a unit that ignored it would still read 0.75.
    for (const auto& [number, value] : {std::pair{high, kHigh}, std::pair{low, kLow}}) {
        // The name is left null: the number alone has to be enough to pick the preset.
        const AU::AUPreset chosen{number, nullptr};
        ASSERT_EQ(AU::AudioUnitSetProperty(unit, AU::kAudioUnitProperty_PresentPreset, AU::kAudioUnitScope_Global, 0, &chosen,
                                           sizeof chosen),
                  AU::noErr);
        float got = -1.0f;
        ASSERT_EQ(AU::AudioUnitGetParameter(unit, trim, AU::kAudioUnitScope_Global, 0, &got), AU::noErr);
        EXPECT_NEAR(got, value, 1e-6);
    }
}

TEST(LumbraAULoopbackTest, TheHostsBypassReachesTheUnit)
{
    auto adapter = OpenLumbra();
    ASSERT_NE(adapter, nullptr);
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    auto bypassed = [&] {
        // 7 is neither of the expected answers, so a call that reports success without writing the
        // value fails the test.
        uint32_t value = 7;
        uint32_t size = sizeof value;
        EXPECT_EQ(AU::AudioUnitGetProperty(unit, Identifiers::kAUExtensionBase + 5, AU::kAudioUnitScope_Global, 0, &value, &size),
                  AU::noErr);
        return value;
    };
    EXPECT_EQ(bypassed(), 0u);
    // The bypass is set on the host's side of the adapter and read back from the unit itself, so
    // the check covers the way between them and not just a flag the adapter keeps.
    adapter->GetProcessor()->SetBypass(true);
    EXPECT_EQ(bypassed(), 1u);
    EXPECT_TRUE(adapter->GetProcessor()->IsBypassed());
    adapter->GetProcessor()->SetBypass(false);
    EXPECT_EQ(bypassed(), 0u);
}

TEST(LumbraAULoopbackTest, ASineThroughTheHostEqualsTheCoreDrivenDirectly)
{
    auto adapter = OpenLumbra();
    ASSERT_NE(adapter, nullptr);
    // 16 blocks of 64 frames are 1024 samples, a little over 21 periods of the 1000 Hz sine at 48
    // samples each.
    const std::vector<float> hosted = RenderSine(*adapter->GetProcessor(), 16);
    // Can hold only after RenderSine, whose Prepare hands the unit the formats. It also shows that
    // Stop leaves the unit initialised.
    EXPECT_TRUE(adapter->GetAUProcessor().IsInitialised()) << "the unit took the host's formats";
    // The same product without an Audio Unit between: a fresh core built from the product's own
    // record, driven by the same RenderSine so that both sides get identical blocks.
    Vesk::Audio::Plugin::CAudioPluginFromCore core(
        new Vesk::Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AU"));
    const std::vector<float> direct = RenderSine(*core.GetProcessor(), 16);
    // Has to end the test on a mismatch, because the loop below indexes both vectors by the size
    // of the first.
    ASSERT_EQ(hosted.size(), direct.size());
    double energy = 0.0;
    for (size_t s = 0; s < hosted.size(); ++s) {
        // Allows a difference of 4 units in the last place. Stopping at the first bad sample names
        // where the two part and avoids a long run of failures after it.
        ASSERT_FLOAT_EQ(hosted[s], direct[s]) << "sample " << s;
        energy += direct[s] * direct[s];
    }
    // Two silent outputs would also be equal, so the comparison means something only if the signal
    // has energy.
    EXPECT_GT(energy, 0.0) << "the core lets the sine through";
}

} // namespace
} // namespace VeskExt::AUPlugin
