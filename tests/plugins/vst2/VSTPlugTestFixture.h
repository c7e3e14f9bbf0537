#pragma once

// An instance of the VST 2 plug-in in process, over the test product's core, with fake timers and
// a queued main-thread invoker, and a host callback that records what it is told.

#include <string>
#include <vector>

#include "plugins/vst2/CVSTPlug.h"
#include "tests/fixtures/Vst3TestProduct/CTestProductFilter.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"

namespace VeskExt::VSTPlugin::Testing {

// What the host heard: "automate 1", "begin 1", "end 1", "ioChanged", "updateDisplay",
// "sizeWindow 300x200"; the MIDI it was sent, one byte list per event (a SysEx event as its dump).
struct CRecordingHost {
    std::vector<std::string> calls;
    std::vector<std::vector<unsigned char>> events;
    std::vector<int32_t> deltaFrames;
    int eventCalls = 0;
    // Answered to audioMasterGetTime (null: no time information).
    Vesk::Platform::Vst2::VstTimeInfo* timeInfo = nullptr;
};

class CPlugFixture {
public:
    // With twoConfigs the core offers 1 x 1 and 2 x 2 (the second the default).
    explicit CPlugFixture(bool twoConfigs = false);
    ~CPlugFixture();
    CPlugFixture(const CPlugFixture&) = delete;
    CPlugFixture& operator=(const CPlugFixture&) = delete;

    Vesk::Platform::Vst2::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, Vesk::Platform::Vst2::VstIntPtr value = 0,
                                             void* ptr = nullptr, float opt = 0.0f);
    // Open, 48 kHz, the block size and resume.
    void Start(int maxBlock = 256);
    // One block of n samples over stereo buffers (in filled with value); out receives the output.
    void Process(int n, float value);
    // A core input parameter (0 "Bypass", 1 "Gain", 2 "Latency", 3 "Tail") set as the interface does.
    void SetCoreValue(int index, double value);

    Vesk::TestSupport::CFakeTimerProvider timers;
    Vesk::TestSupport::CQueueInvoker invoker;
    CRecordingHost host;
    CVSTPlug* plug = nullptr;
    Vesk::Platform::Vst2::AEffect* effect = nullptr;
    Vesk::TestSupport::VST3::CTestProductFilter* core = nullptr;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
};

} // namespace VeskExt::VSTPlugin::Testing
