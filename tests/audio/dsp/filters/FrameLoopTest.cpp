#include <gtest/gtest.h>

#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/filters/FrameLoop.h"

using namespace Vesk::Audio::DSP;

namespace {

// Where a stream's samples sit in one shared buffer: its first sample, its count and stride.
struct Place {
    int32_t offset;
    int32_t count;
    int32_t stride;
};

// outputs empty: the outputs are the input streams themselves (in place, as a chain hands
// them), as many as outputsCount.
struct Layout {
    const char* label;
    std::vector<Place> inputs;
    std::vector<Place> outputs;
    int32_t outputsCount;
    bool byChannel;
};

constexpr int32_t kBlock = 8;

// inputs plain and apart, kBlock samples each, from offset 0 on.
std::vector<Place> Apart(int32_t count)
{
    std::vector<Place> places;
    for (int32_t c = 0; c < count; ++c)
        places.push_back({c * kBlock, kBlock, 1});
    return places;
}

} // namespace

// A gain may run channel by channel only on plain buffers of the block's length whose outputs
// work in place on their own inputs or share no sample with any input; the answer is the same
// with few inputs and with more than are asked once each.
TEST(FrameLoop, RunsByChannelOnlyOnPlainBuffersApartOrInPlace)
{
    const std::vector<Layout> layouts = {
        {"apart", Apart(2), {{16, kBlock, 1}, {24, kBlock, 1}}, 2, true},
        {"in place", Apart(2), {}, 2, true},
        {"an output on the other input", Apart(2), {{0, kBlock, 1}, {0, kBlock, 1}}, 2, false},
        {"an output on its input, shifted", Apart(2), {{4, kBlock, 1}, {24, kBlock, 1}}, 2, false},
        {"an output across both inputs", Apart(2), {{16, kBlock, 1}, {1, kBlock, 1}}, 2, false},
        {"an output sharing one sample with an input", Apart(2), {{16, kBlock, 1}, {15, kBlock, 1}}, 2, false},
        {"interleaved", {{0, kBlock, 2}, {1, kBlock, 2}}, {{16, kBlock, 1}, {24, kBlock, 1}}, 2, false},
        {"a short input", {{0, kBlock, 1}, {8, kBlock - 1, 1}}, {{16, kBlock, 1}, {24, kBlock, 1}}, 2, false},
        {"a short output", Apart(2), {{16, kBlock, 1}, {24, kBlock - 1, 1}}, 2, false},
        {"forty inputs apart", Apart(40), {{320, kBlock, 1}, {328, kBlock, 1}}, 2, true},
        {"forty inputs, an output on the last", Apart(40), {{320, kBlock, 1}, {315, kBlock, 1}}, 2, false},
        {"forty inputs in place", Apart(40), {}, 2, true},
    };
    std::vector<float> buffer(400, 0.0f);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.label);
        auto views = [&](const std::vector<Place>& places) {
            std::vector<CAudioStream> streams;
            for (const Place& place : places)
                streams.emplace_back(buffer.data() + place.offset, place.count, 0, place.stride);
            return streams;
        };
        std::vector<CAudioStream> inViews = views(layout.inputs);
        std::vector<CAudioStream> outViews = views(layout.outputs);
        CAudioStreams inputs(inViews.data(), static_cast<int32_t>(inViews.size()));
        CAudioStreams outputs(outViews.data(), static_cast<int32_t>(outViews.size()));
        CProcessData data;
        data.inputs = &inputs;
        data.outputs = layout.outputs.empty() ? &inputs : &outputs;
        data.samplesCount = kBlock;
        EXPECT_EQ(Filters::CanRunByChannel(data, static_cast<int32_t>(layout.inputs.size()), layout.outputsCount),
                  layout.byChannel);
    }
}
