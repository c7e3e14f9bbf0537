// The standalone engine's audio callback around a 2-in/2-out pass-through processor, against
// calling that processor's Process directly on the same buffers: what routing, MIDI gathering,
// the sync handlers and the transport add per block. BM_AudioCallback's second argument opens that
// many MIDI input sessions with nothing coming in, as a program with a MIDI device or a network
// input has at rest.
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/standalone/engine/CProcessorAudioIOCallback.h"
#include "apps/standalone/engine/CTempoSync.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;

// A MIDI input with nothing coming in.
class CQuietInputSession : public Audio::MIDIIO::IMIDIInputSession {
public:
    double GetTime() override { return 0.0; }
    bool PollInput() override { return true; }
    bool ReadEvent(Audio::MIDI::IMIDIEvent&) override { return false; }
    int ReadEvents(Containers::IVector<Audio::MIDI::IMIDIEvent>&) override { return 0; }
};

struct CBuffers {
    explicit CBuffers(int frames)
        : samples(4, std::vector<float>(static_cast<size_t>(frames), 0.25f)), views{DSP(0, frames), DSP(1, frames),
                                                                                    DSP(2, frames), DSP(3, frames)},
          inputs(&views[0], 2), outputs(&views[2], 2)
    {
    }
    Audio::DSP::CAudioStream DSP(int c, int frames) { return {samples[static_cast<size_t>(c)].data(), frames}; }
    std::vector<std::vector<float>> samples;
    Audio::DSP::CAudioStream views[4];
    Audio::DSP::CAudioStreams inputs;
    Audio::DSP::CAudioStreams outputs;
};

void BM_ProcessorDirect(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    TestSupport::Standalone::CTestProcessor processor(2, 2);
    CBuffers buffers(frames);
    VeskExt::StandAlonePlugin::CTransportInfo transport;
    Audio::MIDI::CBufferMIDITarget midi(16);
    // Called through its interface, as the callback calls it (no inlining of the known type).
    Audio::Plugin::IAudioProcessor* face = &processor;
    benchmark::DoNotOptimize(face);
    for (auto _ : state) {
        Audio::DSP::CProcessData data;
        data.inputs = &buffers.inputs;
        data.outputs = &buffers.outputs;
        data.samplesCount = frames;
        data.midiInput = &midi.GetEvents();
        data.midiOutput = &midi;
        data.midiReturn = &midi;
        data.transport = &transport;
        face->Process(data);
        benchmark::DoNotOptimize(buffers.samples[2][0]);
    }
}

void BM_AudioCallback(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    TestSupport::Standalone::CTestProcessor processor(2, 2);
    TestSupport::Standalone::CFakeSession session(2, 2, frames, 48000.0);
    VeskExt::StandAlonePlugin::CProcessorAudioIOCallback callback;
    VeskExt::StandAlonePlugin::CTempoSync sync(callback);
    callback.SetProcessor(&processor);
    callback.SetMIDICallback(&sync);
    callback.Prepare(&session);
    {
        std::lock_guard guard(callback.GetLock());
        callback.GetInputMap() = {0, 1};
        callback.GetOutputMap() = {0, 1};
    }
    std::vector<CQuietInputSession> quiet(static_cast<size_t>(state.range(1)));
    {
        std::lock_guard guard(callback.GetSessionsLock());
        for (CQuietInputSession& input : quiet)
            callback.GetInputSessions().push_back(&input);
    }
    callback.SetHasSessions(!quiet.empty());
    CBuffers buffers(frames);
    double time = 0.0;
    for (auto _ : state) {
        (void)callback.Process(buffers.inputs, buffers.outputs, frames, {time, time, time});
        time += frames / 48000.0;
        benchmark::DoNotOptimize(buffers.samples[2][0]);
    }
}

BENCHMARK(BM_ProcessorDirect)->Arg(64)->Arg(256);
BENCHMARK(BM_AudioCallback)->ArgsProduct({{64, 256}, {0, 1}});

} // namespace
