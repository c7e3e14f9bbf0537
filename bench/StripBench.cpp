// One stereo mixer strip built from the building-block filters (gain, fader gain, pan, stereo
// spread, then a mute on a send) over 64-sample blocks at 48 kHz. "realtime" is seconds of
// audio processed per second: a value of 1000 means a thousand strips fit in real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CStereoSpread.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

// Each benchmark builds one Strip, which owns its five filters, their buffers and the stream views
// over those buffers, and then calls Run once per iteration. Run sends a 64-sample block through
// the filters in a fixed order, from the input buffers to the main pair and on to the send pair.
// The static benchmark passes no ramps, while the ramping one passes two objects made by Ramp
// before the loop. Setup and signal generation stay outside the timed loop.
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;

// Writes parameter 0 only. The counts come from the filter first, so that index 0 exists in both
// the value list and the flag list before it is touched.
void SetValue(IFilter& filter, double value)
{
    CFilterProperties properties;
    properties.SetCountsFromFilter(filter);
    properties.GetParamsValues().SetAt(0, value);
    properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    filter.SetInputProperties(properties);
}

// A block's ramp of a one-parameter filter from start to end.
std::unique_ptr<CFilterPropertiesVariations> Ramp(const IFilter& filter, double start, double end)
{
    auto variations = std::make_unique<CFilterPropertiesVariations>();
    variations->SetupForFilter(filter, 2);
    variations->GetStart().GetParamsValues().SetAt(0, start);
    variations->GetStart().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    variations->GetEnd().GetParamsValues().SetAt(0, end);
    variations->GetEnd().GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    auto& items = variations->GetRampRatesCollection(kParamsKind).GetVector();
    items.SetCount(1, false);
    items[0].SetCount(1);
    // The rate is a step per sample and fits only a block of kBlock samples: from -3 to -2 it is 1
    // / 64 = 0.015625, and 64 such steps lead from start to end.
    items[0].SetAt(0, (end - start) / kBlock);
    return variations;
}

struct Strip {
    CGain gain{CGain::Create{2}};
    CFaderGain fader{CFaderGain::Create{2}};
    CSimplePan pan;
    CStereoSpread spread;
    CMuteFilter mute{2};

    std::vector<float> inLeft = std::vector<float>(kBlock);
    std::vector<float> inRight = std::vector<float>(kBlock);
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);
    std::vector<float> sendLeft = std::vector<float>(kBlock);
    std::vector<float> sendRight = std::vector<float>(kBlock);
    // The views are built on raw pointers into the vectors above, and members are initialised in
    // declaration order. Keep the vectors declared first and never resize them.
    CAudioStream input[2] = {CAudioStream(inLeft.data(), kBlock), CAudioStream(inRight.data(), kBlock)};
    CAudioStream main[2] = {CAudioStream(left.data(), kBlock), CAudioStream(right.data(), kBlock)};
    CAudioStream send[2] = {CAudioStream(sendLeft.data(), kBlock), CAudioStream(sendRight.data(), kBlock)};
    CAudioStreams inputStreams{input, 2};
    CAudioStreams mainStreams{main, 2};
    CAudioStreams sendStreams{send, 2};

    Strip()
    {
        // Setup asks for a reset to defaults, so the parameter values are set only after it has
        // run on every filter.
        CProcessSetup setup;
        setup.resetToDefaults = true;
        setup.maxBlockSize = kBlock;
        for (IFilter* filter : {static_cast<IFilter*>(&gain), static_cast<IFilter*>(&fader), static_cast<IFilter*>(&pan),
                                static_cast<IFilter*>(&spread), static_cast<IFilter*>(&mute)})
            filter->Setup(setup, kRate);
        // Away from every neutral setting, so that no short cut applies.
        SetValue(gain, -3.0);
        SetValue(fader, 0.7);
        SetValue(pan, 30.0);
        SetValue(spread, 80.0);
        // The channels differ in pitch and level, so the pan and spread stages get a true stereo
        // signal. The 64 samples last about 1.33 ms, roughly 0.59 of a 440 Hz cycle, and every Run
        // starts again from this same piece.
        for (int k = 0; k < kBlock; ++k) {
            const double t = static_cast<double>(k) / kRate;
            inLeft[static_cast<size_t>(k)] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * t));
            inRight[static_cast<size_t>(k)] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 660.0 * t));
        }
    }

    // A null ramp means that the filter runs on its set value. One CProcessData serves all five
    // calls, so each change to it also holds for the calls after it.
    void Run(const IConstFilterPropertiesVariations* gainRamp, const IConstFilterPropertiesVariations* faderRamp)
    {
        CProcessData data;
        data.inputs = &inputStreams;
        data.outputs = &mainStreams;
        data.samplesCount = kBlock;
        data.variations = gainRamp;
        gain.Process(data);
        data.inputs = &mainStreams; // in place from here on, as strips run
        data.variations = faderRamp;
        fader.Process(data);
        // Without this the pan, spread and mute filters would be handed the fader's ramp.
        data.variations = nullptr;
        pan.Process(data);
        spread.Process(data);
        // Only the last stage writes elsewhere, so the main pair still holds the spread filter's
        // output when Run returns.
        data.outputs = &sendStreams;
        mute.Process(data);
    }
};

// kIsRate divides the seconds of audio by the measured time: 750 iterations are 750 * 64 / 48000 =
// 1 second of audio, and if they take 1 ms the counter shows 1000.
void Report(benchmark::State& state)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

void StereoStripStatic(benchmark::State& state)
{
    Strip strip;
    for (auto _ : state) {
        strip.Run(nullptr, nullptr);
        // Exposing the pointer and then clobbering memory makes the compiler treat the written
        // samples as used, so it can't drop the work.
        benchmark::DoNotOptimize(strip.left.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

// Gain and fader ramp in every block (automation or a moving fader).
void StereoStripRamping(benchmark::State& state)
{
    Strip strip;
    // Both ramps start at the values the Strip constructor sets. They are reused for every block,
    // so each block climbs from -3 to -2 again instead of carrying on from the last end. Run gets
    // bare pointers, so these owners must outlive the loop.
    auto gainUp = Ramp(strip.gain, -3.0, -2.0);
    auto faderUp = Ramp(strip.fader, 0.7, 0.75);
    for (auto _ : state) {
        strip.Run(gainUp.get(), faderUp.get());
        benchmark::DoNotOptimize(strip.left.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

} // namespace

BENCHMARK(StereoStripStatic);
BENCHMARK(StereoStripRamping);
