#pragma once
#include "product/mixer/net/AudioReceiveState.h"

namespace Vesk::Audio::IO::TCPIO {

// The receiving end of the audio/MIDI link as its owner (a receive filter, the standalone
// network session) sees it: a receive state to read from and the values the sender reported.
// Start, Activate, Stop and the setters are called from the owner's worker thread; getters from
// any thread; GetActiveReceiveState from the audio thread.
class AudioServerInterface {
public:
    [[nodiscard]] virtual bool Start() = 0;
    virtual void Activate() = 0;
    virtual AudioReceiveState* GetReceiveState() = 0;
    // Audio thread: no allocation, no lock. The state while active and started, else null.
    virtual AudioReceiveState* GetActiveReceiveState() noexcept = 0;
    virtual void SetResamplingRatio(double ratio) = 0;
    [[nodiscard]] virtual double GetResamplingRatio() const = 0;
    virtual void SetDriftCompensation(bool on) = 0;
    virtual void SetResamplingQuality(int quality) = 0;
    [[nodiscard]] virtual double GetNetworkLatency() const = 0;
    [[nodiscard]] virtual double GetClientDelay() const = 0;
    [[nodiscard]] virtual double GetSenderExtraDelay() const = 0;
    [[nodiscard]] virtual double GetClockOffset() const = 0;
    [[nodiscard]] virtual bool IsSynced() const = 0;
    virtual void Stop() = 0;
    virtual ~AudioServerInterface() = default;
};

} // namespace Vesk::Audio::IO::TCPIO
