#pragma once

#include <memory>
#include <string>

#include "product/mixer/net/IUPnPGateway.h"

namespace Vesk::Audio::DSP::Filters {

// The gateway over miniupnpc: SSDP discovery on IPv4 (any local port, TTL 2, no minissdpd),
// then the first connection service of the first valid Internet gateway device. Blocking; one
// thread at a time.
class CMiniUPnPGateway : public IUPnPGateway {
public:
    CMiniUPnPGateway();
    ~CMiniUPnPGateway() override;
    CMiniUPnPGateway(const CMiniUPnPGateway&) = delete;
    CMiniUPnPGateway& operator=(const CMiniUPnPGateway&) = delete;

    [[nodiscard]] bool Connect(int32_t discoveryDelayMs) override;
    [[nodiscard]] bool AddPortMapping(const char* port, const char* description, const char* protocol,
                                      int32_t leaseSeconds) override;
    [[nodiscard]] bool GetExternalAddress(std::string& address) override;
    [[nodiscard]] bool DeletePortMapping(const char* port, const char* protocol) override;
    void Disconnect() override;

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};

} // namespace Vesk::Audio::DSP::Filters
