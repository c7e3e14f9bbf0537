#pragma once

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// Consumes MIDI: counts the events it receives and sends each one on to the block's MIDI output;
// audio passes unchanged. Whether its MIDI goes around it while bypassed is configurable.
class CTestMIDIFilter : public CTestFilter {
public:
    explicit CTestMIDIFilter(int32_t channels = 2, bool thruWhenBypassed = true)
        : CTestFilter(channels, channels), thru(thruWhenBypassed)
    {
    }
    IFilter* Clone() const override { return new CTestMIDIFilter(*this); }
    bool AcceptsMIDI() const override { return true; }
    bool IsMIDIThruWhenBypassed() const override { return thru; }
    void Render(const Audio::DSP::CProcessData& data) override;

    bool thru;
    int eventsReceived = 0;
};

} // namespace Vesk::TestSupport
