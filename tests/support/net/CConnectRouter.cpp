#include "tests/support/net/CConnectRouter.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace Vesk::TestSupport {

namespace {

struct SRoutes {
    std::mutex lock;
    bool active = false;
    std::map<std::pair<std::string, uint16_t>, uint16_t> routes;
    std::vector<std::string> attempts;
};

SRoutes& Routes()
{
    static SRoutes routes;
    return routes;
}

using ConnectFunction = int (*)(int, const sockaddr*, socklen_t);

ConnectFunction RealConnect()
{
    static const auto real = reinterpret_cast<ConnectFunction>(::dlsym(RTLD_NEXT, "connect"));
    return real;
}

// The printed address and the port of an IP destination outside the loopback; false for any other.
bool DescribeOutside(const sockaddr* address, socklen_t length, std::string& text, uint16_t& port)
{
    char printed[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127)
            return false;
        (void)::inet_ntop(AF_INET, &in->sin_addr, printed, sizeof printed);
        port = ntohs(in->sin_port);
    } else if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
            return false;
        (void)::inet_ntop(AF_INET6, &in6->sin6_addr, printed, sizeof printed);
        port = ntohs(in6->sin6_port);
    } else {
        return false;
    }
    text = printed;
    return true;
}

} // namespace

CConnectRouter::CConnectRouter()
{
    std::lock_guard<std::mutex> guard(Routes().lock);
    Routes().active = true;
    Routes().routes.clear();
    Routes().attempts.clear();
}

CConnectRouter::~CConnectRouter()
{
    std::lock_guard<std::mutex> guard(Routes().lock);
    Routes().active = false;
    Routes().routes.clear();
}

void CConnectRouter::Route(const std::string& address, uint16_t port, uint16_t localPort)
{
    std::lock_guard<std::mutex> guard(Routes().lock);
    Routes().routes[{address, port}] = localPort;
}

std::vector<std::string> CConnectRouter::GetAttempts() const
{
    std::lock_guard<std::mutex> guard(Routes().lock);
    return Routes().attempts;
}

bool CConnectRouter::WasAttempted(const std::string& destination) const
{
    const std::vector<std::string> attempts = GetAttempts();
    return std::find(attempts.begin(), attempts.end(), destination) != attempts.end();
}

} // namespace Vesk::TestSupport

// The process's connect (see the header).
extern "C" int connect(int socket, const sockaddr* address, socklen_t length)
{
    using namespace Vesk::TestSupport;
    std::string text;
    uint16_t port = 0;
    if (address == nullptr || !DescribeOutside(address, length, text, port))
        return RealConnect()(socket, address, length);
    uint16_t localPort = 0;
    {
        std::lock_guard<std::mutex> guard(Routes().lock);
        if (!Routes().active)
            return RealConnect()(socket, address, length);
        Routes().attempts.push_back(text + ":" + std::to_string(port));
        const auto route = Routes().routes.find({text, port});
        if (route != Routes().routes.end())
            localPort = route->second;
    }
    if (localPort == 0 || address->sa_family != AF_INET) {
        errno = ENETUNREACH;
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(localPort);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return RealConnect()(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}
