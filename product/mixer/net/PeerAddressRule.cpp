/*
 * Decides from the raw bytes of a socket address whether a peer counts as local, and formats such
 * addresses as text. Both public functions check the family and the length before they cast.
 */
#include "product/mixer/net/PeerAddressRule.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>

namespace Vesk::Audio::IO::TCPIO {
namespace {

bool IsLocalIPv4(uint32_t a)
{
    const uint32_t b0 = a >> 24;
    const uint32_t b1 = (a >> 16) & 0xff;
    // The mask keeps the upper four bits of the second byte, so 172 is local with 16 to 31: 20
    // gives 16 and matches, 32 stays 32 and does not.
    return b0 == 127 || b0 == 10 || (b0 == 172 && (b1 & 0xf0) == 16) || (b0 == 192 && b1 == 168) || (b0 == 169 && b1 == 254);
}

bool IsLocalIPv6(const in6_addr& a)
{
    const uint8_t* b = a.s6_addr;
    static const uint8_t kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (std::memcmp(b, kLoopback, 16) == 0)
        return true;
    static const uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // The last four bytes hold the IPv4 address, most significant first, and are joined into the
    // host-order value IsLocalIPv4 expects.
    if (std::memcmp(b, kMapped, 12) == 0)
        return IsLocalIPv4(uint32_t(b[12]) << 24 | uint32_t(b[13]) << 16 | uint32_t(b[14]) << 8 | b[15]);
    // Link-local fixes the first ten bits, so the second byte may be 0x80 to 0xbf; unique local
    // fixes seven, so the first byte is 0xfc or 0xfd.
    const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
    const bool uniqueLocal = (b[0] & 0xfe) == 0xfc;
    return linkLocal || uniqueLocal;
}

} // namespace

bool IsPeerAllowed(const sockaddr* address, socklen_t length, bool anyAddress)
{
    if (address == nullptr)
        return false;
    if (address->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return anyAddress || IsLocalIPv4(ntohl(v4->sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return anyAddress || IsLocalIPv6(v6->sin6_addr);
    }
    // Other families and addresses too short for their family are refused even when anyAddress is
    // set.
    return false;
}

std::string PeerAddressText(const sockaddr* address, socklen_t length)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (address != nullptr && address->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in)))
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof(text));
    else if (address != nullptr && address->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6)))
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof(text));
    return text;
}

} // namespace Vesk::Audio::IO::TCPIO
