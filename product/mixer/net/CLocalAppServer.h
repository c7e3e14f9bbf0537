#pragma once
#include <atomic>

#include "product/mixer/net/AudioServerInterface.h"

namespace Vesk::Audio::IO::TCPIO {

// The Application-scope receiver: no thread and no socket; Start attaches the receiver side of
// the port's shared receive state in the local registry, and a sender of the same process writes
// into it directly. The sender values are all 0 and the resampling ratio 1.
class CLocalAppServer : public AudioServerInterface {
public:
    explicit CLocalAppServer(int port) : m_port(port) {}
    ~CLocalAppServer() override;
    CLocalAppServer(const CLocalAppServer&) = delete;
    CLocalAppServer& operator=(const CLocalAppServer&) = delete;

    // False while another receiver holds the port.
    [[nodiscard]] bool Start() override;
    void Activate() override { m_active.store(true); }
    AudioReceiveState* GetReceiveState() override { return m_state; }
    AudioReceiveState* GetActiveReceiveState() noexcept override { return m_active.load() ? m_state : nullptr; }
    void SetResamplingRatio(double) override {}
    [[nodiscard]] double GetResamplingRatio() const override { return 1.0; }
    void SetDriftCompensation(bool) override {}
    void SetResamplingQuality(int) override {}
    [[nodiscard]] double GetNetworkLatency() const override { return 0.0; }
    [[nodiscard]] double GetClientDelay() const override { return 0.0; }
    [[nodiscard]] double GetSenderExtraDelay() const override { return 0.0; }
    [[nodiscard]] double GetClockOffset() const override { return 0.0; }
    [[nodiscard]] bool IsSynced() const override { return false; }
    void Stop() override {}

private:
    AudioReceiveState* m_state = nullptr;
    std::atomic<bool> m_active{false};
    int m_port;
};

} // namespace Vesk::Audio::IO::TCPIO
