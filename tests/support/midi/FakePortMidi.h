/*
 * Plays the part of the PortMidi library in memory, so MIDI code can run without hardware. A test
 * fills in devices, pending events, results and the clock through public fields, runs the code
 * under test, then inspects the recorded calls. Input and output are not kept per stream: all
 * streams share one pending queue and one list of written events.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "audio/midi/IPortMidiBackEnd.h"

namespace Vesk::TestMIDI {

// A PortMidi stand-in with scripted devices: input queues to read from, a log of writes, and
// errors to inject. Streams are identified by the device number they were opened on.
class FakePortMidi : public Audio::MIDIIO::IPortMidiBackEnd {
public:
    struct Device {
        std::string interf = "FakeMIDI";
        std::string name;
        bool input = false;
        bool output = false;
        // Filled by GetDeviceInfo, whose name pointers refer to the strings above.
        PmDeviceInfo info{};
    };
    struct Open {
        int id;
        bool output;
        int32_t bufferSize;
        PmTimeProcPtr timeProc;
        void* timeInfo;
        int32_t latency;
    };

    // The device's id is its index in the list, so the first one added is 0. Add devices before
    // handing out info pointers, because growing the vector can move them.
    void AddDevice(const std::string& name, bool input, bool output)
    {
        Device d;
        d.name = name;
        d.input = input;
        d.output = output;
        devices.push_back(d);
    }

    PmError Initialize() override
    {
        ++initializeCalls;
        return initializeResult;
    }
    PmError Terminate() override
    {
        ++terminateCalls;
        return terminateResult;
    }
    int CountDevices() override { return static_cast<int>(devices.size()); }
    const PmDeviceInfo* GetDeviceInfo(PmDeviceID id) override
    {
        if (id < 0 || id >= CountDevices())
            return nullptr;
        Device& d = devices[static_cast<size_t>(id)];
        d.info.structVersion = 0;
        d.info.interf = d.interf.c_str();
        d.info.name = d.name.c_str();
        d.info.input = d.input;
        d.info.output = d.output;
        return &d.info;
    }
    PmError OpenInput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc, void* timeInfo) override
    {
        // Recorded before the result is checked, so refused opens appear in the list too.
        opens.push_back({id, false, bufferSize, timeProc, timeInfo, 0});
        if (openResult != pmNoError)
            return openResult;
        *stream = StreamOf(id);
        return pmNoError;
    }
    PmError OpenOutput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc, void* timeInfo,
                       int32_t latency) override
    {
        opens.push_back({id, true, bufferSize, timeProc, timeInfo, latency});
        if (openResult != pmNoError)
            return openResult;
        *stream = StreamOf(id);
        return pmNoError;
    }
    int Read(PortMidiStream*, PmEvent* buffer, int32_t length) override
    {
        readRequests.push_back(length);
        // Only the front entry is compared, so the numbers must ascend: {2, 5} fails the second
        // and fifth reads, while {5, 2} would fail only the fifth. Pending events stay queued on
        // an overflow.
        if (!readErrors.empty() && readErrors.front() == static_cast<int>(readRequests.size())) {
            readErrors.pop_front();
            return pmBufferOverflow;
        }
        int n = 0;
        // With 3 events pending and a length of 2, successive reads return 2, 1 and 0.
        while (n < length && !pending.empty()) {
            buffer[n++] = pending.front();
            pending.pop_front();
        }
        return n;
    }
    PmError Poll(PortMidiStream*) override { return pending.empty() ? pmNoData : pmGotData; }
    PmError Write(PortMidiStream*, PmEvent* buffer, int32_t length) override
    {
        writeSizes.push_back(length);
        // The size is logged before this check, so a failed write counts in writeSizes but adds
        // nothing to written. The count is at least 1 here, so failingWrite 0 never matches.
        if (writeError != pmNoError && static_cast<int>(writeSizes.size()) == failingWrite)
            return writeError;
        written.insert(written.end(), buffer, buffer + length);
        return pmNoError;
    }
    PmError Close(PortMidiStream*) override
    {
        ++closeCalls;
        return pmNoError;
    }
    PmTimestamp Time() override { return clock; }

    // Adding 1 keeps device 0 from becoming a null stream. The result is a mere tag and must never
    // be dereferenced.
    static PortMidiStream* StreamOf(int id) { return reinterpret_cast<PortMidiStream*>(static_cast<intptr_t>(id + 1)); }

    std::vector<Device> devices;
    PmError initializeResult = pmNoError;
    PmError terminateResult = pmNoError;
    PmError openResult = pmNoError;
    int initializeCalls = 0;
    int terminateCalls = 0;
    int closeCalls = 0;
    std::vector<Open> opens;
    std::deque<PmEvent> pending;
    std::vector<int32_t> readRequests;
    std::deque<int> readErrors; // 1-based read calls that report an overflow
    std::vector<int32_t> writeSizes;
    std::vector<PmEvent> written;
    PmError writeError = pmNoError;
    int failingWrite = 0; // 1-based write call that fails with writeError
    // Stands still until the test changes it.
    PmTimestamp clock = 0;
};

} // namespace Vesk::TestMIDI
