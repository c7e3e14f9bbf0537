// The AAX processing callback, once the instance is set up, must not touch the heap nor wait:
// blocks of several lengths (one longer than the scratch buffers), MIDI in and out, a transport
// and parameter changes, under the allocation counter.

#include <gtest/gtest.h>

#include "tests/plugins/aax/AAXTestProduct.h"
#include "tests/support/allocation/CAllocationCounter.h"

namespace VeskExt::AAXPlugin {
namespace {

namespace Aax = Vesk::Platform::Aax;

TEST(ProcessAllocationTest, AAXProcessingCallbackBlocksAllocateNothing)
{
    Vesk::TestSupport::Aax::CFakeTransport transport;
    transport.playing = true;
    Testing::CInstance instance(0x00010002, 0x00010002, &transport);
    constexpr int kMaxLength = 3000;
    std::vector<std::vector<float>> in(2, std::vector<float>(kMaxLength, 0.25f));
    std::vector<std::vector<float>> out(2, std::vector<float>(kMaxLength, 0.0f));
    const float* inPointers[2] = {in[0].data(), in[1].data()};
    float* outPointers[2] = {out[0].data(), out[1].data()};
    CAAXPluginAlgo* algorithm = &instance.parameters->GetAlgorithm();
    int32_t length = 64;
    Vesk::TestSupport::Aax::CFakeMIDINode midiIn;
    Vesk::TestSupport::Aax::CFakeMIDINode midiOut;
    Aax::MidiPacket note;
    note.length = 3;
    note.data[0] = 0x90;
    note.data[1] = 64;
    note.data[2] = 90;
    midiIn.incoming.assign(4, note);
    CAAXContext context;
    context.algorithm = &algorithm;
    context.inputs = inPointers;
    context.outputs = outPointers;
    context.bufferLength = &length;
    context.midiInput = &midiIn;
    context.midiOutput = &midiOut;
    void* contexts[1] = {&context};
    // A first block settles what a first block sets up.
    CAAXPluginAlgo::ProcessProc(contexts, contexts + 1);
    const int lengths[] = {64, 1024, kMaxLength, 17, 64};
    std::size_t allocations = 0;
    std::size_t waits = 0;
    for (int b = 0; b < 20; ++b) {
        length = lengths[b % 5];
        midiOut.posted.clear();
        instance.parameters->GetParameterAt(1).UpdateNormalizedValue((b % 4) / 4.0);
        Vesk::TestSupport::CAllocationCounter counter;
        CAAXPluginAlgo::ProcessProc(contexts, contexts + 1);
        allocations += counter.GetCount();
        waits += counter.GetWaitCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(waits, 0u);
    EXPECT_FALSE(midiOut.posted.empty());
}

} // namespace
} // namespace VeskExt::AAXPlugin
