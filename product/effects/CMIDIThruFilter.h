#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "MIDI Thru" effect: hands the block's MIDI events on to the output target in one call,
// unchanged and in order, unless bypassed. No audio channels; routing only.
class CMIDIThruFilter : public TFilterShell<CMIDIThruFilter> {
public:
    CMIDIThruFilter() = default;
    CMIDIThruFilter(const CMIDIThruFilter& other) = default;
    ~CMIDIThruFilter() override = default;

    // The MIDI thru filter has a product code of its own.
    static constexpr CFilterProductRow kProduct{"MIDI Thru", "1.0", "", 2};
    // "Main" with no inputs and no outputs.
    const IProcessInfo& GetProcessInfo() const override;
    bool IsRoutingOnly() const override { return true; }
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;
    bool AcceptsMIDI() const override { return true; }
};

} // namespace Vesk::Audio::DSP::Filters
