#pragma once

#include <cstdint>
#include <string>

namespace Vesk::Audio::DSP::Filters {

// The Internet gateway of the local network, as the port mapping speaks to it. Every call but
// Disconnect may block for the discovery delay and the gateway's answers, so "any thread" below
// never includes the audio thread. One object serves one thread at a time.
class IUPnPGateway {
public:
    virtual ~IUPnPGateway() = default;

    // Looks for a valid Internet gateway device, waiting at most discoveryDelayMs for answers;
    // true when one was found (the calls below then talk to it until Disconnect).
    // Any thread.
    [[nodiscard]] virtual bool Connect(int32_t discoveryDelayMs) = 0;
    // Forwards the external TCP/UDP port to the same port of this machine (the local address the
    // gateway was reached from), for leaseSeconds. Adding an existing mapping again renews it.
    // Any thread.
    [[nodiscard]] virtual bool AddPortMapping(const char* port, const char* description, const char* protocol,
                                              int32_t leaseSeconds) = 0;
    // Any thread.
    [[nodiscard]] virtual bool GetExternalAddress(std::string& address) = 0;
    // Any thread.
    [[nodiscard]] virtual bool DeletePortMapping(const char* port, const char* protocol) = 0;
    // Forgets the gateway found by Connect. Any thread.
    virtual void Disconnect() = 0;
};

} // namespace Vesk::Audio::DSP::Filters
