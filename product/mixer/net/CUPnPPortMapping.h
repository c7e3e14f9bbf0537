#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "product/mixer/net/IUPnPGateway.h"

namespace Vesk::Audio::DSP::Filters {

// Forwards a TCP port of the Internet gateway to this machine for as long as the object lives:
// construction adds the mapping and reads the gateway's external address, destruction removes
// the mapping, but only one that was made. Mappings hold a finite lease (kLeaseSeconds) so that
// a crashed owner leaves nothing open for long; an owner that keeps the mapping calls Renew
// every kRenewIntervalSeconds. Construction, Renew and destruction block for the discovery
// delay and the gateway's answers, so "any thread" below never includes the audio thread: owners
// run them on a worker and guard the external address they copy out; the object itself takes no
// lock.
class CUPnPPortMapping {
public:
    // How long the gateway keeps a mapping that is not renewed.
    static constexpr int32_t kLeaseSeconds = 3600;
    // How often an owner renews: half the lease, so that one failed renewal loses nothing.
    static constexpr int32_t kRenewIntervalSeconds = kLeaseSeconds / 2;
    // How long discovery waits for gateways to answer.
    static constexpr int32_t kDiscoveryDelayMs = 2000;
    static constexpr const char* kProtocol = "TCP";

    // Maps port through miniupnpc. Never fails as an object: a failed mapping leaves IsSuccess
    // false and the external address empty. Blocks.
    // Any thread.
    CUPnPPortMapping(int32_t port, const char* description);
    // The same through a given gateway (tests use a fake one).
    CUPnPPortMapping(int32_t port, const char* description, std::unique_ptr<IUPnPGateway> gateway);
    // Removes the mapping when one was made; without one, no call reaches the gateway.
    // Blocks.
    // Any thread.
    ~CUPnPPortMapping();
    CUPnPPortMapping(const CUPnPPortMapping&) = delete;
    CUPnPPortMapping& operator=(const CUPnPPortMapping&) = delete;

    // Adds the mapping again with a fresh lease; nothing for a mapping that failed (true only when
    // the gateway accepted). Blocks.
    // Any thread.
    [[nodiscard]] bool Renew();

    bool IsSuccess() const { return m_success; }
    // The gateway's external address after a successful mapping, else empty.
    const std::string& GetExternalAddress() const { return m_externalAddress; }
    const std::string& GetPort() const { return m_port; }

private:
    void Map();

    std::unique_ptr<IUPnPGateway> m_gateway;
    std::string m_port;
    std::string m_description;
    std::string m_externalAddress;
    bool m_success = false;
};

} // namespace Vesk::Audio::DSP::Filters
