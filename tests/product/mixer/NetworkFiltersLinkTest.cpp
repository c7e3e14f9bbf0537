// A send filter and a receive filter of one process, linked through the Application scope
// (the shared receive state) and through the Local Machine scope (TCP on 127.0.0.1): audio
// arrives bit-exact, MIDI keeps its place against the audio, and the status texts follow
// the connection.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::WaitFor;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr int kChannels = 2;

// A port nobody listens on (bound once, then closed).
int ClosedPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(s);
    return bound ? ntohs(address.sin_port) : 0;
}

std::string OutputString(Vesk::Audio::DSP::IFilter& filter, int index)
{
    filter.UpdateOutputData();
    return filter.GetOutputStringsValues().GetAt(index);
}

// The two ends, each with its driver, streaming a ramp: sample k of channel c is k / 65536 + 8c
// (exact in float), so any gap, repeat or change of a sample shows.
class LinkedPair {
public:
    LinkedPair(int scope, int port, int receiverBlock = kBlock)
        : receiver(std::make_unique<CNetworkServerFilter>(kChannels, "Lumbra test", true)),
          sender(std::make_unique<CNetworkClientFilter>(kChannels, false)), rx(*receiver, kChannels, kRate, receiverBlock),
          tx(*sender, kChannels, kRate, kBlock)
    {
        // Offline rendering with offline support: each end waits for the other, so the test
        // runs faster than real time without losing a block.
        rx.PrivateParam(0, 1.0);
        tx.PrivateParam(0, 1.0);
        rx.Param(CNetworkServerFilter::kScope, scope);
        rx.Param(CNetworkServerFilter::kPort, port);
        rx.String(0, "bob");
        tx.Param(CNetworkClientFilter::kScope, scope);
        tx.String(0, "alice");
        history.resize(kChannels);
    }

    void StartReceiver()
    {
        rx.Param(CNetworkServerFilter::kReceive, 1.0);
        rx.Apply();
    }
    void StartSender(int port)
    {
        tx.Param(CNetworkClientFilter::kPort, port);
        tx.Param(CNetworkClientFilter::kSend, 1.0);
        tx.Apply();
    }

    // One sender block (with a note at noteAt when not negative), then receiver blocks for the
    // same span of time.
    void Step(int noteAt = -1)
    {
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < kBlock; ++k)
                tx.in[size_t(c)][size_t(k)] = float(m_sent + k) / 65536.0f + 8.0f * float(c);
        if (noteAt >= 0)
            tx.AddNote(noteAt, 60);
        tx.Process(0, true);
        m_sent += kBlock;
        while (m_received < m_sent) {
            rx.Process(0, true);
            for (int c = 0; c < kChannels; ++c)
                history[size_t(c)].insert(history[size_t(c)].end(), rx.out[size_t(c)].begin(), rx.out[size_t(c)].end());
            for (int i = 0; i < rx.midiOut.GetCount(); ++i)
                noteTimes.push_back(double(m_received) + rx.midiOut.GetEvents().GetAt(i).GetTime());
            rx.midiOut.Clear();
            m_received += rx.Block();
        }
    }

    long SentCount() const { return m_sent; }
    // Receiver position minus sender position of the same sample (after the ramp arrived).
    long Latency() const
    {
        const long start = Arrival();
        return start - long(history[0][size_t(start)] * 65536.0f);
    }

    // The first position where the ramp arrived, or -1.
    long Arrival() const
    {
        const auto& first = history[0];
        for (size_t i = 0; i < first.size(); ++i)
            if (first[i] != 0.0f)
                return long(i);
        return -1;
    }

    // Whether, from the arrival on, count samples of every channel continue the ramp exactly.
    bool RampIsExact(long count) const
    {
        const long start = Arrival();
        if (start < 0 || long(history[0].size()) < start + count)
            return false;
        const float origin = history[0][size_t(start)] * 65536.0f;
        for (int c = 0; c < kChannels; ++c)
            for (long k = 0; k < count; ++k)
                if (history[size_t(c)][size_t(start + k)] != (origin + float(k)) / 65536.0f + 8.0f * float(c))
                    return false;
        return true;
    }

    std::unique_ptr<CNetworkServerFilter> receiver;
    std::unique_ptr<CNetworkClientFilter> sender;
    CNetworkFilterDriver rx;
    CNetworkFilterDriver tx;
    std::vector<std::vector<float>> history;
    std::vector<double> noteTimes;

private:
    long m_sent = 0;
    long m_received = 0;
};

struct ScopeCase {
    const char* label;
    int scope;
};

class NetworkFiltersLinkTest : public testing::TestWithParam<ScopeCase> {};

TEST_P(NetworkFiltersLinkTest, ReceiverOutputsTheSendersAudioBitExactAndNamesFollow)
{
    const int scope = GetParam().scope;
    const int appPort = 47000 + scope;
    LinkedPair pair(scope, scope == 0 ? appPort : 0);
    EXPECT_EQ(OutputString(*pair.receiver, 0), "[NOT CONNECTED]");
    pair.StartReceiver();
    int port = appPort;
    if (scope != 0) {
        ASSERT_TRUE(WaitFor([&] {
            pair.rx.Process();
            return pair.receiver->GetListeningPort() > 0 && pair.receiver->IsServerActive();
        }));
        port = pair.receiver->GetListeningPort();
    }
    pair.StartSender(port);
    ASSERT_TRUE(WaitFor([&] {
        pair.Step();
        return pair.RampIsExact(4 * kBlock);
    })) << "arrival "
        << pair.Arrival();
    for (int i = 0; i < 20; ++i)
        pair.Step();
    EXPECT_TRUE(pair.RampIsExact(20 * kBlock));
    EXPECT_TRUE(WaitFor([&] { return OutputString(*pair.sender, 0) == "bob"; })) << OutputString(*pair.sender, 0);
    EXPECT_TRUE(WaitFor([&] { return OutputString(*pair.receiver, 0) == "alice"; }));

    // Sending off: both ends show the link as gone.
    pair.tx.Param(CNetworkClientFilter::kSend, 0.0);
    pair.tx.Apply();
    EXPECT_TRUE(WaitFor([&] {
        pair.Step();
        return OutputString(*pair.sender, 0) == "[NOT CONNECTED]";
    }));
}

TEST_P(NetworkFiltersLinkTest, NotesKeepTheirPlaceAgainstTheAudio)
{
    const int scope = GetParam().scope;
    const int appPort = 47010 + scope;
    // The receiver reads in blocks twice as long as the sender's: times are rebased per block.
    LinkedPair pair(scope, scope == 0 ? appPort : 0, 2 * kBlock);
    pair.StartReceiver();
    int port = appPort;
    if (scope != 0) {
        ASSERT_TRUE(WaitFor([&] {
            pair.rx.Process();
            return pair.receiver->IsServerActive();
        }));
        port = pair.receiver->GetListeningPort();
    }
    pair.StartSender(port);
    ASSERT_TRUE(WaitFor([&] {
        pair.Step();
        return pair.RampIsExact(2 * kBlock);
    }));
    // Sent at sender position p, the note must come out where the audio of p comes out.
    const int offset = 23;
    const long notePosition = pair.SentCount() + offset;
    pair.noteTimes.clear();
    pair.Step(offset);
    ASSERT_TRUE(WaitFor([&] {
        pair.Step();
        return !pair.noteTimes.empty();
    }));
    EXPECT_DOUBLE_EQ(pair.noteTimes.front(), double(notePosition + pair.Latency()));
}

// Runs one filter's blocks on a thread of its own, as an audio thread does, until stopped.
class AudioThread {
public:
    explicit AudioThread(CNetworkFilterDriver& driver)
        : m_thread([this, &driver] {
              while (m_running.load()) {
                  driver.Process();
                  m_blocks.fetch_add(1);
                  std::this_thread::yield();
              }
          })
    {
    }
    ~AudioThread()
    {
        m_running.store(false);
        m_thread.join();
    }
    long Blocks() const { return m_blocks.load(); }

private:
    std::atomic<bool> m_running{true};
    std::atomic<long> m_blocks{0};
    std::thread m_thread;
};

TEST_P(NetworkFiltersLinkTest, EitherEndCanBeDestroyedWhileTheOtherStreams)
{
    const int scope = GetParam().scope;
    const int appPort = 47020 + scope;
    for (const bool destroyReceiver : {true, false}) {
        auto receiver = std::make_unique<CNetworkServerFilter>(kChannels, "Lumbra test", false);
        auto sender = std::make_unique<CNetworkClientFilter>(kChannels, false);
        CNetworkFilterDriver rx(*receiver, kChannels, kRate, kBlock);
        CNetworkFilterDriver tx(*sender, kChannels, kRate, kBlock);
        rx.Param(CNetworkServerFilter::kScope, scope);
        rx.Param(CNetworkServerFilter::kPort, scope == 0 ? appPort : 0);
        rx.Param(CNetworkServerFilter::kReceive, 1.0);
        rx.String(0, "bob");
        rx.Apply();
        ASSERT_TRUE(WaitFor([&] {
            rx.Process();
            return receiver->IsServerActive();
        }));
        tx.Param(CNetworkClientFilter::kScope, scope);
        tx.Param(CNetworkClientFilter::kPort, scope == 0 ? appPort : receiver->GetListeningPort());
        tx.Param(CNetworkClientFilter::kSend, 1.0);
        tx.Apply();
        for (auto& channel : tx.in)
            channel.assign(kBlock, 0.5f);
        if (destroyReceiver) {
            AudioThread sending(tx);
            ASSERT_TRUE(WaitFor([&] { return OutputString(*sender, 0) == "bob"; }));
            ASSERT_TRUE(WaitFor([&] {
                rx.Process();
                return rx.out[0][0] == 0.5f;
            }));
            receiver.reset();
            const long blocks = sending.Blocks();
            EXPECT_TRUE(WaitFor([&] { return sending.Blocks() > blocks + 100; }));
            EXPECT_TRUE(WaitFor([&] { return OutputString(*sender, 0) != "bob"; }));
        } else {
            AudioThread receiving(rx);
            ASSERT_TRUE(WaitFor([&] {
                tx.Process();
                return OutputString(*receiver, 0) == "Anonymous";
            }));
            sender.reset();
            EXPECT_TRUE(WaitFor([&] { return OutputString(*receiver, 0) == "[NOT CONNECTED]"; }));
            const long blocks = receiving.Blocks();
            EXPECT_TRUE(WaitFor([&] { return receiving.Blocks() > blocks + 100; }));
        }
    }
}

// Names come from the peer and are shown: each end cuts what it receives to 256 bytes, at a
// character boundary.
TEST(NetworkFiltersLink, LongNamesFromThePeerAreCutAtACharacterBoundary)
{
    std::string longName;
    for (int i = 0; i < 40000; ++i)
        longName += "\u20ac"; // three bytes in UTF-8: 120 kB
    LinkedPair pair(1, 0);
    pair.rx.String(0, longName.c_str());
    pair.tx.String(0, longName.c_str());
    pair.StartReceiver();
    ASSERT_TRUE(WaitFor([&] {
        pair.rx.Process();
        return pair.receiver->GetListeningPort() > 0 && pair.receiver->IsServerActive();
    }));
    pair.StartSender(pair.receiver->GetListeningPort());
    const std::string shown = longName.substr(0, 255); // 85 whole characters
    EXPECT_TRUE(WaitFor([&] {
        pair.Step();
        return OutputString(*pair.sender, 0) == shown && OutputString(*pair.receiver, 0) == shown;
    })) << OutputString(*pair.sender, 0).size()
        << " " << OutputString(*pair.receiver, 0).size();
}

INSTANTIATE_TEST_SUITE_P(Scopes, NetworkFiltersLinkTest,
                         testing::Values(ScopeCase{"Application", 0}, ScopeCase{"LocalMachine", 1}),
                         [](const testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.label); });

TEST(NetworkClientFilter, ShowsConnectingWhileNoReceiverAnswers)
{
    CNetworkClientFilter sender(kChannels, false);
    // Offline rendering with offline support: a block returns only once the client thread's
    // connection attempt for it has ended, so the status is read after failed attempts, not
    // while the first one is still under way (it shows the same text then).
    CNetworkFilterDriver tx(sender, kChannels, kRate, kBlock, true);
    EXPECT_EQ(OutputString(sender, 0), "[NOT CONNECTED]");
    tx.PrivateParam(0, 1.0);
    tx.Param(CNetworkClientFilter::kScope, 1.0);
    tx.Param(CNetworkClientFilter::kPort, ClosedPort());
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    for (int block = 0; block < 3; ++block) {
        tx.Process(0, true);
        EXPECT_EQ(OutputString(sender, 0), "[CONNECTING...]") << block;
        EXPECT_FALSE(sender.IsConnected()) << block;
    }
}

} // namespace
