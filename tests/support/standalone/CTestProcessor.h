#pragma once
// A processor for the standalone engine's tests and bench: a given number of inputs and
// outputs; output i is input i (pass-through) or, when constants are set, the constant i + 1.
// It keeps the last block's transport and MIDI input, and sends a scripted loop-back event.
// Process allocates nothing.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>

#include "apps/standalone/engine/CTransportInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/IAudioProcessor.h"

namespace Vesk::TestSupport::Standalone {

class CTestProcessor : public Audio::Plugin::IAudioProcessor {
public:
    CTestProcessor(int inputs, int outputs) : m_info(inputs, outputs) {}

    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_info; }
    const Audio::DSP::IIOConfiguration& GetIOConfiguration() const override { return m_info; }
    int32_t GetTailSize() const override { return 0; }
    int32_t GetLatency() const override { return 0; }
    void Prepare(const Audio::Plugin::ProcessSetup& setup, double sampleRate) override
    {
        lastSetup = setup;
        lastRate = sampleRate;
        ++prepareCount;
    }
    void Start() override { ++startCount; }
    void Process(const Audio::DSP::CProcessData& data) noexcept override
    {
        blockCount.fetch_add(1);
        frames.fetch_add(data.samplesCount);
        if (data.transport != nullptr) {
            transportPosition = data.transport->GetSamplePosition();
            transportTempo = data.transport->GetTempo();
        }
        CopyMIDIInput(data);
        if (duringBlock)
            duringBlock();
        if (echoMIDI && data.midiInput != nullptr && data.midiOutput != nullptr)
            (void)data.midiOutput->ReceiveEvents(*data.midiInput);
        if (data.midiReturn != nullptr && loopBackOffset >= 0) {
            Audio::MIDI::CMIDIEvent event;
            event.SetSize(3);
            std::memcpy(event.GetMutableData(), "\x90\x3C\x64", 3);
            event.SetTime(loopBackOffset);
            (void)data.midiReturn->ReceiveEvent(event);
            loopBackOffset = -1;
        }
        WriteOutputs(data);
    }
    void Reset() override {}
    void Stop() override { ++stopCount; }
    void SetBypass(bool) override {}
    bool IsBypassed() const override { return false; }
    Core::IEventProvider* GetBypassEvents() override { return nullptr; }
    void SetParamValue(int32_t, double) override {}

    bool constants = false;
    // Run inside every block, after its transport was read: what another thread does while a
    // block runs.
    std::function<void()> duringBlock;
    // Sends every MIDI input event on to the MIDI output.
    bool echoMIDI = false;
    // Offset of a note the next block sends to its loop-back output; -1 none.
    double loopBackOffset = -1.0;
    Audio::Plugin::ProcessSetup lastSetup;
    double lastRate = 0.0;
    int prepareCount = 0;
    int startCount = 0;
    int stopCount = 0;
    std::atomic<int64_t> blockCount{0};
    std::atomic<int64_t> frames{0};
    int64_t transportPosition = 0;
    double transportTempo = 0.0;
    std::array<Audio::MIDI::CMIDIEvent, 16> midiInput;
    int midiInputCount = 0;
    // MIDI input events of every block so far.
    std::atomic<int64_t> midiInputTotal{0};
    // Samples of core input 1 in the last block (the first ones).
    std::array<float, 4> input1Head{};

private:
    void CopyMIDIInput(const Audio::DSP::CProcessData& data) noexcept
    {
        midiInputCount = 0;
        if (data.midiInput == nullptr)
            return;
        midiInputTotal.fetch_add(data.midiInput->GetCount());
        for (int i = 0; i < data.midiInput->GetCount() && midiInputCount < 16; ++i)
            midiInput[static_cast<size_t>(midiInputCount++)].Assign(data.midiInput->GetAt(i));
    }
    void WriteOutputs(const Audio::DSP::CProcessData& data) noexcept
    {
        if (data.inputs != nullptr && data.inputs->GetCount() > 1)
            for (int k = 0; k < 4 && k < data.samplesCount; ++k)
                input1Head[static_cast<size_t>(k)] = data.inputs->GetAt(1).GetSamples()[k * data.inputs->GetAt(1).GetStride()];
        if (data.outputs == nullptr)
            return;
        for (int i = 0; i < data.outputs->GetCount(); ++i) {
            Audio::DSP::IAudioStream& out = data.outputs->GetAt(i);
            float* samples = out.GetSamplesForWriting();
            const int32_t outStride = out.GetStride();
            const bool hasInput = data.inputs != nullptr && i < data.inputs->GetCount();
            const Audio::DSP::IAudioStream* in = hasInput ? &data.inputs->GetAt(i) : nullptr;
            const bool copy = !constants && in != nullptr && !in->IsSilent();
            const float* source = copy ? in->GetSamples() : nullptr;
            const int32_t inStride = copy ? in->GetStride() : 0;
            const float value = constants ? static_cast<float>(i + 1) : 0.0f;
            for (int k = 0; k < data.samplesCount; ++k)
                samples[k * outStride] = copy ? source[k * inStride] : value;
        }
    }

    Audio::DSP::CProcessInfo m_info;
};

} // namespace Vesk::TestSupport::Standalone
