#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// A time-out as the link states it: whole seconds and microseconds.
struct CTimeOut {
    int64_t seconds = 2;
    int64_t microseconds = 0;

    // Milliseconds for poll(), saturated to what poll accepts; negative parts count as 0.
    [[nodiscard]] int ToMilliseconds() const;
};

// A stream over one connected socket with read and write time-outs and no read-ahead: every
// Read waits for readability, then returns what one recv delivers (at most the size asked for),
// so the bytes after a frame stay in the socket for whoever reads next. A deadline, when set,
// shortens every wait so that reads end by it however slowly the bytes come. The socket is not
// owned. Used by one thread at a time.
class CSocketStream {
public:
    using Clock = std::chrono::steady_clock;

    CSocketStream(int socket, CTimeOut readTimeOut, CTimeOut writeTimeOut);

    // Waits up to the read time-out (and no later than the deadline) for data, then one recv.
    // Returns the byte count, 0 at the end of the stream, -1 on a time-out or an error.
    [[nodiscard]] long Read(char* data, size_t size);
    // Waits until the socket is writable and not found closed, then one send without SIGPIPE.
    // Returns the byte count sent, or -1.
    [[nodiscard]] long Write(const char* data, size_t size);
    // Writable within the write time-out, and, when readable at that moment, not at its end.
    [[nodiscard]] bool WaitWritable() const;
    [[nodiscard]] int GetSocket() const { return m_socket; }
    // Number of Read calls made so far (each is one recv at most).
    [[nodiscard]] int GetReadCount() const { return m_readCount; }
    // Bytes received so far, and when the last of them came (the stream's creation before any).
    [[nodiscard]] int64_t GetReceivedCount() const { return m_receivedCount; }
    [[nodiscard]] Clock::time_point GetLastReceiveTime() const { return m_lastReceive; }
    [[nodiscard]] CTimeOut GetReadTimeOut() const { return m_readTimeOut; }

    void SetDeadline(Clock::time_point deadline)
    {
        m_deadline = deadline;
        m_hasDeadline = true;
    }
    void ClearDeadline() { m_hasDeadline = false; }
    [[nodiscard]] bool HasDeadline() const { return m_hasDeadline; }

private:
    // The read time-out in milliseconds, cut to what is left until the deadline (-1: passed).
    [[nodiscard]] int ReadWaitMilliseconds() const;

    int m_socket;
    CTimeOut m_readTimeOut;
    CTimeOut m_writeTimeOut;
    int m_readCount = 0;
    int64_t m_receivedCount = 0;
    Clock::time_point m_lastReceive = Clock::now();
    Clock::time_point m_deadline;
    bool m_hasDeadline = false;
};

// poll() on one socket for the given events, repeated on EINTR: >0 ready, 0 time-out, <0 error.
[[nodiscard]] int PollSocket(int socket, short events, int milliseconds);
// Shuts the socket down in both directions and closes it; -1 is ignored.
void CloseSocket(int socket);

} // namespace Vesk::Audio::IO::TCPIO
