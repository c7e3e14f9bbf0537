/*
 * Wraps poll, recv and send on one connected socket so that each transfer is preceded by a bounded
 * wait. Read takes its wait from the read time-out and the deadline, and Write first goes through
 * WaitWritable, which also notices a closed peer. Neither loops until the whole buffer is done, so
 * callers have to handle short counts.
 */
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
    // Checked before multiplying, so that s * 1000 cannot overflow; the microseconds can still
    // push the sum past INT_MAX, hence the second clamp.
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

int CSocketStream::ReadWaitMilliseconds() const
{
    const int wait = m_readTimeOut.ToMilliseconds();
    if (!m_hasDeadline)
        return wait;
    const auto left = m_deadline - Clock::now();
    // Read has to catch this value itself, because poll takes a negative time-out as an endless
    // wait.
    if (left <= Clock::duration::zero())
        return -1;
    // Rounded up, so that a wait does not end just before the deadline and leave a useless one.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms < wait ? static_cast<int>(ms) : wait;
}

long CSocketStream::Read(char* data, size_t size)
{
    ++m_readCount;
    const int wait = ReadWaitMilliseconds();
    if (wait < 0 || PollSocket(m_socket, POLLIN, wait) <= 0)
        return -1;
    ssize_t got;
    do {
        got = ::recv(m_socket, data, size, 0);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        m_receivedCount += got;
        m_lastReceive = Clock::now();
    }
    return static_cast<long>(got);
}

bool CSocketStream::WaitWritable() const
{
    if (PollSocket(m_socket, POLLOUT, m_writeTimeOut.ToMilliseconds()) <= 0)
        return false;
    // Readable means either data or the end of the stream; peeking one byte tells them apart and
    // leaves the data for Read.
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
        // MSG_NOSIGNAL makes a broken connection come back as an error instead of a signal that
        // would end the process.
        sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return static_cast<long>(sent);
}

} // namespace Vesk::Audio::IO::TCPIO
