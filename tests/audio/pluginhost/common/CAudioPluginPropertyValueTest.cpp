/*
 * Exercises the options and plug-in ownership of a slot value through the built-in kind, with a
 * registered fake effect as its plug-in. The tests load the effect, change options or stored text,
 * then look at the fake to see whether it was shared, prepared again or replaced. Text goes
 * through an XML document in attribute mode in both directions, so the stored form can be compared
 * as a plain string. The oversampling tests depend on the value swapping its plug-in for a wrapped
 * or newly loaded one, which is why pointers to the fake are fetched again after such a change.
 */
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/audio/pluginhost/common/SlotValueTestKit.h"

namespace {

using namespace Vesk;
using Audio::Plugin::IAudioPlugin;
using Audio::PluginHost::CAudioPluginPropertyValue;
using Audio::PluginHost::CAudioPluginWrapper;
using Audio::PluginHost::CBuiltInPluginPropertyValue;
using TestSupport::CFakeAudioPlugin;
using TestSupport::HeldFake;

// Answers what the value hands out as its plug-in: the effect itself or, with oversampling on, the
// wrapper around it. The untyped pointer may be cast back to IAudioPlugin and to no other type.
const void* PluginOf(const CAudioPluginPropertyValue& value)
{
    return value.QueryInterfaceConst(IAudioPlugin::InterfaceId);
}

// Registers the effect before loading it by id, so a test needs no set-up of its own. EXPECT is
// used because ASSERT cannot stand in a function that returns a value.
std::unique_ptr<CBuiltInPluginPropertyValue> Loaded()
{
    TestSupport::RegisterFakeEffect();
    auto value = std::make_unique<CBuiltInPluginPropertyValue>();
    EXPECT_TRUE(value->LoadPluginByID(TestSupport::kFakeEffectId));
    return value;
}

Audio::DSP::CAudioInitInfo InitAt(double rate, int32_t inputs = 2, int32_t outputs = 2)
{
    Audio::DSP::CAudioInitInfo info;
    info.sampleRate = rate;
    info.maxBlockSize = 256;
    info.inputsCount = inputs;
    info.outputsCount = outputs;
    return info;
}

// The live count is compared with its value at the start, so instances alive elsewhere do not
// matter. Three values hold one plug-in, hence a reference count of 3, and the instance goes with
// the last of them, whichever order they go in.
TEST(CAudioPluginPropertyValueTest, CopiesShareThePluginUntilTheLastOneGoes)
{
    const int live = CFakeAudioPlugin::LiveCount();
    auto original = Loaded();
    const void* plugin = PluginOf(*original);
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(original->Clone());
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copyOfCopy(copy->Clone());
    EXPECT_EQ(copy->QueryInterfaceConst(IAudioPlugin::InterfaceId), plugin);
    EXPECT_EQ(original->GetPlugin()->GetRefCount(), 3);
    // Sharing the plug-in does not make two values equal: Equals answers false even for a fresh
    // clone.
    EXPECT_FALSE(original->Equals(*copy));

    original.reset();
    EXPECT_EQ(copy->QueryInterfaceConst(IAudioPlugin::InterfaceId), plugin);
    EXPECT_EQ(CFakeAudioPlugin::LiveCount(), live + 1);
    copy.reset();
    copyOfCopy.reset();
    EXPECT_EQ(CFakeAudioPlugin::LiveCount(), live);
}

// An offline ratio of 0 means no separate offline setting. A realtime ratio of 1 with an offline
// ratio of 4 still needs the wrapper, while 1 with 1 does not. The ratios are set after loading,
// so the change has to reach a plug-in that is already held.
TEST(CAudioPluginPropertyValueTest, TheWrapperIsThereExactlyWhenOversamplingIsOn)
{
    struct Case {
        double ratio;
        double offlineRatio;
        bool wrapped;
    };
    for (const Case c : {Case{1.0, 0.0, false}, Case{2.0, 0.0, true}, Case{1.0, 4.0, true}, Case{1.0, 1.0, false}}) {
        auto value = Loaded();
        value->SetOversampling(c.ratio, 1);
        value->SetOfflineOversampling(c.offlineRatio, -1);
        auto* plugin = static_cast<const IAudioPlugin*>(PluginOf(*value));
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(dynamic_cast<const CAudioPluginWrapper*>(plugin) != nullptr, c.wrapped) << c.ratio << " / " << c.offlineRatio;
        // The fake has to be reachable in both forms, behind the wrapper as well as directly.
        EXPECT_NE(HeldFake(*value), nullptr);
    }
}

// An empty slot still answers for its own faces, such as the I/O map and the options. Lookups that
// need a plug-in answer null, as do a null id and an unknown one.
TEST(CAudioPluginPropertyValueTest, LookupsAnswerTheFacesAndAnEmptySlotAnswersNoPlugin)
{
    CBuiltInPluginPropertyValue empty;
    EXPECT_EQ(empty.QueryInterfaceConst(nullptr), nullptr);
    EXPECT_EQ(empty.QueryInterfaceConst("{unknown}"), nullptr);
    EXPECT_EQ(PluginOf(empty), nullptr);
    EXPECT_EQ(empty.QueryInterface(CAudioPluginPropertyValue::kStateLockId), nullptr);
    EXPECT_EQ(empty.QueryInterfaceConst(CAudioPluginPropertyValue::kIOMapId), &empty.GetIOMap());
    // The casts matter: with several base classes each face may have its own address inside the
    // object, so the plain object pointer might not compare equal.
    EXPECT_EQ(empty.QueryInterfaceConst(CAudioPluginPropertyValue::ClassId),
              static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(&empty));
    EXPECT_EQ(empty.QueryInterfaceConst(Audio::Plugin::IAudioProcessingOptions::InterfaceId),
              static_cast<const Audio::Plugin::IAudioProcessingOptions*>(&empty));

    auto loaded = Loaded();
    EXPECT_EQ(loaded->QueryInterface(CAudioPluginPropertyValue::kStateLockId), HeldFake(*loaded)->GetStateLock());
    // The const lookup does not hand out the state lock.
    EXPECT_EQ(loaded->QueryInterfaceConst(CAudioPluginPropertyValue::kStateLockId), nullptr);
}

TEST(CAudioPluginPropertyValueTest, InitPreparesOnceAndTheIOMapLimitsTheChannels)
{
    auto value = Loaded();
    const Audio::DSP::CAudioInitInfo init = InitAt(48000.0, 2, 2);
    value->Init(init);
    // Repeating Init with equal settings must not prepare the plug-in again.
    value->Init(init);
    CFakeAudioPlugin* fake = HeldFake(*value);
    EXPECT_EQ(fake->processor.prepares, 1);
    EXPECT_EQ(fake->processor.lastSetup.maxBlockSize, 256);
    EXPECT_EQ(fake->processor.lastSetup.mode, Audio::Plugin::kSlotProcessMode);

    // The map asks for 4 inputs and the plug-in has 2, so it is prepared with 2; the outputs stay
    // automatic and give 2. A changed map prepares again even though the resulting counts are the
    // same, and setting an equal map does not.
    Audio::DSP::CProcessorIOMap map;
    map.SetInputsCount(4);
    value->SetIOMap(map);
    EXPECT_EQ(fake->processor.prepares, 2);
    EXPECT_EQ(fake->processor.lastSetup.inputsCount, 2); // the plug-in has 2 inputs
    EXPECT_EQ(fake->processor.lastSetup.outputsCount, 2);
    value->SetIOMap(map);
    EXPECT_EQ(fake->processor.prepares, 2);
}

TEST(CAudioPluginPropertyValueTest, AnOversamplingChangeReloadsWithTheStateAndTheSameSettingDoesNot)
{
    auto value = Loaded();
    // Init comes before the ratio change, so the reloaded plug-in must be prepared with the
    // remembered settings: 48000 at ratio 2 gives 96000.
    value->Init(InitAt(48000.0));
    HeldFake(*value)->processor.gain = 0.25f;
    // A mark that is not part of the state: a reloaded plug-in is a new instance without it (its
    // address may be the old one's, which the allocator is free to reuse).
    HeldFake(*value)->processor.prepares = 1000;
    value->SetOversampling(2.0, 1);
    CFakeAudioPlugin* after = HeldFake(*value);
    ASSERT_NE(after, nullptr);
    EXPECT_LT(after->processor.prepares, 1000);
    EXPECT_FLOAT_EQ(after->processor.gain, 0.25f);
    // The state taken from the old instance has been handed to the new one, so nothing is left
    // waiting.
    EXPECT_FALSE(value->HasPendingState());
    EXPECT_DOUBLE_EQ(after->processor.lastSampleRate, 96000.0);
    const int prepares = after->processor.prepares;
    value->SetOversampling(2.0, 1);
    EXPECT_EQ(HeldFake(*value), after);
    EXPECT_EQ(after->processor.prepares, prepares);
}

// Checks that the text parses and passes on the result of DeSerialize, which several callers
// ignore because they look at the options alone.
bool LoadText(CBuiltInPluginPropertyValue& value, const std::string& text)
{
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    EXPECT_TRUE(document.LoadFromText(text.c_str()));
    return value.DeSerialize(document);
}

// The same text is stored for both ratios. Values below 1 and "nan" become 1, 3.1 becomes 4 and
// 1e300 stops at 16. Zero differs between the two: the realtime ratio turns it into 1, while the
// offline ratio keeps it as "no separate setting".
TEST(CAudioPluginPropertyValueTest, StoredRatiosAreBroughtToTheOfferedOnes)
{
    struct Case {
        const char* stored;
        double ratio;
        double offlineRatio;
    };
    for (const Case c : {Case{"0", 1.0, 0.0}, Case{"0.25", 1.0, 1.0}, Case{"nan", 1.0, 1.0}, Case{"3.1", 4.0, 4.0},
                         Case{"1e300", 16.0, 16.0}, Case{"-8", 1.0, 1.0}}) {
        CBuiltInPluginPropertyValue value;
        const std::string text = std::string("<Root oversamplingRatio=\"") + c.stored + "\" offRatio=\"" + c.stored +
                                 "\" type=\"Builtin\" pluginID=\"\" savedState=\"false\"/>";
        LoadText(value, text);
        EXPECT_DOUBLE_EQ(value.GetOversamplingRatio(), c.ratio) << c.stored;
        EXPECT_DOUBLE_EQ(value.GetOfflineOversamplingRatio(), std::string(c.stored) == "0" ? 0.0 : c.offlineRatio) << c.stored;
    }
}

// SaveToText hands over a buffer allocated with new[], so it is copied into a string and released
// here.
std::string Saved(const CBuiltInPluginPropertyValue& value)
{
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    EXPECT_TRUE(value.Serialize(document));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string saved = text != nullptr ? text : "";
    delete[] text;
    return saved;
}

// The comparison covers attribute order and number format too. A default value leaves out offRatio
// and offQuality, whereas the second text sets them and must come back character for character
// after a load and a save.
TEST(CAudioPluginPropertyValueTest, TheStoredFormOfTheOptions)
{
    CBuiltInPluginPropertyValue defaults;
    EXPECT_EQ(Saved(defaults), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root oversamplingRatio=\"1\" "
                               "oversamplingQuality=\"1\" infiniteTail=\"0\" latency=\"-1\" type=\"Builtin\" "
                               "pluginID=\"\" savedState=\"0\" pluginName=\"\"><ioMap inputsCount=\"-1\" "
                               "outputsCount=\"-1\" muteUnusedChannels=\"0\"/></Root>");
    const std::string stored =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root oversamplingRatio=\"2\" oversamplingQuality=\"0\" "
        "offRatio=\"4\" offQuality=\"2\" infiniteTail=\"1\" latency=\"32\" type=\"Builtin\" pluginID=\"\" "
        "savedState=\"0\" pluginName=\"\"><ioMap inputsCount=\"-1\" outputsCount=\"-1\" "
        "muteUnusedChannels=\"1\"/></Root>";
    CBuiltInPluginPropertyValue restored;
    LoadText(restored, stored);
    EXPECT_DOUBLE_EQ(restored.GetOfflineOversamplingRatio(), 4.0);
    EXPECT_EQ(restored.GetLatency(), 32);
    EXPECT_EQ(Saved(restored), stored);
}

// The latency must land exactly on its cap. The counts are checked as "at most", which allows any
// count the loader settles on up to kMaxChannels.
TEST(CAudioPluginPropertyValueTest, StoredCountsAndLatenciesStayWithinTheirCaps)
{
    CBuiltInPluginPropertyValue value;
    LoadText(value, "<Root latency=\"2147483647\" type=\"Builtin\"><ioMap inputsCount=\"100000000\" "
                    "outputsCount=\"4097\" inputsMapCount=\"100000000\"/></Root>");
    EXPECT_LE(value.GetIOMap().GetInputsCount(), Audio::DSP::CProcessorIOMap::kMaxChannels);
    EXPECT_LE(value.GetIOMap().GetOutputsCount(), Audio::DSP::CProcessorIOMap::kMaxChannels);
    EXPECT_EQ(value.GetLatency(), CAudioPluginPropertyValue::kMaxLatencyOverride);
}

// The value is changed before the load, so a missing key has to bring the default back and not
// leave the earlier 12 or the endless tail in place.
TEST(CAudioPluginPropertyValueTest, ALoadWithoutTheKeysResetsTheOptions)
{
    CBuiltInPluginPropertyValue value;
    value.SetInfiniteTail(true);
    value.SetLatency(12);
    LoadText(value, "<Root type=\"Builtin\"/>");
    EXPECT_FALSE(value.IsInfiniteTail());
    EXPECT_EQ(value.GetLatency(), -1);
    EXPECT_DOUBLE_EQ(value.GetOversamplingRatio(), 1.0);
    EXPECT_EQ(value.GetOfflineOversamplingQuality(), -1);
}

} // namespace
