/*
 * Runs a blocking accept loop that serves one peer at a time. Listen binds a socket and stays in
 * AcceptLoop, which takes a peer through AcceptPeer and hands it to ServeConnection until that
 * connection ends. The serving thread and a stopping thread share only atomics: the keep-serving
 * flag and the two socket numbers. The flag starts out false, so SetKeepServing(true) has to come
 * before Listen, or Listen returns true without accepting anyone.
 */
#include "product/mixer/net/CLightTCPServer.h"

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "product/mixer/net/PeerAddressRule.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

// Peers that connect while another is being served wait in this queue.
constexpr int kBacklog = 5;

int LocalPort(int socket)
{
    // sockaddr_storage has room for either address family; ss_family then tells which one was
    // filled in.
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

} // namespace

void SetDefaultSocketOptions(int socket)
{
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

CLightTCPServer::CLightTCPServer() : m_socketOptions(SetDefaultSocketOptions) {}

void CLightTCPServer::SetPeerFilter(PeerFilter filter, Core::IMessageLog* log)
{
    m_peerFilter = std::move(filter);
    m_log = log;
}

int CLightTCPServer::BindListeningSocket(const char* host, int port, int socketFlags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The caller's flags go to getaddrinfo: AI_PASSIVE with a null host, for instance, yields the
    // wildcard address.
    hints.ai_flags = socketFlags;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host, service.c_str(), &hints, &found) != 0)
        return -1;
    int kept = -1;
    for (addrinfo* a = found; a != nullptr && kept < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        const int yes = 1;
        const int no = 0;
        if (m_noDelay)
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        if (m_socketOptions)
            m_socketOptions(s);
        // With V6ONLY off, an IPv6 wildcard socket takes IPv4 peers as well. It has to be set
        // before bind.
        if (a->ai_family == AF_INET6)
            ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no));
        if (::bind(s, a->ai_addr, a->ai_addrlen) == 0 && ::listen(s, kBacklog) == 0)
            kept = s;
        else
            ::close(s);
    }
    ::freeaddrinfo(found);
    return kept;
}

bool CLightTCPServer::Listen(const char* host, int port, int socketFlags)
{
    const int s = BindListeningSocket(host, port, socketFlags);
    if (s < 0)
        return false;
    // For port 0 the system picks the port at bind, so the number is read back from the socket and
    // not taken from the argument.
    m_boundPort.store(LocalPort(s));
    m_listenSocket.store(s);
    m_running.store(true);
    const bool result = AcceptLoop();
    // The number is withdrawn before the close, so that a later ShutdownSockets cannot find one
    // the system may have given out again.
    const int left = m_listenSocket.exchange(-1);
    if (left >= 0)
        ::close(left);
    m_boundPort.store(0);
    m_running.store(false);
    return result;
}

bool CLightTCPServer::AcceptLoop()
{
    while (m_keepServing.load()) {
        const int listening = m_listenSocket.load();
        if (listening < 0)
            return true;
        const int idle = m_idleInterval.ToMilliseconds();
        // A wait that times out goes back to the loop condition, which is how RequestStop gets
        // noticed. With no idle interval the thread blocks in accept, and only a new peer or
        // ShutdownSockets wakes it.
        if (idle > 0 && PollSocket(listening, POLLIN, idle) == 0)
            continue;
        int connection = -1;
        // A failed accept counts as an orderly end when a stop was asked for, since shutting down
        // the listening socket makes accept fail.
        if (!AcceptPeer(connection))
            return !m_keepServing.load();
        if (connection < 0)
            continue;
        ServeConnection(connection);
    }
    return true;
}

// False when accepting failed for good; a refused peer or EMFILE leave connection at -1.
bool CLightTCPServer::AcceptPeer(int& connection)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    const int s = ::accept4(m_listenSocket.load(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (s < 0) {
        if (errno == EMFILE || errno == EINTR || errno == ECONNABORTED) {
            // These errors pass. The short sleep keeps the loop from spinning while the process is
            // out of file descriptors, as the waiting peer keeps the socket readable.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr*>(&peer);
    if (m_peerFilter && !m_peerFilter(address, length)) {
        CloseSocket(s);
        if (m_log != nullptr)
            m_log->Log(1, ("Refused connection from " + PeerAddressText(address, length)).c_str(), 0);
        return true;
    }
    connection = s;
    return true;
}

void CLightTCPServer::ServeConnection(int connection)
{
    m_connectionSocket.store(connection);
    // Counted before the handler first runs, so that its first call already sees the new number.
    // Refused peers are not counted.
    m_connectionSerial.fetch_add(1);
    bool keep = true;
    auto lastData = CSocketStream::Clock::now();
    while (keep && m_keepServing.load()) {
        const int ready = PollSocket(connection, POLLIN, m_readTimeOut.ToMilliseconds());
        if (ready < 0)
            break;
        // Silence is checked only when a wait times out: with a read time-out of 500 ms and a
        // limit of 1200 ms, a silent peer is dropped at about 1500 ms. A time-out short of the
        // limit still goes on to ProcessConnection.
        if (ready == 0 && m_silenceLimit.count() > 0 && CSocketStream::Clock::now() - lastData >= m_silenceLimit)
            break;
        CSocketStream stream(connection, m_readTimeOut, m_writeTimeOut);
        keep = ProcessConnection(stream);
        if (stream.GetReceivedCount() > 0)
            lastData = stream.GetLastReceiveTime();
    }
    // Withdrawn before the close, for the same reason as the listening socket in Listen.
    m_connectionSocket.store(-1);
    CloseSocket(connection);
}

void CLightTCPServer::ShutdownSockets()
{
    // Cleared before the shutdowns, so that the woken serving thread finds the stop request and
    // Listen reports true.
    m_keepServing.store(false);
    // Only shut down here: the serving thread closes its sockets itself, so no socket number is
    // closed while it may still be in use.
    const int listening = m_listenSocket.load();
    if (listening >= 0)
        ::shutdown(listening, SHUT_RDWR);
    const int connection = m_connectionSocket.load();
    if (connection >= 0)
        ::shutdown(connection, SHUT_RDWR);
}

bool CLightTCPServer::ProcessConnection(CSocketStream& stream)
{
    if (m_connectionHandler)
        return m_connectionHandler(stream);
    MessageBuffer message;
    bool result = false;
    // Frames with an empty payload reach ProcessMessage too; only a negative result ends the loop.
    // If no frame could be read, the result stays false and ServeConnection closes the connection.
    while (ReadFrame(stream, message, 1) >= 0)
        result = ProcessMessage(message);
    return result;
}

bool CLightTCPServer::ProcessMessage(MessageBuffer& message)
{
    return m_messageHandler ? m_messageHandler(message) : false;
}

} // namespace Vesk::Audio::IO::TCPIO
