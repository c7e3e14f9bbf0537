#pragma once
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
// so the bytes after a frame stay in the socket for whoever reads next. The socket is not
// owned. Used by one thread at a time.
class CSocketStream {
public:
    CSocketStream(int socket, CTimeOut readTimeOut, CTimeOut writeTimeOut);

    // Waits up to the read time-out for data, then one recv. Returns the byte count, 0 at the
    // end of the stream, -1 on a time-out or an error.
    [[nodiscard]] long Read(char* data, size_t size);
    // Waits until the socket is writable and not found closed, then one send without SIGPIPE.
    // Returns the byte count sent, or -1.
    [[nodiscard]] long Write(const char* data, size_t size);
    // Writable within the write time-out, and, when readable at that moment, not at its end.
    [[nodiscard]] bool WaitWritable() const;
    [[nodiscard]] int GetSocket() const { return m_socket; }
    // Number of Read calls made so far (each is one recv at most).
    [[nodiscard]] int GetReadCount() const { return m_readCount; }

private:
    int m_socket;
    CTimeOut m_readTimeOut;
    CTimeOut m_writeTimeOut;
    int m_readCount = 0;
};

// poll() on one socket for the given events, repeated on EINTR: >0 ready, 0 time-out, <0 error.
[[nodiscard]] int PollSocket(int socket, short events, int milliseconds);
// Shuts the socket down in both directions and closes it; -1 is ignored.
void CloseSocket(int socket);

} // namespace Vesk::Audio::IO::TCPIO
