#include "audio/dsp/core/CProcessorIOMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/IFilter.h"
#include "framework/core/serialization/CMemDataObject.h"

using namespace Vesk::Audio::DSP;
using Vesk::Serialization::CMemDataObject;

namespace {

constexpr int kN = 8;

// count streams of kN samples; channel c holds 100 (c + 1) + i unless told otherwise.
struct Channels {
    explicit Channels(int count, bool signal = true)
        : data(static_cast<size_t>(count), std::vector<float>(kN, -7.0f)), views(new CAudioStream[static_cast<size_t>(count)]),
          streams(views, count, true)
    {
        for (int c = 0; c < count; ++c) {
            if (signal)
                for (int i = 0; i < kN; ++i)
                    data[static_cast<size_t>(c)][static_cast<size_t>(i)] = Value(c, i);
            views[c].SetSamples(data[static_cast<size_t>(c)].data(), kN);
        }
    }
    // Views sharing another set's samples: a host processing in place.
    explicit Channels(Channels& shared)
        : views(new CAudioStream[static_cast<size_t>(shared.streams.GetCount())]), streams(views, shared.streams.GetCount(), true)
    {
        for (int c = 0; c < shared.streams.GetCount(); ++c)
            views[c].SetSamples(shared.data[static_cast<size_t>(c)].data(), kN);
    }
    static float Value(int c, int i) { return 100.0f * static_cast<float>(c + 1) + static_cast<float>(i); }
    float At(int c, int i) const { return views[c].GetSamples()[i]; }

    std::vector<std::vector<float>> data;
    CAudioStream* views;
    CAudioStreams streams;
};

struct Counts {
    int count;
    int GetCount() const { return count; }
};
struct Configuration {
    Counts inputs;
    Counts outputs;
    const Counts& GetInputs() const { return inputs; }
    const Counts& GetOutputs() const { return outputs; }
};

// A processor that copies input i to output i (silence where it has no input), one channel
// after the other, and adds 1000 (i + 1) so that the output channel is recognisable.
struct FakeProcessor {
    Configuration configuration;
    int seenInputs = -1;
    int seenOutputs = -1;
    const Configuration& GetIOConfiguration() const { return configuration; }
    void Process(const CProcessData& data)
    {
        seenInputs = data.inputs != nullptr ? data.inputs->GetCount() : -1;
        seenOutputs = data.outputs != nullptr ? data.outputs->GetCount() : -1;
        if (data.outputs == nullptr)
            return;
        for (int o = 0; o < data.outputs->GetCount(); ++o) {
            IAudioStream& out = data.outputs->GetAt(o);
            const bool has = data.inputs != nullptr && o < data.inputs->GetCount();
            const float* in = has ? data.inputs->GetAt(o).GetSamples() : nullptr;
            const int inStride = has ? data.inputs->GetAt(o).GetStride() : 0;
            float* samples = out.GetSamplesForWriting();
            for (int i = 0; i < data.samplesCount; ++i)
                samples[i * out.GetStride()] = (in != nullptr ? in[i * inStride] : 0.0f) + 1000.0f * static_cast<float>(o + 1);
        }
    }
};

CProcessData Block(IAudioStreams* inputs, IAudioStreams* outputs)
{
    CProcessData data;
    data.inputs = inputs;
    data.outputs = outputs;
    data.samplesCount = kN;
    data.reservedValue = 42;
    return data;
}

std::vector<int> Map(int (CProcessorIOMap::*get)(int) const, const CProcessorIOMap& map, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back((map.*get)(i));
    return v;
}

} // namespace

TEST(CProcessorIOMapTest, CountsAndMappings)
{
    CProcessorIOMap map;
    EXPECT_FALSE(map.IsActive());
    EXPECT_EQ(map.GetInputMapping(0), -1);
    map.SetInputsCount(2);
    EXPECT_TRUE(map.IsActive());
    EXPECT_EQ(Map(&CProcessorIOMap::GetInputMapping, map, 3), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(Map(&CProcessorIOMap::FindInputMapping, map, 3), (std::vector<int>{0, 1, -1}));

    map.SetInputMapping(0, 5); // the reverse map grows to hold slot input 5
    EXPECT_EQ(map.FindInputMapping(5), 0);
    EXPECT_EQ(map.FindInputMapping(0), -1);
    map.SetInputMapping(1, 5); // two processor inputs on one slot input: the higher wins
    EXPECT_EQ(map.FindInputMapping(5), 1);
    map.SetInputMapping(2, 0); // outside the map: ignored
    map.SetInputMapping(-1, 0);
    EXPECT_EQ(Map(&CProcessorIOMap::GetInputMapping, map, 2), (std::vector<int>{5, 5}));

    map.SetInputsCount(3); // grows with -1 entries, keeps the rest
    EXPECT_EQ(Map(&CProcessorIOMap::GetInputMapping, map, 3), (std::vector<int>{5, 5, -1}));
    map.SetInputsCount(-1);
    EXPECT_EQ(map.GetInputMapping(0), -1);
    EXPECT_EQ(map.FindInputMapping(5), -1);
    EXPECT_FALSE(map.IsActive());

    map.SetOutputsCount(1);
    EXPECT_TRUE(map.IsActive());
    map.SetOutputMapping(0, 1);
    EXPECT_EQ(map.FindOutputMapping(1), 0);
    EXPECT_EQ(map.FindOutputMapping(0), -1);
    map.SetOutputsCount(-1);
    map.SetOutputsCount(2); // from not mapped again: identity
    EXPECT_EQ(Map(&CProcessorIOMap::GetOutputMapping, map, 2), (std::vector<int>{0, 1}));

    CProcessorIOMap other;
    other.SetOutputsCount(2);
    EXPECT_TRUE(map == other);
    other.SetMuteUnusedChannels(true);
    EXPECT_TRUE(map != other);
    other.SetMuteUnusedChannels(false);
    other.SetOutputMapping(1, 0);
    EXPECT_TRUE(map != other);
}

TEST(CProcessorIOMapTest, InputRouting)
{
    // Inputs count 2 with map [1, -1] on a stereo slot.
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMapping(0, 1);
    map.SetInputMapping(1, -1);
    FakeProcessor processor{{{2}, {2}}};
    Channels in(2), out(2, false);
    map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
    EXPECT_EQ(processor.seenInputs, 2);
    for (int i = 0; i < kN; ++i) {
        EXPECT_EQ(out.At(0, i), Channels::Value(1, i) + 1000.0f); // reads slot input 1
        EXPECT_EQ(out.At(1, i), 2000.0f);                         // reads silence
    }
    // A map entry at or beyond the slot's channel count reads silence for that block.
    map.SetInputMapping(0, 2);
    map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
    EXPECT_EQ(out.At(0, 3), 1000.0f);
}

TEST(CProcessorIOMapTest, OutputRoutingAndUnusedChannels)
{
    // Outputs count 1 with map [1]: slot output 1 gets processor output 0; slot output 0 carries
    // the dry slot input 0, or silence with the option on.
    for (bool mute : {false, true}) {
        CProcessorIOMap map;
        map.SetOutputsCount(1);
        map.SetOutputMapping(0, 1);
        map.SetMuteUnusedChannels(mute);
        FakeProcessor processor{{{2}, {1}}};
        Channels in(2), out(2, false);
        map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
        EXPECT_EQ(processor.seenOutputs, 1);
        EXPECT_EQ(out.At(1, 4), Channels::Value(0, 4) + 1000.0f);
        if (mute) {
            EXPECT_TRUE(out.views[0].IsSilent());
            EXPECT_EQ(out.At(0, 4), 0.0f);
        } else {
            EXPECT_EQ(out.At(0, 4), Channels::Value(0, 4));
        }
    }
    // An entry beyond the slot's outputs goes to a discard stream: nothing reaches the slot.
    CProcessorIOMap map;
    map.SetOutputsCount(2);
    map.SetOutputMapping(1, 7);
    FakeProcessor processor{{{2}, {2}}};
    Channels in(2), out(2, false);
    map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
    EXPECT_EQ(out.At(0, 2), Channels::Value(0, 2) + 1000.0f);
    EXPECT_EQ(out.At(1, 2), Channels::Value(1, 2)); // dry: no processor output feeds it
}

// Not mapped: the processor sees the first channels of the slot; slot outputs beyond the
// processor's carry the dry input. The record's other fields pass unchanged.
TEST(CProcessorIOMapTest, StraightThrough)
{
    struct RecordingProcessor : FakeProcessor {
        int reserved = 0;
        void Process(const CProcessData& data)
        {
            reserved = data.reservedValue;
            FakeProcessor::Process(data);
        }
    };
    CProcessorIOMap map;
    RecordingProcessor processor;
    processor.configuration = {{1}, {1}};
    Channels in(3), out(3, false);
    map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
    EXPECT_EQ(processor.seenInputs, 1);
    EXPECT_EQ(processor.seenOutputs, 1);
    EXPECT_EQ(processor.reserved, 42);
    EXPECT_EQ(out.At(0, 1), Channels::Value(0, 1) + 1000.0f);
    EXPECT_EQ(out.At(2, 1), Channels::Value(2, 1));
    // Slot counts limit what the processor gets.
    processor.configuration = {{3}, {3}};
    map.Process(processor, Block(&in.streams, &out.streams), nullptr, 2, 1);
    EXPECT_EQ(processor.seenInputs, 2);
    EXPECT_EQ(processor.seenOutputs, 1);
}

// In place with swapped inputs: each processor output is written to a scratch stream and moved
// to its slot output afterwards, so the second input is still intact when it is read.
TEST(CProcessorIOMapTest, InPlaceSwap)
{
    for (bool withScratch : {true, false}) {
        SCOPED_TRACE(withScratch ? "with scratch" : "without scratch");
        CProcessorIOMap map;
        map.SetInputsCount(2);
        map.SetInputMapping(0, 1);
        map.SetInputMapping(1, 0);
        map.SetOutputsCount(2);
        FakeProcessor processor{{{2}, {2}}};
        Channels in(2);
        Channels out(in); // the same samples
        Channels scratch(2, false);
        map.Process(processor, Block(&in.streams, &out.streams), withScratch ? &scratch.streams : nullptr, -1, -1);
        if (withScratch) {
            for (int i = 0; i < kN; ++i) {
                EXPECT_EQ(out.At(0, i), Channels::Value(1, i) + 1000.0f);
                EXPECT_EQ(out.At(1, i), Channels::Value(0, i) + 2000.0f);
                EXPECT_EQ(scratch.At(0, i), out.At(0, i));
            }
        } else {
            // What the protection prevents: output 0 overwrote slot input 0 before input 1 read it.
            EXPECT_EQ(out.At(1, 0), Channels::Value(1, 0) + 1000.0f + 2000.0f);
        }
    }
}

// In place with unmapped inputs and swapped outputs: processor output 0 lands in slot 1, which
// processor input 1 has still to read, so it goes through a scratch stream.
TEST(CProcessorIOMapTest, InPlaceSwapWithUnmappedInputs)
{
    CProcessorIOMap map;
    map.SetOutputsCount(2);
    map.SetOutputMapping(0, 1);
    map.SetOutputMapping(1, 0);
    ASSERT_EQ(map.GetInputsCount(), -1);
    FakeProcessor processor{{{2}, {2}}};
    Channels in(2);
    Channels out(in); // the same samples
    Channels scratch(2, false);
    map.Process(processor, Block(&in.streams, &out.streams), &scratch.streams, -1, -1);
    for (int i = 0; i < kN; ++i) {
        EXPECT_EQ(out.At(1, i), Channels::Value(0, i) + 1000.0f) << i;
        EXPECT_EQ(out.At(0, i), Channels::Value(1, i) + 2000.0f) << i;
    }
}

TEST(CProcessorIOMapTest, RoundTrip)
{
    CProcessorIOMap map;
    map.SetInputsCount(3);
    map.SetInputMapping(0, 2);
    map.SetInputMapping(2, -1);
    map.SetOutputsCount(2);
    map.SetOutputMapping(0, 1);
    map.SetOutputMapping(1, 0);
    map.SetMuteUnusedChannels(true);

    CMemDataObject stored;
    ASSERT_TRUE(map.Serialize(stored));
    int32_t value = 0;
    EXPECT_TRUE(stored.ReadInt("inputsCount", value));
    EXPECT_EQ(value, 3);
    struct Keys : Vesk::Serialization::IDeSerialize {
        std::vector<int> values;
        const char* names[4] = {"inCount", "in0", "in1", "in2"};
        bool DeSerialize(const Vesk::Serialization::IReadDataStream& stream) override
        {
            for (const char* name : names) {
                int32_t v = -99;
                (void)stream.ReadInt(name, v);
                values.push_back(v);
            }
            return true;
        }
    } keys;
    ASSERT_TRUE(stored.ReadObject("inputsMap", keys));
    EXPECT_EQ(keys.values, (std::vector<int>{3, 2, 1, -1}));
    bool mute = false;
    EXPECT_TRUE(stored.ReadBool("muteUnusedChannels", mute));
    EXPECT_TRUE(mute);

    CProcessorIOMap loaded;
    ASSERT_TRUE(loaded.DeSerialize(stored));
    EXPECT_TRUE(loaded == map);
    EXPECT_EQ(loaded.FindInputMapping(2), 0);
    EXPECT_EQ(loaded.FindOutputMapping(0), 1);
    EXPECT_EQ(loaded.FindOutputMapping(1), 0);

    // A map whose inputs are not mapped writes no "inputsMap", and loading it empties the map.
    CProcessorIOMap straight;
    straight.SetOutputsCount(1);
    CMemDataObject second;
    ASSERT_TRUE(straight.Serialize(second));
    EXPECT_FALSE(second.HasValue("inputsMap"));
    ASSERT_TRUE(loaded.DeSerialize(second));
    EXPECT_EQ(loaded.GetInputsCount(), -1);
    EXPECT_EQ(loaded.GetInputMapping(0), -1);
    EXPECT_EQ(loaded.FindInputMapping(2), -1);
    EXPECT_FALSE(loaded.GetMuteUnusedChannels());
    EXPECT_TRUE(loaded == straight);
}

TEST(CProcessorIOMapTest, DamagedStates)
{
    CProcessorIOMap map;
    map.SetMuteUnusedChannels(true);
    {
        // No "muteUnusedChannels" in a complete store: the option turns off.
        CMemDataObject stored;
        EXPECT_TRUE(stored.WriteInt("inputsCount", -1));
        EXPECT_TRUE(stored.WriteInt("outputsCount", -1));
        EXPECT_TRUE(map.DeSerialize(stored));
        EXPECT_FALSE(map.GetMuteUnusedChannels());
    }
    {
        // Counts and map sizes beyond the channel cap are refused instead of allocated.
        CMemDataObject stored;
        EXPECT_TRUE(stored.WriteInt("inputsCount", 2000000000));
        EXPECT_TRUE(stored.WriteInt("outputsCount", 1));
        struct HugeMap : Vesk::Serialization::ISerialize {
            bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override
            {
                return stream.WriteInt("outCount", 1 << 30) && stream.WriteInt("out0", 2000000000);
            }
        } huge;
        EXPECT_TRUE(stored.WriteObject("outputsMap", huge));
        EXPECT_FALSE(map.DeSerialize(stored));
        EXPECT_EQ(map.GetInputsCount(), -1);
        EXPECT_EQ(map.GetOutputsCount(), 1);
    }
    {
        // A huge slot channel in an entry does not size the reverse map.
        CMemDataObject stored;
        EXPECT_TRUE(stored.WriteInt("inputsCount", -1));
        EXPECT_TRUE(stored.WriteInt("outputsCount", 1));
        struct FarEntry : Vesk::Serialization::ISerialize {
            bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override
            {
                return stream.WriteInt("outCount", 1) && stream.WriteInt("out0", 2000000000);
            }
        } far;
        EXPECT_TRUE(stored.WriteObject("outputsMap", far));
        EXPECT_TRUE(map.DeSerialize(stored));
        EXPECT_EQ(map.GetOutputMapping(0), 2000000000);
        EXPECT_EQ(map.FindOutputMapping(0), -1);
        FakeProcessor processor{{{1}, {1}}};
        Channels in(1), out(1, false);
        map.Process(processor, Block(&in.streams, &out.streams), nullptr, -1, -1);
        EXPECT_EQ(out.At(0, 0), Channels::Value(0, 0)); // discarded; the slot carries the dry input
    }
    {
        // A missing map count fails a complete store.
        CMemDataObject stored;
        EXPECT_TRUE(stored.WriteInt("inputsCount", 1));
        EXPECT_TRUE(stored.WriteInt("outputsCount", -1));
        struct NoCount : Vesk::Serialization::ISerialize {
            bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("in0", 0); }
        } noCount;
        EXPECT_TRUE(stored.WriteObject("inputsMap", noCount));
        EXPECT_FALSE(map.DeSerialize(stored));
    }
}
