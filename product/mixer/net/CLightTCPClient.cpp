/*
 * Keeps one outgoing TCP connection and exchanges framed messages over it. SendFrame and
 * ReceiveFrame both go through EnsureConnected, which keeps a usable socket or closes it and
 * connects anew, and then wrap the socket in a short-lived stream with the current time-outs. The
 * socket number is the only connection state; -1 means closed.
 */
#include "product/mixer/net/CLightTCPClient.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "product/mixer/net/CLightTCPServer.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

// Connects s to address within the time-out; s is left blocking again.
bool ConnectWithTimeOut(int s, const addrinfo& a, int milliseconds)
{
    // Non-blocking mode makes connect return at once with EINPROGRESS, so that the wait is bounded
    // by our time-out and not the system's. The old flags come back on success and failure alike.
    const int flags = ::fcntl(s, F_GETFL, 0);
    ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
    bool connected = ::connect(s, a.ai_addr, a.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS && PollSocket(s, POLLOUT, milliseconds) > 0) {
        int error = 0;
        socklen_t length = sizeof(error);
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        connected = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::fcntl(s, F_SETFL, flags);
    return connected;
}

// Readable with nothing to peek at: the peer has ended the connection.
bool IsClosedByPeer(int s)
{
    if (PollSocket(s, POLLIN, 0) <= 0)
        return false;
    char probe;
    // Peeking leaves a waiting byte in place for the next ReadFrame. Only a result of 0 means the
    // end of the stream; waiting data gives 1.
    return ::recv(s, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

CLightTCPClient::CLightTCPClient(const char* host, int port)
    : m_host(host != nullptr ? host : ""), m_port(port), m_socketOptions(SetDefaultSocketOptions)
{
}

CLightTCPClient::~CLightTCPClient()
{
    Close();
}

int CLightTCPClient::Connect() const
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(m_port);
    if (::getaddrinfo(m_host.c_str(), service.c_str(), &hints, &found) != 0)
        return -1;
    int result = -1;
    // Tries the resolved addresses in order, IPv4 or IPv6, and keeps the first that connects. Each
    // attempt has the full connection time-out, so a host with three dead addresses can take three
    // of them.
    for (addrinfo* a = found; a != nullptr && result < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        const int yes = 1;
        if (m_noDelay)
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        if (m_socketOptions)
            m_socketOptions(s);
        if (ConnectWithTimeOut(s, *a, m_connectionTimeOut.ToMilliseconds()))
            result = s;
        else
            ::close(s);
    }
    ::freeaddrinfo(found);
    return result;
}

bool CLightTCPClient::EnsureConnected()
{
    if (m_socket >= 0) {
        // A socket the peer has closed stays writable until the first send fails: probe it.
        if (PollSocket(m_socket, POLLOUT, 0) > 0 && !IsClosedByPeer(m_socket))
            return true;
        // Close sets m_socket back to -1, so if Connect fails too, the next call simply tries
        // again.
        Close();
    }
    m_socket = Connect();
    return m_socket >= 0;
}

bool CLightTCPClient::SendFrame(const char* payload, int32_t length)
{
    if (!EnsureConnected())
        return false;
    CSocketStream stream(m_socket, m_readTimeOut, m_writeTimeOut);
    return WriteFrame(stream, payload, length);
}

bool CLightTCPClient::ReceiveFrame(MessageBuffer& buffer, int retries)
{
    if (!EnsureConnected())
        return false;
    CSocketStream stream(m_socket, m_readTimeOut, m_writeTimeOut);
    // The reply as a whole, not each of its reads, must come within 1 + retries time-outs.
    stream.SetDeadline(CSocketStream::Clock::now() + FrameTimeLimit(m_readTimeOut, retries));
    return ReadFrame(stream, buffer, retries) > 0;
}

bool CLightTCPClient::HasIncomingData() const
{
    return m_socket >= 0 && PollSocket(m_socket, POLLIN, 0) > 0;
}

void CLightTCPClient::Close()
{
    CloseSocket(m_socket);
    m_socket = -1;
}

} // namespace Vesk::Audio::IO::TCPIO
