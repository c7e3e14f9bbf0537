// The frame reader and writer over a socket pair: byte layout, headers split over many reads,
// ignored frames, payload pieces, stalls and lengths no sender of ours writes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "product/mixer/net/TCPFrame.h"
#include "tests/support/WaitFor.h"

using namespace Vesk::Audio::IO::TCPIO;

namespace {

constexpr CTimeOut kShort{0, 50000};

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0); }
    void TearDown() override
    {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    void Send(const std::string& bytes) const
    {
        ASSERT_EQ(::send(m_fds[0], bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    int Pending() const
    {
        int count = 0;
        ::ioctl(m_fds[1], FIONREAD, &count);
        return count;
    }
    CSocketStream ReaderStream() const { return CSocketStream(m_fds[1], kShort, kShort); }

    int m_fds[2] = {-1, -1};
};

std::string Header(const char* magic, uint64_t length)
{
    std::string h(magic, 4);
    for (int i = 0; i < 8; ++i)
        h.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
    return h;
}

TEST_F(SocketPair, WrittenFrameIsByteExactAndReadsBack)
{
    CSocketStream writer(m_fds[0], kShort, kShort);
    ASSERT_TRUE(WriteFrame(writer, "hello", 5));
    std::string raw(17, '\0');
    ASSERT_EQ(::recv(m_fds[1], raw.data(), raw.size(), MSG_PEEK | MSG_WAITALL), 17);
    EXPECT_EQ(raw, std::string("Vtcp\x05\0\0\0\0\0\0\0hello", 17));

    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    ASSERT_EQ(ReadFrame(reader, buffer, 1), 5);
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetCount()), "hello");
}

TEST_F(SocketPair, EmptyPayloadIsRefusedAfterTheHeader)
{
    CSocketStream writer(m_fds[0], kShort, kShort);
    EXPECT_FALSE(WriteFrame(writer, "", 0));
    EXPECT_EQ(Pending(), kFrameHeaderSize);
}

TEST_F(SocketPair, HeaderArrivingOneByteAtATimeIsAssembled)
{
    const std::string frame = Header("Vtcp", 3) + "abc";
    MessageBuffer buffer;
    int result = -2;
    std::thread reader([&] {
        CSocketStream stream(m_fds[1], CTimeOut{5, 0}, kShort);
        result = ReadFrame(stream, buffer, 1);
    });
    for (char c : frame) {
        Send(std::string(1, c));
        // The next byte goes only once the reader took this one, so each is its own read.
        EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return Pending() == 0; }));
    }
    reader.join();
    EXPECT_EQ(result, 3);
    EXPECT_EQ(std::string(buffer.GetData(), buffer.GetCount()), "abc");
}

TEST_F(SocketPair, IgnoredFramesReturnZeroAndLeaveTheRestInTheStream)
{
    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    // Wrong magic: only the header is consumed; the payload is read as the next header.
    Send(Header("Vtcq", 12) + Header("Vtcp", 2) + "ok");
    EXPECT_EQ(ReadFrame(reader, buffer, 1), 0);
    EXPECT_EQ(buffer.GetCount(), 0);
    EXPECT_EQ(ReadFrame(reader, buffer, 1), 2);
    // Zero length: nothing more is read.
    Send(Header("Vtcp", 0) + "rest");
    EXPECT_EQ(ReadFrame(reader, buffer, 1), 0);
    EXPECT_EQ(Pending(), 4);
}

TEST_F(SocketPair, PayloadMovesInPiecesOfAtMost4096Bytes)
{
    for (const int length : {4096, 4097}) {
        SCOPED_TRACE(length);
        Send(Header("Vtcp", uint64_t(length)) + std::string(size_t(length), 'x'));
        ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return Pending() == kFrameHeaderSize + length; }));
        MessageBuffer buffer;
        CSocketStream reader = ReaderStream();
        ASSERT_EQ(ReadFrame(reader, buffer, 0), length);
        EXPECT_EQ(reader.GetReadCount(), length == 4096 ? 2 : 3);
        EXPECT_EQ(buffer.GetAllocated(), length);
    }
}

TEST_F(SocketPair, StalledPayloadFailsAfterOnePlusRetriesTimeOuts)
{
    Send(Header("Vtcp", 100) + std::string(10, 'x'));
    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadFrame(reader, buffer, 2), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * 50));
    EXPECT_EQ(reader.GetReadCount(), 2 + 3); // the header, the ten bytes, then three waits
}

// Every byte comes within the read time-out, but the frame as a whole does not come within
// 1 + retries time-outs of its first byte.
TEST_F(SocketPair, TrickledFrameFailsAtItsDeadline)
{
    const std::string frame = Header("Vtcp", 40) + std::string(40, 'x');
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (const char byte : frame) {
            if (stop.load() || ::send(m_fds[0], &byte, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the peer's pace
        }
    });
    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    EXPECT_EQ(ReadFrame(reader, buffer, 1), -1);
    EXPECT_FALSE(reader.HasDeadline()); // the frame's deadline goes with it
    stop.store(true);
    trickle.join();
}

TEST_F(SocketPair, LengthsBeyondTheCapFailWithoutAllocating)
{
    for (const uint64_t length : {uint64_t(1) << 31, uint64_t(0xffffffff), uint64_t(kMaxFramePayload) + 1}) {
        SCOPED_TRACE(length);
        Send(Header("Vtcp", length));
        MessageBuffer buffer;
        CSocketStream reader = ReaderStream();
        EXPECT_EQ(ReadFrame(reader, buffer, 1), kFrameRefused);
        EXPECT_EQ(buffer.GetAllocated(), 0);
    }
    // Only the low 32 bits count: a high word does not change the length.
    Send(Header("Vtcp", (uint64_t(7) << 32) | 2) + "ok");
    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    EXPECT_EQ(ReadFrame(reader, buffer, 1), 2);
}

TEST_F(SocketPair, ShortHeaderBeforeTheEndFails)
{
    Send("Vtcp\x01");
    ::shutdown(m_fds[0], SHUT_WR);
    MessageBuffer buffer;
    CSocketStream reader = ReaderStream();
    EXPECT_EQ(ReadFrame(reader, buffer, 1), -1);
}

TEST(FrameHeader, LengthIsSignExtendedLittleEndian)
{
    char header[kFrameHeaderSize];
    EncodeFrameHeader(0x01020304, header);
    EXPECT_EQ(std::string(header, 12), std::string("Vtcp\x04\x03\x02\x01\0\0\0\0", 12));
}

} // namespace
