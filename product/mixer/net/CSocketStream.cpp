#include "product/mixer/net/CSocketStream.h"

#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vesk::Audio::IO::TCPIO {

int CTimeOut::ToMilliseconds() const
{
    const int64_t s = seconds < 0 ? 0 : seconds;
    const int64_t us = microseconds < 0 ? 0 : microseconds;
    if (s > INT_MAX / 1000)
        return INT_MAX;
    const int64_t ms = s * 1000 + us / 1000;
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

int PollSocket(int socket, short events, int milliseconds)
{
    pollfd entry{socket, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result;
}

void CloseSocket(int socket)
{
    if (socket < 0)
        return;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

CSocketStream::CSocketStream(int socket, CTimeOut readTimeOut, CTimeOut writeTimeOut)
    : m_socket(socket), m_readTimeOut(readTimeOut), m_writeTimeOut(writeTimeOut)
{
}

long CSocketStream::Read(char* data, size_t size)
{
    ++m_readCount;
    if (PollSocket(m_socket, POLLIN, m_readTimeOut.ToMilliseconds()) <= 0)
        return -1;
    ssize_t got;
    do {
        got = ::recv(m_socket, data, size, 0);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

bool CSocketStream::WaitWritable() const
{
    if (PollSocket(m_socket, POLLOUT, m_writeTimeOut.ToMilliseconds()) <= 0)
        return false;
    if (PollSocket(m_socket, POLLIN, 0) > 0) {
        char probe;
        if (::recv(m_socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT) != 1)
            return false; // the peer closed the connection
    }
    return true;
}

long CSocketStream::Write(const char* data, size_t size)
{
    if (!WaitWritable())
        return -1;
    ssize_t sent;
    do {
        sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return static_cast<long>(sent);
}

} // namespace Vesk::Audio::IO::TCPIO
