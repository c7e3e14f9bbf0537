/*
 * Runs the partitioned convolvers over fixed noise and compares their output with a directly
 * computed convolution. Input goes in as a run of calls of varying length, and the output must
 * line up sample for sample with the reference, so added latency would fail as well as a wrong
 * sum. Further tests cover size rounding, strided and empty impulse responses, resetting and
 * copying in mid-stream.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "platform/fft/FFTConvolver.h"
#include "platform/fft/TwoStageFFTConvolver.h"
#include "tests/support/SignalReferences.h"

namespace {

using fftconvolver::FFTConvolver;
using fftconvolver::TwoStageFFTConvolver;

using Vesk::TestSupport::DirectConvolution;
using Vesk::TestSupport::Noise;

// Call lengths that cross every kind of boundary: single samples, partial head blocks, whole
// head blocks and runs longer than a tail block.
std::vector<size_t> Chunks(size_t total, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so a failing split into calls
    // comes back on the next run.
    std::mt19937 rng(seed);
    const size_t pattern[] = {1, 7, 16, 64, 3, 200, 33, 517, 2};
    std::vector<size_t> out;
    size_t done = 0;
    for (size_t i = 0; done < total; ++i) {
        // The random offset moves the index by up to two places: at i = 8 an offset of 1 gives 9 %
        // 9 = 0, the length 1. The minimum cuts the last length, so the lengths add up to total
        // exactly and a caller never runs past its buffers.
        const size_t n = std::min(total - done, pattern[(i + rng() % 3) % std::size(pattern)]);
        out.push_back(n);
        done += n;
    }
    return out;
}

// Finds the largest error first and reports it once with its position, rather than failing on
// thousands of samples. The position helps to tell which stage is off. A size mismatch ends this
// helper, but not the test that called it.
void ExpectNear(const std::vector<float>& got, const std::vector<double>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size());
    double worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const double e = std::abs(got[i] - want[i]);
        if (e > worst) {
            worst = e;
            at = i;
        }
    }
    EXPECT_LT(worst, 2e-4) << what << ": worst error at sample " << at;
}

// The head and tail values are the block sizes asked for; Init may round them up, as it does with
// 12 and 50. The response length, measured against the tail block, decides which stages exist: the
// tail stage needs more than two tail blocks.
struct Regime {
    const char* name;
    size_t head, tail, irLength;
};

// Head only, head plus later head segments (one, several, blocks as long as the tail block),
// with and without the tail stage, a tail block equal to the head block, and block sizes that
// are not powers of two.
const Regime kRegimes[] = {
    {"head only", 16, 64, 50},
    {"head exactly one tail block", 16, 64, 64},
    {"head+middle", 16, 64, 100},
    {"head+middle exactly", 16, 64, 128},
    {"all stages", 16, 64, 700},
    {"all stages, long", 32, 256, 3000},
    {"tail == head", 32, 32, 500},
    {"rounded sizes", 12, 50, 400},
    {"block 1", 1, 8, 77},
    {"one segment", 4, 256, 400},
    {"one segment and tail", 4, 64, 700},
    {"two segments and tail", 2, 1024, 3000},
    {"segment of the tail block size", 2, 16, 100},
};

TEST(TwoStageFFTConvolver, EqualsDirectConvolutionInEveryRegime)
{
    for (const Regime& r : kRegimes) {
        SCOPED_TRACE(r.name);
        const std::vector<float> h = Noise(r.irLength, 1);
        const std::vector<float> x = Noise(4000, 2);
        const std::vector<double> want = DirectConvolution(x, h);

        TwoStageFFTConvolver conv;
        ASSERT_TRUE(conv.Init(r.head, r.tail, h.data(), h.size()));
        std::vector<float> y(x.size());
        size_t at = 0;
        // The offset carries over from call to call, so the convolver sees one continuous signal
        // however it is cut up.
        for (size_t n : Chunks(x.size(), 3)) {
            conv.Process(x.data() + at, y.data() + at, n);
            at += n;
        }
        ExpectNear(y, want, "chunked");

        // In place, in whole head blocks, after a reset.
        conv.Reset();
        std::vector<float> z = x;
        // The step is the size the convolver reports, not r.head: a request for 12 works in blocks
        // of 16.
        const size_t hb = conv.GetHeadBlockSize();
        for (size_t i = 0; i < z.size(); i += hb)
            conv.Process(z.data() + i, z.data() + i, std::min(hb, z.size() - i));
        ExpectNear(z, want, "in place after reset");
    }
}

TEST(TwoStageFFTConvolver, ReportsItsStagesAndRoundsSizes)
{
    const std::vector<float> h = Noise(700, 4);
    TwoStageFFTConvolver conv;
    ASSERT_TRUE(conv.Init(12, 50, h.data(), 100));
    EXPECT_EQ(conv.GetHeadBlockSize(), 16u);
    EXPECT_EQ(conv.GetTailBlockSize(), 64u);
    EXPECT_FALSE(conv.HasTailStage()); // 100 <= 2 x 64
    ASSERT_TRUE(conv.Init(64, 16, h.data(), 700));
    EXPECT_EQ(conv.GetTailBlockSize(), 64u) << "a tail block below the head block becomes the head block";
    EXPECT_TRUE(conv.HasTailStage());
    // A null response is refused when its length is not zero; with length 0 it is accepted, as the
    // silence test below shows.
    EXPECT_FALSE(conv.Init(16, 64, nullptr, 10));
    EXPECT_FALSE(conv.Init(16, 64, h.data(), 0, 0)) << "stride 0";
}

TEST(TwoStageFFTConvolver, ReadsAStridedImpulseResponse)
{
    const std::vector<float> h = Noise(300, 5);
    // The other channel is filled with 9, so a read with the wrong stride or offset shows as a
    // large error. Starting at index 1, the last sample read is 1 + 2 x 299 = 599, the final
    // element.
    std::vector<float> interleaved(h.size() * 2, 9.0f);
    for (size_t i = 0; i < h.size(); ++i)
        interleaved[2 * i + 1] = h[i];
    const std::vector<float> x = Noise(1500, 6);
    TwoStageFFTConvolver conv;
    ASSERT_TRUE(conv.Init(8, 32, interleaved.data() + 1, h.size(), 2));
    std::vector<float> y(x.size());
    conv.Process(x.data(), y.data(), x.size());
    ExpectNear(y, DirectConvolution(x, h), "stride 2");
}

TEST(TwoStageFFTConvolver, EmptyImpulseResponseGivesSilence)
{
    TwoStageFFTConvolver conv;
    ASSERT_TRUE(conv.Init(16, 64, nullptr, 0));
    // Starting from 5 shows that Process writes the zeros itself.
    std::vector<float> y(100, 5.0f);
    const std::vector<float> x = Noise(100, 7);
    conv.Process(x.data(), y.data(), y.size());
    for (float v : y)
        EXPECT_EQ(v, 0.0f);
}

TEST(TwoStageFFTConvolver, CopyCarriesTheWholeState)
{
    const std::vector<float> h = Noise(900, 8);
    const std::vector<float> x = Noise(3000, 9);
    TwoStageFFTConvolver a;
    ASSERT_TRUE(a.Init(16, 64, h.data(), h.size()));
    std::vector<float> y(x.size());
    // 1111 is 69 x 16 + 7 and 17 x 64 + 23, so both the head and the tail block are partly filled
    // when the copy is made.
    a.Process(x.data(), y.data(), 1111); // stops mid-way through every stage
    TwoStageFFTConvolver b(a);
    std::vector<float> ya(x.size() - 1111), yb(x.size() - 1111);
    a.Process(x.data() + 1111, ya.data(), ya.size());
    b.Process(x.data() + 1111, yb.data(), yb.size());
    // Exact equality is meant: both run the same arithmetic from the same state. The original runs
    // to its end first, so a buffer shared with the copy would make the two outputs differ.
    EXPECT_EQ(ya, yb);
    std::copy(ya.begin(), ya.end(), y.begin() + 1111);
    ExpectNear(y, DirectConvolution(x, h), "original after the copy");
}

TEST(FFTConvolver, UniformPartitionsEqualDirectConvolution)
{
    const std::vector<float> h = Noise(257, 10);
    const std::vector<float> x = Noise(2000, 11);
    FFTConvolver conv;
    ASSERT_TRUE(conv.Init(32, h.data(), h.size()));
    // 257 = 8 x 32 + 1, so the one sample left over needs a ninth partition.
    EXPECT_EQ(conv.GetPartitionCount(), 9u);
    std::vector<float> y(x.size());
    size_t at = 0;
    for (size_t n : Chunks(x.size(), 12)) {
        conv.Process(x.data() + at, y.data() + at, n);
        at += n;
    }
    ExpectNear(y, DirectConvolution(x, h), "uniform");
}

} // namespace
