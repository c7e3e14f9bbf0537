/*
 * Checks an adapter that turns a requested channel and bus layout into one the processor can run,
 * and the factory that makes such adapters. A table drives the adapter's own rules, and a second
 * test puts an inner adapter in front, whose answer takes the place of the request. The factory
 * test creates objects by name and interface id, compares their settings with the prototype's and
 * gives them back.
 */
#include "audio/dsp/core/CAutoAudioIOMapper.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/dsp/core/CAutoAudioIOMappingFactory.h"
#include "audio/dsp/core/CProcessInfo.h"

using namespace Vesk::Audio::DSP;

namespace {

// The table checks sample rate, block size and offline again on the result, so an adapter that
// fills a new info instead of carrying the request over is caught.
CAudioInitInfo Request(int inputs, int outputs, int inputBusses = 1, int outputBusses = 1)
{
    CAudioInitInfo info;
    info.sampleRate = 48000.0;
    info.maxBlockSize = 7;
    info.inputsCount = inputs;
    info.outputsCount = outputs;
    info.inputBussesCount = inputBusses;
    info.outputBussesCount = outputBusses;
    info.offline = true;
    return info;
}

// An inner adapter that asks for a fixed layout.
struct FixedAdapter : IAudioInitConfig {
    CAudioInitInfo Adapt(const IProcessInfo&, const CAudioInitInfo& requested) const override
    {
        CAudioInitInfo info = requested;
        // One input and two outputs is the pair that the mono-to-stereo rule acts on, so this
        // answer sets off the mapper's next step.
        info.inputsCount = 1;
        info.outputsCount = 2;
        return info;
    }
};

} // namespace

TEST(CAutoAudioIOMapperTest, AdaptTable)
{
    struct Case {
        int minIn, minOut;
        int processorIn, processorOut;
        CAudioInitInfo request;
        // The layout expected back from Adapt.
        int inputs, outputs, inputBusses, outputBusses;
    };
    // Side-chain input raises the input busses to at least 2 but never lowers them: 1 becomes 2, 3
    // stays 3. Auxiliary outputs give 6 / 2 = 3 output busses; with no inputs the divisor cannot
    // be 0, and 2 outputs give 2 busses.
    const Case cases[] = {
        // minimums raise an empty request; busses unchanged
        {1, 1, 2, 2, Request(0, 0, 0, 0), 1, 1, 0, 0},
        // side-chain request on a processor without extra inputs: reduced to the outputs
        {0, 0, 2, 2, Request(4, 2, 1, 1), 2, 2, 1, 1},
        // ... on a processor with extra inputs: a second input bus
        {0, 0, 4, 2, Request(4, 2, 1, 1), 4, 2, 2, 1},
        {0, 0, 4, 2, Request(4, 2, 3, 1), 4, 2, 3, 1},
        // auxiliary outputs on a processor with extra outputs: outputs / inputs busses
        {0, 0, 2, 6, Request(2, 6, 1, 1), 2, 6, 1, 3},
        {0, 0, 2, 2, Request(2, 6, 1, 1), 2, 2, 1, 1},
        {0, 0, 0, 2, Request(0, 2, 0, 1), 0, 2, 0, 2},
        // mono in, stereo out runs as stereo for any processor
        {0, 0, 1, 2, Request(1, 2, 1, 1), 2, 2, 1, 1},
        {0, 0, 2, 8, Request(1, 2, 1, 1), 2, 2, 1, 1},
        {0, 0, 8, 2, Request(1, 2, 3, 3), 2, 2, 1, 1},
        // equal counts pass untouched
        {0, 0, 8, 8, Request(2, 2, 2, 2), 2, 2, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "request " << k.request.inputsCount << "x" << k.request.outputsCount << " processor "
                                        << k.processorIn << "x" << k.processorOut);
        const CProcessInfo processor(k.processorIn, k.processorOut);
        // No inner adapter is passed, so the table sees the mapper's rules alone.
        const CAutoAudioIOMapper mapper(k.minIn, k.minOut);
        const CAudioInitInfo result = mapper.Adapt(processor, k.request);
        EXPECT_EQ(result.inputsCount, k.inputs);
        EXPECT_EQ(result.outputsCount, k.outputs);
        EXPECT_EQ(result.inputBussesCount, k.inputBusses);
        EXPECT_EQ(result.outputBussesCount, k.outputBusses);
        EXPECT_EQ(result.sampleRate, 48000.0);
        EXPECT_EQ(result.maxBlockSize, 7);
        EXPECT_TRUE(result.offline);
    }
}

// The inner adapter runs first; the mono-to-stereo rule looks at its result.
TEST(CAutoAudioIOMapperTest, InnerAdapterFirst)
{
    const FixedAdapter inner;
    const CAutoAudioIOMapper mapper(0, 0, &inner);
    const CProcessInfo processor(2, 2);
    const CAudioInitInfo result = mapper.Adapt(processor, Request(6, 6, 3, 3));
    // The inner adapter turns 6 x 6 into 1 x 2, and the mapper then makes that 2 x 2 with one bus
    // each way. In the opposite order the inner adapter would have the last word and leave 1
    // input.
    EXPECT_EQ(result.inputsCount, 2);
    EXPECT_EQ(result.outputsCount, 2);
    EXPECT_EQ(result.inputBussesCount, 1);
    EXPECT_EQ(result.outputBussesCount, 1);
}

TEST(CAutoAudioIOMapperTest, Factory)
{
    const FixedAdapter inner;
    const CAutoAudioIOMapper prototype(1, 1, &inner);
    const CAutoAudioIOMappingFactory factory(&prototype);
    const char* id = IAudioInitConfig::InterfaceId;
    EXPECT_STREQ(id, "{A0BE585B-1E48-4115-926B-735420DD2024}");

    // Name and id must both match exactly: one changed digit, a small first letter or a null gives
    // no object.
    EXPECT_EQ(factory.CreateNamedObject("AudioInitConfig", "{A0BE585B-1E48-4115-926B-735420DD2025}", nullptr), nullptr);
    EXPECT_EQ(factory.CreateNamedObject("audioInitConfig", id, nullptr), nullptr);
    EXPECT_EQ(factory.CreateNamedObject(nullptr, id, nullptr), nullptr);
    EXPECT_EQ(factory.CreateNamedObject("AudioInitConfig", nullptr, nullptr), nullptr);
    EXPECT_EQ(factory.NewNamesIterator(), nullptr);

    void* object = factory.CreateNamedObject("AudioInitConfig", id, nullptr);
    ASSERT_NE(object, nullptr);
    // The void pointer stands for an IAudioInitConfig, so it must go back to that type first;
    // casting it straight to the mapper could give a wrong address. The dynamic_cast then proves
    // the real type.
    auto* mapper = dynamic_cast<CAutoAudioIOMapper*>(static_cast<IAudioInitConfig*>(object));
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->GetMinInputsCount(), 1);
    // The new mapper points to the same inner adapter and not to a copy, so inner must outlive
    // every mapper made from this prototype.
    EXPECT_EQ(mapper->GetInner(), &inner);
    // A foreign id is refused and the object stays alive, which is why the next call can still
    // delete it.
    EXPECT_FALSE(factory.DestroyNamedObject(object, "{other}"));
    EXPECT_TRUE(factory.DestroyNamedObject(object, id)); // deleted (ASan checks)
    EXPECT_TRUE(factory.DestroyNamedObject(nullptr, id));

    // The caller owns the clone. It carries the prototype's settings along, as the output minimum
    // of 1 shows.
    std::unique_ptr<Vesk::Runtime::IClonableNamedObjectsFactory> clone(factory.Clone());
    void* fromClone = clone->CreateNamedObject("AudioInitConfig", id, nullptr);
    ASSERT_NE(fromClone, nullptr);
    EXPECT_EQ(static_cast<CAutoAudioIOMapper*>(static_cast<IAudioInitConfig*>(fromClone))->GetMinOutputsCount(), 1);
    clone->DestroyNamedObject(fromClone, id);

    // Without a prototype: minimums 0 and no inner adapter.
    const CAutoAudioIOMappingFactory bare;
    // This object is deleted through its interface, without going back to the factory.
    std::unique_ptr<IAudioInitConfig> plain(
        static_cast<IAudioInitConfig*>(bare.CreateNamedObject("AudioInitConfig", id, nullptr)));
    auto* plainMapper = dynamic_cast<CAutoAudioIOMapper*>(plain.get());
    ASSERT_NE(plainMapper, nullptr);
    EXPECT_EQ(plainMapper->GetMinInputsCount(), 0);
    EXPECT_EQ(plainMapper->GetInner(), nullptr);
}
