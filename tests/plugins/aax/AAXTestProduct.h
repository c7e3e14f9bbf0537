#pragma once

// The test program's AAX product: the VST3 test product's core (2 in, 2 out, "Gain", "Latency",
// "Tail", the output "Level", MIDI echo) or a core of a given layout, and an instance of the
// effect-parameters object over it with a fake controller.

#include <functional>
#include <memory>
#include <vector>

#include "audio/dsp/core/CProcessInfo.h"
#include "plugins/aax/CAAXPluginParameters.h"
#include "tests/fixtures/Vst3TestProduct/CTestProductFilter.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/aax/AaxFakes.h"

namespace VeskExt::AAXPlugin::Testing {

using Vesk::TestSupport::VST3::CTestProductFilter;

// The test product's core over a layout of its own; it keeps the first sample of each input
// stream of its last block.
class CLayoutFilter : public CTestProductFilter {
public:
    explicit CLayoutFilter(const Vesk::Audio::DSP::CProcessInfo& info) { m_processInfo = info; }
    CLayoutFilter(const CLayoutFilter& other) : IFilter(other), CTestProductFilter(other) {}
    IFilter* Clone() const override { return new CLayoutFilter(*this); }
    void Render(const Vesk::Audio::DSP::CProcessData& data) override
    {
        if (data.inputs != nullptr)
            for (int i = 0; i < data.inputs->GetCount() && i < kKept; ++i)
                firstSamples[i] = Read(data.inputs->GetAt(i), 0);
        CTestProductFilter::Render(data);
    }
    static constexpr int kKept = 8;
    float firstSamples[kKept] = {};
};

// The next cores the entry makes (null: the test product's core); the last one made.
void SetNextCore(std::function<Vesk::Audio::DSP::IFilter*()> make);
CTestProductFilter* LastCore();
Vesk::TestSupport::CFakeTimerProvider& EntryTimers();

// An initialised instance with the given stem formats.
struct CInstance {
    explicit CInstance(uint32_t inputStem = 0x00010002, uint32_t outputStem = 0x00010002,
                       const Vesk::Platform::Aax::IAaxTransport* transport = nullptr);
    ~CInstance();

    // One block of n samples: host inputs filled with the given values per channel (the host
    // gives max(stem inputs, channels given) inputs), outputs preset to -9.
    void Process(int n, const std::vector<float>& inputValues, const int32_t* sideChain = nullptr);

    Vesk::TestSupport::Aax::CFakeController controller;
    std::unique_ptr<CAAXPluginParameters> parameters;
    CTestProductFilter* core = nullptr;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    Vesk::TestSupport::Aax::CFakeMIDINode midiIn;
    Vesk::TestSupport::Aax::CFakeMIDINode midiOut;
};

} // namespace VeskExt::AAXPlugin::Testing
