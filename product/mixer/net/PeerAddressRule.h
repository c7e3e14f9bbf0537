#pragma once
#include <string>
#include <sys/socket.h>

namespace Vesk::Audio::IO::TCPIO {

// Which peers a receiver listening on the network accepts: loopback, link-local and private
// addresses (RFC 1918, RFC 4193; IPv4-mapped IPv6 addresses count as their IPv4 address), and
// any address when anyAddress is set (the user has asked to be reached through the router).
[[nodiscard]] bool IsPeerAllowed(const sockaddr* address, socklen_t length, bool anyAddress);

// The peer's address as text for logs ("?" when it has none we can print).
[[nodiscard]] std::string PeerAddressText(const sockaddr* address, socklen_t length);

} // namespace Vesk::Audio::IO::TCPIO
