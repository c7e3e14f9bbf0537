#pragma once

#include "audio/dsp/core/CFilterBypassManagerBase.h"

namespace Vesk::Audio::DSP {

namespace Detail {
// Holds the wet scratch streams; a base so that they exist before the bypass logic is built
// (the `THolder` base of the product's design).
struct CBypassWetStreamsHolder {
    CFilterBypassManagerBase::CStreamCollection wetStreams;
};
} // namespace Detail

// The bypass manager with its own wet scratch streams. Aggregates create one for every child
// that has a bypass parameter; the plug-in core, the mixer and the parallelizers use it too.
class CFilterBypassManager : private Detail::CBypassWetStreamsHolder, public CFilterBypassManagerBase {
public:
    CFilterBypassManager() : CFilterBypassManagerBase(&wetStreams) {}
    // Copies the state and the wet streams; the copy refers to its own streams.
    CFilterBypassManager(const CFilterBypassManager& other)
        : Detail::CBypassWetStreamsHolder(other), CFilterBypassManagerBase(other, &wetStreams)
    {
    }
    CFilterBypassManager& operator=(const CFilterBypassManager&) = delete;
    ~CFilterBypassManager() override = default;
};

} // namespace Vesk::Audio::DSP
