#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStream.h"
#include "audio/dsp/filters/CBgFFTConvolver.h"
#include "audio/dsp/filters/CConvolverProcessCommand.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "tests/support/SignalReferences.h"

namespace {

using Vesk::Audio::DSP::Filters::CBgFFTConvolver;
using Vesk::Audio::DSP::Filters::CConvolverProcessCommand;
using Vesk::System::CWorkerThreadsPool;

using Vesk::TestSupport::DirectConvolution;
using Vesk::TestSupport::Noise;

double WorstError(const std::vector<float>& got, const std::vector<double>& want)
{
    double worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(got[i] - want[i]));
    return worst;
}

// The tail stage (IR beyond 2 x 64 samples) is what the pool runs.
void ExpectConvolvesLikeDirect(CWorkerThreadsPool& pool)
{
    const std::vector<float> h = Noise(1500, 1);
    const std::vector<float> x = Noise(6000, 2);
    CBgFFTConvolver conv(&pool);
    ASSERT_TRUE(conv.Init(16, 64, h.data(), h.size()));
    ASSERT_TRUE(conv.HasTailStage());
    std::vector<float> y(x.size());
    for (size_t i = 0; i < x.size(); i += 48)
        conv.Process(x.data() + i, y.data() + i, std::min<size_t>(48, x.size() - i));
    EXPECT_LT(WorstError(y, DirectConvolution(x, h)), 2e-4);
}

// No worker ever claims the job: the audio thread runs it when it needs the result (otherwise
// the wait before the swap would never end).
TEST(CBgFFTConvolver, RunsTheTailOnTheCallerWhenNoWorkerTakesIt)
{
    CWorkerThreadsPool none(0, 1.0f);
    ExpectConvolvesLikeDirect(none);
}

TEST(CBgFFTConvolver, TailOnWorkersEqualsDirectConvolution)
{
    CWorkerThreadsPool workers(4, 0.5f);
    for (int round = 0; round < 3; ++round)
        ExpectConvolvesLikeDirect(workers);
}

TEST(CBgFFTConvolver, DestroyedWhileATailJobIsScheduled)
{
    CWorkerThreadsPool workers(2, 0.5f);
    const std::vector<float> h = Noise(1000, 3);
    const std::vector<float> x = Noise(64, 4);
    for (int i = 0; i < 20; ++i) {
        auto conv = std::make_unique<CBgFFTConvolver>(&workers);
        ASSERT_TRUE(conv->Init(16, 64, h.data(), h.size()));
        std::vector<float> y(x.size());
        conv->Process(x.data(), y.data(), x.size()); // completes a tail block: a job starts
        conv.reset();
    }
}

TEST(ConvolverProcessCommand, ConvolvesCopiesOrDoesNothing)
{
    using Vesk::Audio::DSP::CDynamicAudioStream;
    const std::vector<float> h = Noise(300, 5);
    const std::vector<float> x = Noise(256, 6);
    CDynamicAudioStream in, out;
    in.Resize(256);
    out.Resize(256);
    std::copy(x.begin(), x.end(), in.GetSamplesForWriting());

    fftconvolver::TwoStageFFTConvolver plain;
    ASSERT_TRUE(plain.Init(64, 128, h.data(), h.size()));
    CConvolverProcessCommand command;
    command.input = &in;
    command.output = &out;
    command.convolver = &plain;
    command.samplesCount = 256;
    command.Execute();
    const float* o = out.GetSamples();
    EXPECT_LT(WorstError(std::vector<float>(o, o + 256), DirectConvolution(x, h)), 2e-4);

    // Without a convolver the channel passes dry; a silent input marks the output silent.
    command.convolver = nullptr;
    command.Execute();
    EXPECT_EQ(std::vector<float>(out.GetSamples(), out.GetSamples() + 256), x);
    in.SetSilent(true);
    command.Execute();
    EXPECT_TRUE(out.IsSilent());

    // An input without samples of its own convolves as silence.
    Vesk::Audio::DSP::CEmptyStream empty(256);
    plain.Reset();
    command.input = &empty;
    command.convolver = &plain;
    command.Execute();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(out.GetSamples()[i], 0.0f);

    // Missing streams: nothing at all.
    command.output = nullptr;
    command.Execute();
    command.output = &out;
    command.input = nullptr;
    command.Execute();
}

} // namespace
