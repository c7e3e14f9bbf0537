#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The "MIDI Thru" effect: hands the block's MIDI events on to the output target in one call,
// unchanged and in order, unless bypassed. No audio channels; routing only.
class CMIDIThruFilter : public CBaseCoreDSPFilter {
public:
    CMIDIThruFilter() = default;
    CMIDIThruFilter(const CMIDIThruFilter& other) = default;
    ~CMIDIThruFilter() override = default;

    IFilter* Clone() const override { return new CMIDIThruFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    // "Main" with no inputs and no outputs.
    const IProcessInfo& GetProcessInfo() const override;
    bool IsRoutingOnly() const override { return true; }
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;
    bool AcceptsMIDI() const override { return true; }
};

} // namespace Vesk::Audio::DSP::Filters
