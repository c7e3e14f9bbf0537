/*
 * Moves length-prefixed messages over a CSocketStream in both directions. Reading takes the header
 * first and then the payload through one exact-read loop; both parts share a failure count and a
 * deadline object, so the retries and the time limit cover the frame as a whole. Writing waits for
 * the socket, sends the header in one call and then loops over payload pieces. Nothing is kept
 * here between calls: what lasts is in the stream and the caller's buffer.
 */
#include "product/mixer/net/TCPFrame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace Vesk::Audio::IO::TCPIO {
namespace {

// Sets the deadline of a frame when its first byte arrives (unless the caller set one) and
// lifts the one it set when the frame is done.
class CFrameDeadline {
public:
    CFrameDeadline(CSocketStream& stream, int allowed) : m_stream(stream), m_allowed(allowed) {}
    ~CFrameDeadline()
    {
        if (m_set)
            m_stream.ClearDeadline();
    }
    CFrameDeadline(const CFrameDeadline&) = delete;
    CFrameDeadline& operator=(const CFrameDeadline&) = delete;

    void OnBytes()
    {
        // Also true once this object has set its own deadline, so later pieces do not extend it.
        // Under a caller's deadline m_set stays false and the destructor leaves that deadline
        // alone.
        if (m_stream.HasDeadline())
            return;
        m_stream.SetDeadline(CSocketStream::Clock::now() + FrameTimeLimit(m_stream.GetReadTimeOut(), m_allowed));
        m_set = true;
    }

private:
    CSocketStream& m_stream;
    int m_allowed;
    bool m_set = false;
};

// Fills data completely, a read that gives nothing being repeated up to the allowed failures
// in all (shared by every read of the frame).
bool ReadExactly(CSocketStream& stream, CFrameDeadline& deadline, char* data, int size, int allowed, int& failures)
{
    int done = 0;
    while (done < size) {
        const long got = stream.Read(data + done, static_cast<size_t>(std::min(size - done, kFramePieceSize)));
        if (got <= 0) {
            // Progress does not reset the count: with allowed = 1, the second empty read anywhere
            // in the frame ends it.
            if (++failures > allowed)
                return false;
            continue;
        }
        deadline.OnBytes();
        done += static_cast<int>(got);
    }
    return true;
}

int32_t DecodeLength(const char* header)
{
    uint32_t low = 0;
    // Header bytes 4 to 7, lowest first: 00 10 00 00 gives 4096, and four ff bytes give -1, which
    // ReadFrame refuses.
    for (int i = 0; i < 4; ++i)
        low |= uint32_t(static_cast<unsigned char>(header[4 + i])) << (8 * i);
    return static_cast<int32_t>(low);
}

} // namespace

void EncodeFrameHeader(int32_t length, char (&header)[kFrameHeaderSize])
{
    std::memcpy(header, kFrameMagic, 4);
    const auto wide = static_cast<uint64_t>(static_cast<int64_t>(length));
    for (int i = 0; i < 8; ++i)
        header[4 + i] = static_cast<char>((wide >> (8 * i)) & 0xff);
}

std::chrono::milliseconds FrameTimeLimit(CTimeOut readTimeOut, int retries)
{
    // A time-out of 1 s with one retry gives 1000 * 2 = 2000 ms; negative retries count as none.
    return std::chrono::milliseconds(int64_t{readTimeOut.ToMilliseconds()} * (1 + std::max(retries, 0)));
}

int ReadFrame(CSocketStream& stream, MessageBuffer& buffer, int retries)
{
    buffer.Resize(0);
    const int allowed = std::max(retries, 0);
    int failures = 0;
    CFrameDeadline deadline(stream, allowed);
    char header[kFrameHeaderSize];
    if (!ReadExactly(stream, deadline, header, kFrameHeaderSize, allowed, failures))
        return -1;
    if (std::memcmp(header, kFrameMagic, 4) != 0)
        return 0;
    const int32_t length = DecodeLength(header);
    if (length == 0)
        return 0;
    if (length < 0 || length > kMaxFramePayload)
        return kFrameRefused;
    // The length is now between 1 and kMaxFramePayload, so a peer's number cannot ask for more
    // storage than that.
    buffer.Resize(length);
    if (!ReadExactly(stream, deadline, buffer.GetData(), length, allowed, failures))
        return -1;
    return length;
}

bool WriteFrame(CSocketStream& stream, const char* payload, int32_t length)
{
    if (!stream.WaitWritable())
        return false;
    char header[kFrameHeaderSize];
    EncodeFrameHeader(length, header);
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE.
        sent = ::send(stream.GetSocket(), header, kFrameHeaderSize, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != kFrameHeaderSize || length <= 0)
        return false;
    int done = 0;
    while (done < length) {
        const long piece = stream.Write(payload + done, static_cast<size_t>(std::min(length - done, kFramePieceSize)));
        if (piece <= 0)
            break;
        done += static_cast<int>(piece);
    }
    return done == length;
}

} // namespace Vesk::Audio::IO::TCPIO
