// The send filter against a scripted receiver on 127.0.0.1 that announces a chosen protocol
// version and channel count and records every Stream message: packet sizes, compression,
// channel limits, old receivers and the MIDI clock's offset. Offline rendering with offline
// support makes the sender hand every block over before the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataSerializer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/net/CLightTCPServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/mixer/CLinkTestPeer.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::Audio::CAudioData;
using Vesk::Serialization::CMemDataObject;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::WaitFor;
namespace Link = Vesk::Audio::IO::TCPIO;

namespace {

constexpr double kRate = 48000.0;

struct Received {
    std::string keys;
    int channels = 0;
    int samples = 0;
    std::vector<std::vector<float>> audio;
    int encodedBytes = 0;
    double clko = 0.0;
};

Vesk::Audio::DSP::IAudioData* MakeAudio(double rate, uint64_t samples, int32_t channels)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(rate);
    data->SetSamplesCount(samples);
    data->SetChannelsCount(channels);
    return data->AllocateSeparate() ? data.release() : nullptr;
}

// A receiver of the given version and channel count that answers Connect and Ping, optionally
// reports a latency after the first Stream (or after every Stream, at once, as a receiver whose
// latency keeps changing), and keeps what every Stream carried; or one that closes every
// connection as soon as it is made (a receiver that is gone).
class ScriptedReceiver {
public:
    enum EReplies { kFirstStream, kEveryStream, kCloseAtOnce };

    ScriptedReceiver(int version, int channels, double latencyMs = -1.0, EReplies replies = kFirstStream)
        : m_version(version), m_channels(channels), m_latencyMs(latencyMs), m_replies(replies)
    {
        m_server.SetKeepServing(true);
        m_server.SetConnectionHandler([this](Link::CSocketStream& stream) { return Handle(stream); });
        m_thread = std::thread([this] { (void)m_server.Listen("127.0.0.1", 0, 0); });
        EXPECT_TRUE(WaitFor([&] { return m_server.GetBoundPort() > 0; }));
    }
    ~ScriptedReceiver()
    {
        m_server.RequestStop();
        m_server.ShutdownSockets();
        m_thread.join();
    }

    int Port() const { return m_server.GetBoundPort(); }
    int64_t Connections() const { return m_server.GetConnectionSerial(); }
    std::vector<Received> Streams()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_streams;
    }

private:
    bool Reply(Link::CSocketStream& stream, const CMemDataObject& message)
    {
        std::vector<unsigned char> bytes(message.GetBinarySize());
        size_t size = bytes.size();
        return message.WriteBinary(bytes.data(), size) &&
               Link::WriteFrame(stream, reinterpret_cast<const char*>(bytes.data()), int32_t(size));
    }

    bool Handle(Link::CSocketStream& stream)
    {
        if (m_replies == kCloseAtOnce)
            return false;
        Link::MessageBuffer buffer;
        if (Link::ReadFrame(stream, buffer, 1) <= 0)
            return false;
        CMemDataObject message;
        size_t size = size_t(buffer.GetCount());
        char* type = nullptr;
        if (!message.ReadBinary(reinterpret_cast<const unsigned char*>(buffer.GetData()), size) ||
            !message.ReadString("msgType", type))
            return true;
        const std::string kind = type;
        delete[] type;
        if (kind == "Connect") {
            CMemDataObject reply;
            bool ok = reply.WriteString("server", "scripted");
            if (m_version > 0)
                ok = reply.WriteInt("v", m_version) && ok;
            ok = reply.WriteInt("chCount", m_channels) && ok;
            return ok && Reply(stream, reply);
        }
        if (kind == "Ping")
            return Link::WriteFrame(stream, "Ok", 2);
        if (kind == "Stream")
            return Record(stream, message);
        return true;
    }

    bool Record(Link::CSocketStream& stream, const CMemDataObject& message)
    {
        Received received;
        received.keys = Vesk::TestSupport::CLinkTestPeer::Keys(message);
        std::unique_ptr<Vesk::Audio::DSP::IAudioData> audio;
        unsigned char* bytes = nullptr;
        int32_t length = 0;
        if (message.ReadData("wpsAudio", bytes, length)) {
            received.encodedBytes = length;
            audio.reset(Vesk::Audio::DSP::DecodeWavpackFrame(m_decode, bytes, length, &MakeAudio));
            delete[] bytes;
        } else {
            CAudioData* slot = nullptr;
            Vesk::Audio::CAudioDataSerializer serializer(&slot);
            if (message.ReadObject("audio", serializer))
                audio.reset(slot);
            else
                delete slot;
        }
        if (audio) {
            received.samples = int(audio->GetSamplesCount());
            received.channels = audio->GetStreams().GetCount();
            for (int c = 0; c < received.channels; ++c) {
                const auto& s = audio->GetStreams().GetAt(c);
                received.audio.emplace_back(s.GetSamples(), s.GetSamples() + received.samples);
            }
        }
        (void)message.ReadDouble("clko", received.clko);
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_streams.push_back(received);
            first = m_streams.size() == 1;
        }
        if ((first || m_replies == kEveryStream) && m_latencyMs >= 0.0) {
            CMemDataObject reply;
            const double changing = m_replies == kEveryStream ? double(m_streams.size() % 7) : 0.0;
            return reply.WriteDouble("serverLatency", m_latencyMs + changing) && Reply(stream, reply);
        }
        return true;
    }

    int m_version;
    int m_channels;
    double m_latencyMs;
    EReplies m_replies;
    Link::CLightTCPServer m_server;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<Received> m_streams;
    Vesk::Audio::DSP::WavpackInterleaveBuffer m_decode;
};

// A sender of channels channels on the Local Machine scope, rendering offline with offline
// support, in blocks of block samples; sample k of every block of channel c is sin(0.01 k + c),
// so that any received block can be checked wherever it came from.
struct Sender {
    Sender(int channels, int block, int port, double packet, double compression)
        : filter(channels, false), driver(filter, channels, kRate, block, true)
    {
        driver.PrivateParam(0, 1.0);
        driver.Param(CNetworkClientFilter::kScope, 1.0);
        driver.Param(CNetworkClientFilter::kPort, port);
        driver.Param(CNetworkClientFilter::kPacket, packet);
        driver.Param(CNetworkClientFilter::kCompression, compression);
        driver.Param(CNetworkClientFilter::kSend, 1.0);
        driver.Apply();
    }
    void Blocks(int count, bool silent = false, const Vesk::Audio::DSP::ITransportInfo* transport = nullptr)
    {
        for (int b = 0; b < count; ++b) {
            for (size_t c = 0; c < driver.in.size(); ++c)
                for (size_t k = 0; k < driver.in[c].size(); ++k)
                    driver.in[c][k] = silent ? 0.0f : Expected(int(c), long(k));
            driver.Process(0, true, transport);
        }
    }
    static float Expected(int channel, long k) { return float(std::sin(0.01 * double(k) + channel)); }

    CNetworkClientFilter filter;
    CNetworkFilterDriver driver;
};

// A sending filter that a later set-up turns to offline rendering (nothing else changing) keeps
// its client: the offline blocks still reach the receiver.
TEST(CNetworkClientFilterOffline, ASenderSetUpAgainForOfflineRenderingKeepsSending)
{
    ScriptedReceiver receiver(3, 2);
    CNetworkClientFilter filter(2, false);
    CNetworkFilterDriver driver(filter, 2, kRate, 256, false);
    driver.PrivateParam(0, 1.0);
    driver.Param(CNetworkClientFilter::kScope, 1.0);
    driver.Param(CNetworkClientFilter::kPort, receiver.Port());
    driver.Param(CNetworkClientFilter::kSend, 1.0);
    driver.Apply();
    for (auto& channel : driver.in)
        channel.assign(256, 0.25f);
    ASSERT_TRUE(WaitFor([&] {
        driver.Process();
        return filter.IsConnected() && !receiver.Streams().empty();
    }));
    Vesk::Audio::DSP::CProcessSetup offline;
    offline.maxBlockSize = 256;
    offline.offline = true;
    filter.Setup(offline, kRate);
    // The offline blocks carry another level than every block before them.
    for (auto& channel : driver.in)
        channel.assign(256, 0.5f);
    for (int b = 0; b < 8; ++b)
        driver.Process(0, true);
    EXPECT_TRUE(WaitFor([&] {
        for (const Received& stream : receiver.Streams())
            if (!stream.audio.empty() && !stream.audio[0].empty() && std::fabs(stream.audio[0].back() - 0.5f) < 1e-3f)
                return true;
        return false;
    })) << "no offline block arrived";
}

struct PacketCase {
    const char* label;
    double packet;
    int expectedSamples;
};

class SendPacketTest : public testing::TestWithParam<PacketCase> {};

TEST_P(SendPacketTest, EachStreamCarriesThePacketSize)
{
    ScriptedReceiver receiver(3, 8);
    Sender sender(2, 256, receiver.Port(), GetParam().packet, 1.0);
    ASSERT_TRUE(WaitFor([&] {
        sender.Blocks(1);
        return sender.filter.IsConnected() && !receiver.Streams().empty();
    }));
    const size_t before = receiver.Streams().size();
    sender.Blocks(16);
    ASSERT_TRUE(WaitFor([&] { return receiver.Streams().size() >= before + 16 * 256 / GetParam().expectedSamples; }));
    const auto streams = receiver.Streams();
    for (size_t i = before; i < streams.size(); ++i)
        EXPECT_EQ(streams[i].samples, GetParam().expectedSamples) << i;
}

INSTANTIATE_TEST_SUITE_P(Packets, SendPacketTest,
                         testing::Values(PacketCase{"Automatic", 0.0, 256}, PacketCase{"FourBlocks", 1024.0, 1024}),
                         [](const testing::TestParamInfo<PacketCase>& info) { return std::string(info.param.label); });

struct CompressionCase {
    const char* label;
    int version;
    double compression;
    bool silent;
    const char* audioKey;
    bool exact;
};

class SendCompressionTest : public testing::TestWithParam<CompressionCase> {};

TEST_P(SendCompressionTest, AudioTravelsAsTheModeAndTheReceiverAsk)
{
    const CompressionCase& row = GetParam();
    // The receiver takes two of the sender's eight channels.
    ScriptedReceiver receiver(row.version, 2);
    Sender sender(8, 256, receiver.Port(), 0.0, row.compression);
    ASSERT_TRUE(WaitFor([&] {
        sender.Blocks(1, row.silent);
        return receiver.Streams().size() >= 3;
    }));
    const Received last = receiver.Streams().back();
    EXPECT_NE(last.keys.find(row.audioKey), std::string::npos) << last.keys;
    EXPECT_EQ(last.channels, 2);
    ASSERT_EQ(last.samples, 256);
    double error = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 256; ++k)
            error = std::max(
                error, std::fabs(double(last.audio[size_t(c)][size_t(k)]) - (row.silent ? 0.0 : double(Sender::Expected(c, k)))));
    if (row.exact)
        EXPECT_EQ(error, 0.0);
    else
        EXPECT_GT(error, 0.0);
    EXPECT_LT(error, 0.5);
    if (row.version < 1) {
        EXPECT_NE(last.keys.find("midi"), std::string::npos) << "old receivers always get a MIDI block";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SendCompressionTest,
                         testing::Values(CompressionCase{"Lossless", 3, 1.0, false, "wpsAudio", true},
                                         CompressionCase{"NoneSendsRawAudio", 3, 0.0, false, "audio", true},
                                         CompressionCase{"NoneStillCompressesSilence", 3, 0.0, true, "wpsAudio", true},
                                         CompressionCase{"Lossiest", 3, 5.0, false, "wpsAudio", false},
                                         CompressionCase{"VersionZeroGetsRawAudio", 0, 1.0, false, "audio", true}),
                         [](const testing::TestParamInfo<CompressionCase>& info) { return std::string(info.param.label); });

// A new "Send Packet" makes a new Connect exchange on the connection that stays open; replies to
// the Stream messages before it may still be on their way, and none is taken for the Connect
// reply: after every change the receiver is still of version 3 (WavPack, no name requests).
TEST(CNetworkClientFilter, ANewPacketSizeKeepsTheReceiversVersion)
{
    ScriptedReceiver receiver(3, 2, 10.0, ScriptedReceiver::kEveryStream);
    Sender sender(2, 256, receiver.Port(), 0.0, 1.0);
    ASSERT_TRUE(WaitFor([&] {
        sender.Blocks(1);
        return sender.filter.IsConnected() && receiver.Streams().size() >= 4;
    }));
    for (int change = 1; change <= 8; ++change) {
        SCOPED_TRACE(change);
        sender.driver.Param(CNetworkClientFilter::kPacket, change % 2 == 1 ? 512.0 : 0.0);
        sender.driver.Apply();
        const size_t before = receiver.Streams().size();
        ASSERT_TRUE(WaitFor([&] {
            sender.Blocks(4);
            return receiver.Streams().size() >= before + 8;
        }));
        const auto streams = receiver.Streams();
        for (size_t i = before; i < streams.size(); ++i) {
            EXPECT_NE(streams[i].keys.find("wpsAudio"), std::string::npos) << streams[i].keys;
            EXPECT_EQ(streams[i].keys.find("sendName"), std::string::npos) << streams[i].keys;
        }
    }
}

// A receiver that is gone is not asked again at every block (a hundred and eighty times a second
// at 256 samples): the attempts back off.
TEST(CNetworkClientFilter, ConnectionAttemptsToAGoneReceiverBackOff)
{
    ScriptedReceiver gone(3, 2, -1.0, ScriptedReceiver::kCloseAtOnce);
    CNetworkClientFilter filter(2, false);
    CNetworkFilterDriver driver(filter, 2, kRate, 256, false);
    driver.Param(CNetworkClientFilter::kScope, 1.0);
    driver.Param(CNetworkClientFilter::kPort, gone.Port());
    driver.Param(CNetworkClientFilter::kSend, 1.0);
    driver.Apply();
    const auto period = std::chrono::microseconds(5333);
    auto next = std::chrono::steady_clock::now();
    for (int b = 0; b < 375; ++b) { // two seconds of blocks
        next += period;
        std::this_thread::sleep_until(next);
        driver.Process();
    }
    EXPECT_GE(gone.Connections(), 2);
    EXPECT_LE(gone.Connections(), 12) << "attempts in two seconds";
    EXPECT_FALSE(filter.IsConnected());
}

TEST(CNetworkClientFilter, LossierModesSendFewerBytes)
{
    std::vector<int> sizes;
    for (const double mode : {1.0, 2.0, 5.0}) {
        ScriptedReceiver receiver(3, 2);
        Sender sender(2, 1024, receiver.Port(), 0.0, mode);
        ASSERT_TRUE(WaitFor([&] {
            sender.Blocks(1);
            return receiver.Streams().size() >= 2;
        }));
        sizes.push_back(receiver.Streams().back().encodedBytes);
    }
    EXPECT_GT(sizes[0], sizes[1]) << "Lossless above Lossy UHD";
    EXPECT_GT(sizes[1], 3 * sizes[2]) << "Lossy UHD at 24 bits, Lossiest at 2";
}

TEST(CNetworkClientFilter, ClockRunsAheadByTheReceiversLatency)
{
    ScriptedReceiver receiver(3, 2, 40.0);
    Sender sender(2, 256, receiver.Port(), 0.0, 1.0);
    sender.driver.Param(CNetworkClientFilter::kClock, 2.0); // Ahead
    sender.driver.Apply();
    Vesk::TestSupport::CTestTransport transport(0, kRate);
    // "clko" travels only when it changes, so one stream carries it and the ones after do not;
    // the receiver may also record several streams between two looks. Look through them all.
    const auto clockOffsets = [&] {
        std::vector<double> offsets;
        for (const Received& stream : receiver.Streams())
            if (stream.keys.find("clko") != std::string::npos)
                offsets.push_back(stream.clko);
        return offsets;
    };
    ASSERT_TRUE(WaitFor([&] {
        sender.Blocks(1, false, &transport);
        transport.position += 256;
        return !clockOffsets().empty();
    }));
    for (const double offset : clockOffsets())
        EXPECT_DOUBLE_EQ(offset, 40.0) << "no offset travels before the receiver's latency is known";
    EXPECT_DOUBLE_EQ(sender.filter.GetCurrentLatency(), 40.0 * 0.001 * kRate);
}

} // namespace
