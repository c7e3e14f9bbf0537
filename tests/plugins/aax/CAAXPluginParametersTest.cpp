/*
 * Checks the effect-parameters object from the host's side: the parameter list, values in both
 * directions, state chunks, notifications and the request for the skin. Most tests build a
 * CInstance, act through the host calls and then look at the core behind it. The chunk tests pass
 * raw bytes from one instance to another, with buffers no longer than the size field says, so that
 * reading too far can be noticed. The Gain parameter runs from 0 to 4, so a normalized 0.75 is 3.
 */
#include "plugins/aax/CAAXPluginParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/datamodel/objects/CParamInfo.h"
#include "tests/plugins/aax/AAXTestProduct.h"

namespace VeskExt::AAXPlugin {
namespace {

using Testing::CInstance;
namespace Aax = Vesk::Platform::Aax;

// A chunk as a host keeps it: exactly the bytes its size field counts.
std::vector<char> TakeChunk(CAAXPluginParameters& parameters)
{
    // The size is asked first because the buffer must hold exactly that many bytes when the chunk
    // is written.
    uint32_t size = 0;
    EXPECT_EQ(parameters.GetChunkSize(CAAXPluginParameters::kChunkId, size), Aax::kSuccess);
    // The filler is not zero, so a terminator found later was written by GetChunk and was not
    // there by chance.
    std::vector<char> bytes(size, '\x55');
    auto* chunk = reinterpret_cast<Aax::PlugInChunk*>(bytes.data());
    EXPECT_EQ(parameters.GetChunk(CAAXPluginParameters::kChunkId, chunk), Aax::kSuccess);
    chunk->chunkId = CAAXPluginParameters::kChunkId;
    return bytes;
}

const Aax::PlugInChunk* AsChunk(const std::vector<char>& bytes)
{
    // The result points into the vector and is good only while the vector lives unchanged.
    return reinterpret_cast<const Aax::PlugInChunk*>(bytes.data());
}

double Gain(CInstance& instance)
{
    // The value is in the core's own units, not normalized. Adapter 1 is the same parameter as
    // host index 1.
    return instance.parameters->GetCoreProcessor().GetAdapter(1).GetValue();
}

TEST(AAXPluginParameters, HostParametersFollowTheCoreLayout)
{
    CInstance instance;
    CAAXPluginParameters& parameters = *instance.parameters;
    ASSERT_EQ(parameters.GetParameterCount(), 5);
    // The master bypass comes first and the core's output last, with a prefix in its identifier.
    // Index 4 is therefore the level in the other tests too.
    const char* ids[] = {"MasterBypassID", "Gain", "Latency", "Tail", "OUT:Level"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(parameters.GetParameterAt(i).Identifier(), ids[i]);
    EXPECT_EQ(parameters.GetParameterAt(4).Name(), "OUT:Level");
    // Shortened: the prefixed name for 16 characters, the name alone for 8 and 4.
    EXPECT_EQ(parameters.GetParameterAt(4).ShortenedName(16), "OUT:Level");
    // The prefixed name has 9 characters and does not fit into 8, so the prefix is dropped.
    EXPECT_EQ(parameters.GetParameterAt(4).ShortenedName(8), "Level");
    EXPECT_LE(parameters.GetParameterAt(4).ShortenedName(4).size(), 4u);
    // The level is set by the core, so it is kept out of the saved state, while the gain is saved.
    EXPECT_TRUE(parameters.IsFilteredOnSave("OUT:Level"));
    EXPECT_FALSE(parameters.IsFilteredOnSave("Gain"));
    EXPECT_EQ(parameters.GetParameterAt(1).GetType(), Aax::ParameterType::kContinuous);
    EXPECT_EQ(parameters.GetParameterAt(1).GetNumberOfSteps(), 1024u);
    EXPECT_EQ(parameters.GetParameterAt(2).GetType(), Aax::ParameterType::kDiscrete);
    // Whole numbers count both ends of the range, so 8193 steps mean a span of 8192.
    EXPECT_EQ(parameters.GetParameterAt(2).GetNumberOfSteps(), 8193u);
    // The bypass is the one parameter that goes to the algorithm as a packet, in context field 0;
    // the others reach the core another way.
    EXPECT_EQ(parameters.GetPackets(), (std::vector<std::pair<std::string, int32_t>>{{"MasterBypassID", 0}}));
    // The algorithm's address in the context field 1.
    CAAXPluginAlgo* posted = nullptr;
    ASSERT_EQ(instance.controller.packets[1].size(), sizeof posted);
    // The packet is a plain byte buffer, so the pointer is copied out of it and not read in place.
    std::memcpy(&posted, instance.controller.packets[1].data(), sizeof posted);
    EXPECT_EQ(posted, &parameters.GetAlgorithm());
}

TEST(AAXPluginParameters, StepsByValueType)
{
    using namespace Vesk::DataModel::Objects;
    struct Row {
        EParamValueType type;
        double min;
        double max;
        int steps;
    };
    // Whole numbers give the distance between the limits plus one: 0 to 10 is 11, -2 to 2 is 5,
    // and a reversed range counts the same. Switches and triggers have 2 steps, and a continuous
    // value gets 1024 whatever its range.
    const Row rows[] = {{kParamInteger, 0.0, 10.0, 11}, {kParamInteger, 10.0, 0.0, 11}, {kParamInteger, -2.0, 2.0, 5},
                        {kParamBoolean, 0.0, 1.0, 2},   {kParamTrigger, 0.0, 1.0, 2},   {kParamContinuous, 0.0, 10.0, 1024}};
    for (const Row& row : rows) {
        CParamInfo info;
        info.SetValueType(row.type);
        info.SetMin(row.min);
        info.SetMax(row.max);
        EXPECT_EQ(CAAXPluginParameter::StepsOf(info), row.steps) << row.type << " " << row.min << " " << row.max;
    }
}

TEST(AAXPluginParameters, DisplayAddsTheUnitAndFitsTheLength)
{
    Vesk::DataModel::Objects::CParamInfo info;
    info.SetMax(10.0);
    info.SetUnit("dB");
    const CAAXPluginDisplayDelegate display(info);
    ASSERT_NE(info.GetValueToText(), nullptr);
    // ValueToText returns an array the caller has to delete, hence the owner.
    std::unique_ptr<char[]> own(info.GetValueToText()->ValueToText(2.5));
    // The expected text is built from the converter's own output, so the test does not depend on
    // how the number is formatted.
    EXPECT_EQ(display.ValueToText(2.5), std::string(own.get()) + " dB");
    // The limit covers the whole text, unit included.
    EXPECT_LE(display.ValueToText(2.5, 3).size(), 3u);
    double value = 0.0;
    ASSERT_TRUE(display.TextToValue(own.get(), value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_FALSE(display.TextToValue(nullptr, value));
}

TEST(AAXPluginParameters, HostValuesReachTheCoreAndCoreValuesTheHost)
{
    CInstance instance;
    Aax::CAaxParameter& gain = instance.parameters->GetParameterAt(1);
    // Half of the range from 0 to 4 is 2.
    gain.UpdateNormalizedValue(0.5);
    EXPECT_DOUBLE_EQ(Gain(instance), 2.0);
    // Both counters are added up because either may be how the host hears of a change. The sum is
    // taken after the host's own change, so only what the core causes is counted below.
    const int requests = gain.setRequests + gain.notificationsNeeded;
    instance.parameters->GetCoreProcessor().GetAdapter(1).SetValue(1.0);
    EXPECT_DOUBLE_EQ(gain.GetNormalizedValue(), 0.25);
    // Exactly one message: the core's 1.0 comes back as 0.25 of the range and is not reported
    // twice.
    EXPECT_EQ(gain.setRequests + gain.notificationsNeeded, requests + 1);
}

TEST(AAXPluginParameters, ChunkCarriesTheStateAsText)
{
    CInstance instance;
    CAAXPluginParameters& parameters = *instance.parameters;
    int32_t count = 0;
    ASSERT_EQ(parameters.GetNumberOfChunks(count), Aax::kSuccess);
    // The base class has a chunk of its own at index 0; the plug-in's state is at index 1.
    ASSERT_EQ(count, 2);
    uint32_t id = 0;
    ASSERT_EQ(parameters.GetChunkIDFromIndex(1, id), Aax::kSuccess);
    EXPECT_EQ(id, Aax::FourCC("trwk"));
    const std::vector<char> bytes = TakeChunk(parameters);
    const Aax::PlugInChunk& chunk = *AsChunk(bytes);
    // Read up to the first zero, so this relies on the text being terminated inside the chunk.
    const std::string text = bytes.data() + Aax::kChunkDataOffset;
    EXPECT_NE(text.find("<Preset "), std::string::npos) << text;
    // The size field counts 61 bytes on top of the text: 1000 characters would make a chunk of
    // 1061 bytes. A change to the layout of the record would show here.
    EXPECT_EQ(static_cast<size_t>(chunk.size), text.size() + 61);
    EXPECT_EQ(static_cast<size_t>(chunk.size), bytes.size());
    EXPECT_EQ(std::string(chunk.name), "Tarnwick Audio Plugin State");
    // The end of the name field must be zero too, though the buffer came filled with another
    // value.
    EXPECT_EQ(chunk.name[31], '\0');
    // Alone, a chunk request writes the state itself.
    std::vector<char> alone(bytes.size(), '\x55');
    ASSERT_EQ(parameters.GetChunk(id, reinterpret_cast<Aax::PlugInChunk*>(alone.data())), Aax::kSuccess);
    EXPECT_EQ(std::string(alone.data() + Aax::kChunkDataOffset), text);
    bool equal = false;
    ASSERT_EQ(parameters.CompareActiveChunk(&chunk, equal), Aax::kSuccess);
    EXPECT_TRUE(equal);
    // Any change of a saved parameter has to make the comparison fail, since it sets the current
    // state against the chunk.
    parameters.GetParameterAt(1).UpdateNormalizedValue(0.75);
    ASSERT_EQ(parameters.CompareActiveChunk(&chunk, equal), Aax::kSuccess);
    EXPECT_FALSE(equal);
}

TEST(AAXPluginParameters, ChunkRestoresAnotherInstance)
{
    CInstance source;
    source.parameters->GetParameterAt(1).UpdateNormalizedValue(0.75);
    const std::vector<char> bytes = TakeChunk(*source.parameters);
    CInstance target;
    // The target starts at the default gain, so the 3.0 below can only have come from the chunk.
    ASSERT_DOUBLE_EQ(Gain(target), 1.0);
    EXPECT_EQ(target.parameters->SetChunk(CAAXPluginParameters::kChunkId, AsChunk(bytes)), Aax::kSuccess);
    EXPECT_DOUBLE_EQ(Gain(target), 3.0);
    bool equal = false;
    // The state must not depend on the instance that wrote it: the target now compares equal to
    // the source's chunk.
    ASSERT_EQ(target.parameters->CompareActiveChunk(AsChunk(bytes), equal), Aax::kSuccess);
    EXPECT_TRUE(equal);
}

TEST(AAXPluginParameters, ChunksThatDoNotHoldTheirTextChangeNothing)
{
    CInstance source;
    // The chunk carries a gain of 3 while the target stands at 1, so text that was taken over by
    // mistake would be seen.
    source.parameters->GetParameterAt(1).UpdateNormalizedValue(0.75);
    const std::vector<char> good = TakeChunk(*source.parameters);
    CInstance target;
    // Without a zero inside its size (the host keeps only those bytes: a read past them is
    // caught by the address sanitizer).
    std::vector<char> unterminated(good.begin(), good.end());
    // Position of the terminating zero, counted from the start of the chunk. Everything from there
    // on is overwritten, while the size field keeps its value.
    const size_t end = std::strlen(good.data() + Aax::kChunkDataOffset) + Aax::kChunkDataOffset;
    std::fill(unterminated.begin() + static_cast<std::ptrdiff_t>(end), unterminated.end(), 'x');
    // The host gets success even for a chunk that is ignored; only the unchanged gain tells the
    // difference.
    EXPECT_EQ(target.parameters->SetChunk(CAAXPluginParameters::kChunkId, AsChunk(unterminated)), Aax::kSuccess);
    EXPECT_DOUBLE_EQ(Gain(target), 1.0);
    std::vector<char> filled(200, 'x');
    reinterpret_cast<Aax::PlugInChunk*>(filled.data())->size = 200;
    EXPECT_EQ(target.parameters->SetChunk(CAAXPluginParameters::kChunkId, AsChunk(filled)), Aax::kSuccess);
    // The record alone, the base's own chunk, and text that does not parse.
    std::vector<char> header(good.begin(), good.begin() + Aax::kChunkRecordSize);
    // The size has to match the shortened buffer, or the chunk would claim bytes that are not
    // there.
    reinterpret_cast<Aax::PlugInChunk*>(header.data())->size = Aax::kChunkRecordSize;
    EXPECT_EQ(target.parameters->SetChunk(CAAXPluginParameters::kChunkId, AsChunk(header)), Aax::kSuccess);
    // The content is good, but the id is the base's, so the text must not be applied as the
    // plug-in's state.
    EXPECT_EQ(target.parameters->SetChunk(Aax::CAaxEffectParameters::kOwnChunkId, AsChunk(good)), Aax::kSuccess);
    std::vector<char> garbled(good);
    // Only the first two characters change, so the text is still terminated and fails in the
    // parser instead.
    std::memcpy(garbled.data() + Aax::kChunkDataOffset, "<<", 2);
    EXPECT_EQ(target.parameters->SetChunk(CAAXPluginParameters::kChunkId, AsChunk(garbled)), Aax::kSuccess);
    EXPECT_DOUBLE_EQ(Gain(target), 1.0);
    // Starts as true, so the false below must have been written by the call.
    bool equal = true;
    ASSERT_EQ(target.parameters->CompareActiveChunk(AsChunk(unterminated), equal), Aax::kSuccess);
    EXPECT_FALSE(equal);
}

TEST(AAXPluginParameters, NotificationsSetOfflineAndRecording)
{
    CInstance instance;
    CAAXPluginAlgo& algorithm = instance.parameters->GetAlgorithm();
    // Building the instance may already have set the core up, so only the difference counts.
    const int setups = instance.core->calls.setup;
    struct Row {
        uint32_t type;
        int32_t value;
        bool offline;
    };
    // The expected state flips from row to row, starting from not offline, so all five rows are
    // real changes and each must reach the core. The last two types carry their meaning in the
    // type itself; the value sent with them is 0 both times.
    const Row rows[] = {{Aax::FourCC("AXPr"), 3, true},
                        {Aax::FourCC("AXPr"), 4, false},
                        {Aax::FourCC("AXPr"), 5, true},
                        {Aax::FourCC("AXox"), 0, false},
                        {Aax::FourCC("AXof"), 0, true}};
    for (const Row& row : rows) {
        ASSERT_EQ(instance.parameters->NotificationReceived(row.type, &row.value, sizeof row.value), Aax::kSuccess);
        EXPECT_EQ(algorithm.IsOffline(), row.offline) << row.value;
        EXPECT_EQ(instance.core->lastSetup.offline, row.offline) << row.value;
    }
    // Every change set the core up again.
    EXPECT_EQ(instance.core->calls.setup, setups + 5);
    unsigned char state[12] = {};
    // The recording flag is read from byte 9 of the 12.
    state[9] = 1;
    ASSERT_EQ(instance.parameters->NotificationReceived(Aax::FourCC("AXts"), state, sizeof state), Aax::kSuccess);
    EXPECT_TRUE(algorithm.IsRecording());
    // The name has no terminating zero; its length is given by the size alone.
    const char name[4] = {'T', 'r', 'k', '1'};
    EXPECT_EQ(instance.parameters->NotificationReceived(Aax::FourCC("AXtn"), name, sizeof name), Aax::kSuccess);
}

TEST(AAXPluginParameters, SkinRequestNeedsEightBytes)
{
    CInstance instance;
    // Neither null nor a usable address: finding null afterwards shows that the call wrote to it.
    // The 99 in size serves the same end.
    void* gui = reinterpret_cast<void*>(1);
    uint32_t size = 99;
    // The product has no skin, which is still a success with a null pointer; eight bytes are the
    // size of a pointer here.
    EXPECT_EQ(instance.parameters->GetCustomData(Aax::FourCC("igui"), 8, &gui, size), Aax::kSuccess);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(gui, nullptr);
    EXPECT_EQ(instance.parameters->GetCustomData(Aax::FourCC("igui"), 4, &gui, size), Aax::kErrorNullObject);
    EXPECT_EQ(size, 0u);
}

} // namespace
} // namespace VeskExt::AAXPlugin
