// The fixture Audio Unit rendered through our processor against calling its render directly on
// the same buffers; and a 1 MB state read from its binary property list against the same list in
// XML. Both pairs run in this program so that their ratios count.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "audio/pluginhost/au/CAUAudioProcessor.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/corefoundation/CFPropertyList.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;
namespace AU = Vesk::Platform::AU;
namespace CF = Vesk::Platform::CF;

constexpr double kRate = 48000.0;

// Returns null both when no registered component matches and when the instance cannot be made; the
// benches then skip with an error. The registry folder is set first, since the search depends on
// it.
AU::AudioUnit NewFixtureUnit()
{
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
    AU::AudioComponentDescription description{AU::FourCC("aufx"), AU::FourCC("dely"), AU::FourCC("Lmbr"), 0, 0};
    AU::AudioComponent component = AU::AudioComponentFindNext(nullptr, &description);
    AU::AudioComponentInstance unit = nullptr;
    if (!component || AU::AudioComponentInstanceNew(component, &unit) != AU::noErr)
        return nullptr;
    return unit;
}

// Times only Process: the unit, the preparation and the constant input are set up before the loop,
// and each pass reuses the same streams.
void BM_FixtureThroughProcessor(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    AU::AudioUnit unit = NewFixtureUnit();
    if (!unit) {
        state.SkipWithError("the fixture unit is not built");
        return;
    }
    Audio::AUHost::CAUAudioProcessor processor(unit);
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.ioConfigurationIndex = 1;
    processor.Prepare(setup, kRate);
    TestSupport::CTestStreams in(2, block), out(2, block);
    in.FillAll(0.5f);
    Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = block;
    for (auto _ : state) {
        processor.Process(data);
        benchmark::DoNotOptimize(out.Read(1)[block - 1]);
    }
    // Items are frames, not samples times channels: 1000 iterations of 64 count as 64000. The
    // direct bench counts the same way, so the two item rates compare directly.
    state.SetItemsProcessed(state.iterations() * block);
}

struct CDirectInput {
    std::vector<float> samples[2];
};

// The unit calls this during AudioUnitRender to fetch its input. refCon must point to a live
// CDirectInput whose vectors hold at least the requested frames; the caller sizes them to the
// block and sets the same number as the unit's maximum slice. Buffers past the second are left
// untouched.
AU::OSStatus PullDirect(void* refCon, AU::AudioUnitRenderActionFlags*, const AU::AudioTimeStamp*, uint32_t, uint32_t frames,
                        AU::AudioBufferList* io)
{
    auto* input = static_cast<CDirectInput*>(refCon);
    for (uint32_t j = 0; j < io->mNumberBuffers && j < 2; ++j)
        std::memcpy(io->mBuffers[j].mData, input->samples[j].data(), frames * sizeof(float));
    return AU::noErr;
}

// Does by hand what a host needs for a bare render: input callback, maximum slice, initialization,
// then one render call per block. The callback and the maximum slice are set before
// AudioUnitInitialize, because a unit sizes its resources for the slice when it initializes.
void BM_FixtureRenderDirect(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    AU::AudioUnit unit = NewFixtureUnit();
    if (!unit) {
        state.SkipWithError("the fixture unit is not built");
        return;
    }
    CDirectInput input{
        {std::vector<float>(static_cast<size_t>(block), 0.5f), std::vector<float>(static_cast<size_t>(block), 0.5f)}};
    AU::AURenderCallbackStruct callback{&PullDirect, &input};
    (void)AU::AudioUnitSetProperty(unit, AU::kAudioUnitProperty_SetRenderCallback, AU::kAudioUnitScope_Input, 0, &callback,
                                   sizeof callback);
    uint32_t frames = static_cast<uint32_t>(block);
    (void)AU::AudioUnitSetProperty(unit, AU::kAudioUnitProperty_MaximumFramesPerSlice, AU::kAudioUnitScope_Global, 0, &frames, 4);
    (void)AU::AudioUnitInitialize(unit);
    std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
    std::vector<uint64_t> storage(8, 0);
    // AudioBufferList ends in a variable-length array, so the second buffer needs room beyond the
    // struct itself. The 64 bytes of 8-byte-aligned storage hold the count and two entries, 8 + 2
    // * 16 = 40 bytes with 64-bit pointers.
    auto* list = reinterpret_cast<AU::AudioBufferList*>(storage.data());
    list->mNumberBuffers = 2;
    AU::AudioTimeStamp stamp{};
    stamp.mFlags = AU::kAudioTimeStampSampleTimeValid;
    for (auto _ : state) {
        // Filled in again for each render, since a unit may change the data pointers and byte
        // sizes in the list it is given.
        for (int j = 0; j < 2; ++j)
            list->mBuffers[j] = AU::AudioBuffer{1, frames * 4, out[j].data()};
        AU::AudioUnitRenderActionFlags flags = 0;
        (void)AU::AudioUnitRender(unit, &flags, &stamp, 0, frames, list);
        // Keeps the timeline continuous, as a host would: with 64-frame blocks the renders start
        // at 0, 64, 128 and so on.
        stamp.mSampleTime += frames;
        benchmark::DoNotOptimize(out[1][frames - 1]);
    }
    state.SetItemsProcessed(state.iterations() * block);
    AU::AudioComponentInstanceDispose(unit);
}

// About 1 MB as a binary list: parameter records of names, values and ids.
CF::CFTypeRef MakeState()
{
    // The caller owns the returned array and must release it.
    auto* list = new CF::CFArray;
    for (int i = 0; i < 10000; ++i) {
        auto* record = new CF::CFDictionary;
        CF::CFStringRef name = CF::StringCreateWithUTF8(("parameter " + std::to_string(i)).c_str());
        // Each record mixes a string, a real and an integer, so a read goes through several value
        // types. Multiples of 0.125 are exact in binary: record 3 holds 0.375.
        auto* value = new CF::CFNumber(i * 0.125);
        auto* id = new CF::CFNumber(static_cast<int64_t>(i));
        record->SetValue("name", name);
        record->SetValue("value", value);
        record->SetValue("id", id);
        // Gives up the creating reference once the record has the object; the record is released
        // the same way after Append, so that releasing the array lets go of everything.
        CF::Release(name);
        CF::Release(value);
        CF::Release(id);
        list->Append(record);
        CF::Release(record);
    }
    return list;
}

// Serializes the state once and then times parsing it. Only the serialized bytes are needed in the
// loop, so the source list is released beforehand.
void ReadState(benchmark::State& state, CF::CFPropertyListFormat format)
{
    CF::CFTypeRef list = MakeState();
    CF::CFDataRef data = CF::PropertyListCreateData(list, format);
    CF::Release(list);
    for (auto _ : state) {
        CF::CFTypeRef read = CF::PropertyListCreateWithData(data);
        benchmark::DoNotOptimize(read);
        // Releasing inside the loop keeps memory from growing with the iterations, and makes
        // tearing down the parsed tree part of the measured time.
        CF::Release(read);
    }
    // The two formats encode the same list in different numbers of bytes, so compare the times per
    // iteration rather than the byte rates; the "bytes" counter shows each size.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data->GetBytes().size()));
    state.counters["bytes"] = static_cast<double>(data->GetBytes().size());
    CF::Release(data);
}

void BM_StateReadBinary(benchmark::State& state)
{
    ReadState(state, CF::kCFPropertyListBinaryFormat_v1_0);
}

void BM_StateReadXML(benchmark::State& state)
{
    ReadState(state, CF::kCFPropertyListXMLFormat_v1_0);
}

} // namespace

// The argument is the block size in frames. Both render benches take the same sizes, so each pair
// has a matching row.
BENCHMARK(BM_FixtureThroughProcessor)->Arg(64)->Arg(512);
BENCHMARK(BM_FixtureRenderDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_StateReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateReadXML)->Unit(benchmark::kMillisecond);
