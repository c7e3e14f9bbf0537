#pragma once
// The outside network as a test sees it: while a router is alive, every TCP connect of the process
// to an IPv4 or IPv6 address outside the loopback (a plug-in module's send filter, say) is
// recorded and never leaves the machine: it fails with ENETUNREACH, or, for an address the test
// routes, goes to a port on 127.0.0.1 instead. Loopback and local sockets connect as they are.
//
// The process's connect() is this file's: the test executable exports it
// (--export-dynamic-symbol=connect), so that modules it loads with dlopen call it too. One router
// at a time; any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CConnectRouter {
public:
    CConnectRouter();
    ~CConnectRouter();
    CConnectRouter(const CConnectRouter&) = delete;
    CConnectRouter& operator=(const CConnectRouter&) = delete;

    // Connects to address (as printed, "198.51.100.7") and port go to localPort on 127.0.0.1.
    void Route(const std::string& address, uint16_t port, uint16_t localPort);
    // Every outside destination a connect named so far, "address:port", in order (repeats kept).
    [[nodiscard]] std::vector<std::string> GetAttempts() const;
    // Whether a connect named the destination ("address:port").
    [[nodiscard]] bool WasAttempted(const std::string& destination) const;
};

} // namespace Vesk::TestSupport
