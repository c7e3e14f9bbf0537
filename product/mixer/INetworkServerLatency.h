#pragma once

namespace Vesk::Audio::DSP::Filters {

// What a bus's send filter reads of the receive filter beside it: whether it receives, the
// latency it adds and what its sender reported, and where it hands its packet size for the
// receiver's offline waits.
class INetworkServerLatency {
public:
    // Any thread.
    [[nodiscard]] virtual bool IsReceiving() const = 0;
    // Any thread: the measured latency in samples, without the switches of the filter's own
    // GetLatency (a filter's GetLatency answers whole samples, so this one has its own name).
    [[nodiscard]] virtual double GetReceiverLatency() const = 0;
    // Any thread: the sender's extra delay in samples.
    [[nodiscard]] virtual double GetSenderExtraDelay() const = 0;
    // Any thread.
    [[nodiscard]] virtual bool IsSenderSynced() const = 0;
    // Audio thread: no allocation, no lock. The packet size of the bus's sender while it sends,
    // else 0.
    virtual void SetOfflineWaitInterval(int samples) noexcept = 0;
    virtual ~INetworkServerLatency() = default;
};

} // namespace Vesk::Audio::DSP::Filters
