#pragma once
// A plug-in face over a DSP core that records what each block brings it (MIDI events with their
// order, the input streams, which processing call ran), with the internals' timers, model thread
// and clock faked. Shared by the tests of the processor, the face and the core wrapper.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/datamodel/CFakeClock.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/plugin/CFakeDSPCore.h"

namespace Vesk::Audio::Plugin::PluginTest {

class CRecordingDSPCore : public TestSupport::CFakeDSPCore {
public:
    using CFakeDSPCore::CFakeDSPCore;

    void Process(const DSP::CProcessData& data) noexcept override
    {
        Record(data, false);
        CFakeDSPCore::Process(data);
    }
    bool ProcessIfNeeded(const DSP::CProcessData& data) noexcept override
    {
        Record(data, true);
        return CFakeDSPCore::ProcessIfNeeded(data);
    }

    // Offers the configurations 2x2, 4x2, 2x4 and 4x4 (main 4x4).
    void UseSteppedConfigurations() { m_processInfo = DSP::CProcessInfo::CreateInSteps(4, 4, 2); }
    // Before the internals are built: metadata of input parameter index or input custom property 0.
    void SetParamMetadata(int index, const Runtime::IClonableNamedObjectsFactory& metadata)
    {
        m_inputParams.GetVector()[index].SetFactory(&metadata);
    }
    void SetCustomPropertyMetadata(const Runtime::IClonableNamedObjectsFactory& metadata)
    {
        m_inputCustomProperties.GetVector()[0].SetFactory(&metadata);
    }

    // Sent to the block's loopback target during the next block.
    std::vector<MIDI::CMIDIEvent> loopbackToSend;
    // Sent to the block's MIDI output target during every block.
    std::vector<MIDI::CMIDIEvent> outputToSend;
    // Of the last block: (time, data byte 1) of every MIDI event, the event vector itself, the
    // input streams, and whether it came through ProcessIfNeeded.
    std::vector<std::pair<double, int>> midi;
    const DSP::MIDIEventVector* midiVector = nullptr;
    // Valid only during the block: the silent ones are the processor's own.
    std::vector<const DSP::IAudioStream*> inputs;
    std::vector<bool> inputsSilent;
    bool hadInputs = false;
    int outputsSeen = 0;
    bool ifNeeded = false;

private:
    void Record(const DSP::CProcessData& data, bool viaIfNeeded)
    {
        ifNeeded = viaIfNeeded;
        midiVector = data.midiInput;
        midi.clear();
        if (data.midiInput != nullptr)
            for (int i = 0; i < data.midiInput->GetCount(); ++i)
                midi.emplace_back(data.midiInput->GetAt(i).GetTime(), data.midiInput->GetAt(i).GetData()[1]);
        hadInputs = data.inputs != nullptr;
        inputs.clear();
        inputsSilent.clear();
        if (data.inputs != nullptr)
            for (int i = 0; i < data.inputs->GetCount(); ++i) {
                inputs.push_back(&data.inputs->GetAt(i));
                inputsSilent.push_back(data.inputs->GetAt(i).IsSilent());
            }
        outputsSeen = data.outputs != nullptr ? data.outputs->GetCount() : 0;
        if (data.midiReturn != nullptr)
            for (const auto& event : loopbackToSend)
                (void)data.midiReturn->ReceiveEvent(event);
        loopbackToSend.clear();
        if (data.midiOutput != nullptr)
            for (const auto& event : outputToSend)
                (void)data.midiOutput->ReceiveEvent(event);
    }
};

struct CCoreFaceFixture {
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 64;

    CUserFoldersFixture folders;
    CPackageInfo package{"Tarnwick Audio", "Tests", "Face"};
    TAudioPluginConfig<CSharedAudioPluginFilePathsNoCreate> config{&package};
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CQueueInvoker modelThread;
    TestSupport::CFakeClock clock;
    std::atomic<int> destroyed{0};
    CRecordingDSPCore* core = nullptr;
    std::unique_ptr<CAudioPluginFromCore> face;
    // Applied to the DSP core and the record before the internals are built.
    std::function<void(CRecordingDSPCore&)> adjustCore;
    CAudioPluginFeatures features;
    const DSP::IConstFilterProductInfo* productInfo = nullptr;

    // gui: owned by the internals from now on (may be null).
    void BuildFace(int inputs = 2, int outputs = 2, ICustomPluginGUI* gui = nullptr, bool selfPlugin = false,
                   const DataModel::Objects::IDynamicPropertyValue* slotDefault = nullptr)
    {
        core = new CRecordingDSPCore(3, false, &destroyed, inputs, outputs);
        if (slotDefault != nullptr)
            core->AddCustomProperty(*slotDefault, selfPlugin);
        if (adjustCore)
            adjustCore(*core);
        CAudioPluginCreationRecord record;
        record.features = features;
        record.productInfo = productInfo;
        record.dspCore = core;
        record.customGUI = gui;
        CAudioPluginInternalsServices services;
        services.timers = &timers;
        services.modelThread = &modelThread;
        services.clock = &clock;
        face = std::make_unique<CAudioPluginFromCore>(new CAudioPluginInternalsBase(record, config, "App", services));
    }
    CCoreProcessor& Processor() { return face->GetCoreProcessor(); }
    void Prepare(int outputsAnnounced = -1, int maxBlock = kBlock)
    {
        ProcessSetup setup;
        setup.maxBlockSize = maxBlock;
        setup.mode = 2;
        setup.inputsCount = -1;
        setup.outputsCount = outputsAnnounced;
        Processor().Prepare(setup, kRate);
    }
    // One block of n samples with the given streams and MIDI (each may be null).
    void RunBlock(Containers::IVector<DSP::IAudioStream>* inputs, Containers::IVector<DSP::IAudioStream>* outputs,
                  const DSP::MIDIEventVector* midi = nullptr, int n = kBlock)
    {
        DSP::CProcessData data;
        data.inputs = inputs;
        data.outputs = outputs;
        data.samplesCount = n;
        data.midiInput = midi;
        Processor().Process(data);
    }
};

} // namespace Vesk::Audio::Plugin::PluginTest
