// The threaded receiver end to end on 127.0.0.1: Connect, Ping, Stream with WavPack and raw
// audio, resampling to the server's rate, the replies per sender version, and stopping.

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIDataSerializer.h"
#include "audio/midi/CMIDIEvent.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CLinkTestPeer.h"

using namespace Vesk::Audio::IO::TCPIO;
using Vesk::Audio::MIDI::CBufferMIDITarget;
using Vesk::Audio::MIDI::CMIDIDataSerializer;
using Vesk::Audio::MIDI::CMIDIEvent;
using Vesk::Serialization::CMemDataObject;
using Vesk::TestSupport::AddAudio;
using Vesk::TestSupport::CLinkTestPeer;
using Vesk::TestSupport::LinkMessage;
using Vesk::TestSupport::RampAudio;
using Vesk::TestSupport::WaitFor;

namespace {

// Each test gets a started server and one connected peer. Port 0 lets the system pick a free port,
// so the peer can be built only after Start, from GetBoundPort. The server works on its own
// thread, so tests poll with WaitFor or exchange a message before they read its state.
class LinkServer : public ::testing::Test {
protected:
    void SetUp() override { Open(48000.0); }
    void Open(double rate)
    {
        m_server = std::make_unique<ThreadedTCPAudioMIDIServer>("127.0.0.1", 0, rate);
        ASSERT_TRUE(m_server->Start());
        m_server->GetReceiveState()->Allocate(2, 40960);
        m_server->GetReceiveState()->SetServerName("Desk");
        m_server->Activate();
        m_peer = std::make_unique<CLinkTestPeer>(m_server->GetBoundPort());
    }
    std::unique_ptr<CMemDataObject> Connect(int version)
    {
        CMemDataObject connect = LinkMessage("Connect");
        EXPECT_TRUE(connect.WriteString("client", "Alice"));
        // Version 0 stands for a sender that sends no "v" at all, so the key is left out, not
        // written as 0.
        if (version > 0) {
            EXPECT_TRUE(connect.WriteInt("v", version));
        }
        EXPECT_TRUE(connect.WriteBool("offlineMode", false));
        EXPECT_TRUE(m_peer->Send(connect));
        return m_peer->Receive();
    }
    // A negative dly leaves the key out of the message, while 0.0 is still written.
    void Stream(Vesk::Audio::CAudioData& audio, bool wavpack, double dly = -1.0)
    {
        CMemDataObject stream = LinkMessage("Stream");
        AddAudio(stream, audio, wavpack);
        if (dly >= 0.0) {
            EXPECT_TRUE(stream.WriteDouble("dly", dly));
        }
        EXPECT_TRUE(m_peer->Send(stream));
    }
    AudioReceiveState& State() { return *m_server->GetReceiveState(); }
    // Reads n samples of two channels once they are buffered.
    std::vector<std::vector<float>> ReadBack(int n)
    {
        // EXPECT is used here because the ASSERT macros return without a value and so compile only
        // in void functions.
        EXPECT_TRUE(WaitFor([&] { return State().GetBufferedCount() >= n; }));
        std::vector<std::vector<float>> out(2, std::vector<float>(size_t(n)));
        const CChannel channels[2] = {{out[0].data(), 1}, {out[1].data(), 1}};
        EXPECT_TRUE(State().Read({channels, 2, n, nullptr}, false));
        return out;
    }

    // Members are destroyed in reverse order, so the peer goes before the server it is connected
    // to.
    std::unique_ptr<ThreadedTCPAudioMIDIServer> m_server;
    std::unique_ptr<CLinkTestPeer> m_peer;
};

TEST_F(LinkServer, ConnectRepliesWithNameVersionAndChannels)
{
    const auto reply = Connect(3);
    int32_t version = 0, channels = 0;
    char* name = nullptr;
    ASSERT_TRUE(reply->ReadString("server", name));
    EXPECT_STREQ(name, "Desk");
    // ReadString hands over an array that the caller must free. The ASSERT above ends the test on
    // failure, so name is set by the time it is compared and freed.
    delete[] name;
    ASSERT_TRUE(reply->ReadInt("v", version));
    EXPECT_EQ(version, 3);
    ASSERT_TRUE(reply->ReadInt("chCount", channels));
    EXPECT_EQ(channels, 2);
    // Comparing the whole key list also fails the test when the reply gains a field, which the
    // single reads above would not notice.
    EXPECT_EQ(CLinkTestPeer::Keys(*reply), "chCount,server,v");
    EXPECT_TRUE(WaitFor([&] { return State().GetClientName() == "Alice"; }));
    EXPECT_TRUE(WaitFor([&] { return State().IsConnected(); })); // marked once the reply went out
}

TEST_F(LinkServer, PingIsAnsweredWithTheTwoBytesOk)
{
    ASSERT_TRUE(m_peer->Send(LinkMessage("Ping")));
    EXPECT_EQ(m_peer->ReceiveRaw(), "Ok");
}

TEST_F(LinkServer, StreamedAudioArrivesBitExactWavPackOrRaw)
{
    Connect(3);
    for (const bool wavpack : {true, false}) {
        SCOPED_TRACE(wavpack);
        // Both rounds send the same ramp, so the state is reset to keep the second from being
        // measured against anything the first left behind.
        State().Reset(48000.0);
        auto audio = RampAudio(2, 256, 48000.0);
        Stream(*audio, wavpack);
        const auto out = ReadBack(256);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 256; ++k)
                ASSERT_EQ(out[size_t(c)][size_t(k)], audio->GetStream(c).GetSamples()[k]) << c << " " << k;
        EXPECT_EQ(m_server->GetResamplingRatio(), 1.0);
    }
}

TEST_F(LinkServer, SenderAt44100IsResampledTo48000)
{
    Connect(3);
    const double ratio = 48000.0 / 44100.0;
    // The first message fills output streams of ceil(n x ratio) samples.
    auto first = RampAudio(2, 441, 44100.0);
    Stream(*first, true);
    // On paper 441 x 48000 / 44100 is exactly 480, but the ratio rounds up in double and the
    // product lands just above 480, so ceil gives 481. Keep the expression instead of a literal
    // 480.
    const int expected = int(std::ceil(441 * ratio));
    ASSERT_TRUE(WaitFor([&] { return State().GetBufferedCount() >= expected; }));
    EXPECT_EQ(State().GetBufferedCount(), expected);
    // Later messages carry the fraction over: the total follows the exact ratio within a sample.
    int sent = 441;
    // Nothing is read in this test, so the buffered count is the running total. After the 512
    // block, 953 samples were sent and 953 x 1.08844 is about 1037.3, which the count must meet
    // within 2.
    for (const int n : {512, 64, 1000}) {
        auto audio = RampAudio(2, n, 44100.0);
        Stream(*audio, true);
        sent += n;
        // The ping comes after the stream on the same connection, so its answer shows that the
        // stream was handled. The count below therefore needs no WaitFor.
        EXPECT_TRUE(m_peer->RepliesBeforePing().size() <= 1u);
        EXPECT_NEAR(State().GetBufferedCount(), sent * ratio, 2.0) << n;
    }
    EXPECT_DOUBLE_EQ(m_server->GetLastStreamRatio(), 48000.0 / 44100.0);
}

TEST_F(LinkServer, RepliesFollowTheSenderVersion)
{
    struct Case {
        int version;
        std::vector<std::string> firstStream, primedStream, flush;
    };
    // Each version adds one reply to those of the version below: 1 is told the server's name, 2
    // also the latency once the state is primed, and 3 also the latency after a Flush.
    const Case cases[] = {
        {0, {}, {}, {}},
        {1, {"server"}, {}, {}},
        {2, {"server"}, {"serverLatency"}, {}},
        {3, {"server"}, {"serverLatency"}, {"serverLatency"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SetUp(); // a fresh server and peer per version
        Connect(c.version);
        // Renaming after Connect gives the first stream a name that the connect reply did not
        // carry. The second stream follows no rename, and "server" is not expected again.
        State().SetServerName("Renamed");
        auto audio = RampAudio(2, 256, 48000.0);
        Stream(*audio, true, 100.0);
        EXPECT_EQ(m_peer->RepliesBeforePing(), c.firstStream);
        ReadBack(256); // the consumer primes the state
        Stream(*audio, true);
        EXPECT_EQ(m_peer->RepliesBeforePing(), c.primedStream);
        CMemDataObject flush = LinkMessage("Flush");
        EXPECT_TRUE(flush.WriteBool("offlineMode", true));
        EXPECT_TRUE(m_peer->Send(flush));
        EXPECT_EQ(m_peer->RepliesBeforePing(), c.flush);
    }
}

TEST_F(LinkServer, SenderValuesArePublished)
{
    Connect(3);
    CMemDataObject stream = LinkMessage("Stream");
    EXPECT_TRUE(stream.WriteDouble("dly", 8.0));
    EXPECT_TRUE(stream.WriteDouble("cdly", 3.0));
    EXPECT_TRUE(stream.WriteDouble("xdly", 2.0));
    EXPECT_TRUE(stream.WriteDouble("clko", 40.0));
    EXPECT_TRUE(stream.WriteBool("synced", true));
    EXPECT_TRUE(stream.WriteString("chName1", "Bass"));
    EXPECT_TRUE(m_peer->Send(stream));
    EXPECT_TRUE(m_peer->RepliesBeforePing().empty()); // no audio: no reply
    // The published latency is half of "dly", 8.0 giving 4.0, while the other three times come
    // through unchanged. The ping exchange above makes these direct reads possible without
    // polling.
    EXPECT_EQ(m_server->GetNetworkLatency(), 4.0);
    EXPECT_EQ(m_server->GetClientDelay(), 3.0);
    EXPECT_EQ(m_server->GetSenderExtraDelay(), 2.0);
    EXPECT_EQ(m_server->GetClockOffset(), 40.0);
    EXPECT_TRUE(m_server->IsSynced());
    EXPECT_EQ(State().GetChannelName(1), "Bass");
}

// count note-ons of key at time as the message's "midi".
void AddNotes(CMemDataObject& message, int count, double time, int key)
{
    // The target is sized for exactly count events, and each ReceiveEvent must accept its note.
    // The serializer takes the target's address, so events has to outlive the WriteObject call.
    CBufferMIDITarget events(count);
    CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = static_cast<unsigned char>(key);
    note.GetMutableData()[2] = 0x64;
    note.SetTime(time);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(events.ReceiveEvent(note));
    CMIDIDataSerializer serializer(&events);
    EXPECT_TRUE(message.WriteObject("midi", serializer));
}

// A sender floods the receive state with notes timed far in the future and leaves without a
// Flush (which the protocol does not require); the next sender's notes still arrive.
TEST_F(LinkServer, NotesOfALaterSenderArriveAfterAFarFutureFlood)
{
    Connect(3);
    auto packet = RampAudio(2, 64, 48000.0);
    for (int i = 0; i < 4; ++i) {
        CMemDataObject stream = LinkMessage("Stream");
        AddAudio(stream, *packet, false);
        AddNotes(stream, CMIDIDataSerializer::kMaxEventsPerMessage, 1e12, 60);
        ASSERT_TRUE(m_peer->Send(stream));
    }
    // Four packets of 64 samples make 256, so reaching that count shows that audio from the whole
    // flood arrived before the peer is replaced.
    ASSERT_TRUE(WaitFor([&] { return State().GetBufferedCount() >= 4 * 64; }));

    // The new peer is constructed before the assignment destroys the old one, so both connections
    // exist for a moment.
    m_peer = std::make_unique<CLinkTestPeer>(m_server->GetBoundPort());
    Connect(3);
    auto block = RampAudio(2, 256, 48000.0);
    CMemDataObject stream = LinkMessage("Stream");
    AddAudio(stream, *block, false);
    AddNotes(stream, 1, 10, 62);
    ASSERT_TRUE(m_peer->Send(stream));
    ASSERT_TRUE(WaitFor([&] { return State().GetBufferedCount() >= 256; }));
    std::vector<float> left(256), right(256);
    const CChannel outputs[2] = {{left.data(), 1}, {right.data(), 1}};
    Vesk::TestSupport::MIDI::CRecordingTarget notes;
    ASSERT_TRUE(State().Read({outputs, 2, 256, &notes}, false));
    // Key 62 is 3E in hex. Comparing the whole list also proves that none of the flood's notes,
    // key 60 or 3C, come out in this block.
    EXPECT_EQ(notes.Take(), std::vector<std::string>{"90 3E 64@10"});
}

TEST(ThreadedTCPAudioMIDIServer, SecondServerOnABoundPortFailsToStart)
{
    ThreadedTCPAudioMIDIServer first("127.0.0.1", 0, 48000.0);
    ASSERT_TRUE(first.Start());
    // The first server is still in scope and holds the port that the system gave it, so the second
    // asks for one in use.
    ThreadedTCPAudioMIDIServer second("127.0.0.1", first.GetBoundPort(), 48000.0);
    EXPECT_FALSE(second.Start());
}

TEST(ThreadedTCPAudioMIDIServer, DriftRatioCountsOnlyWithCompensation)
{
    ThreadedTCPAudioMIDIServer server("127.0.0.1", 0, 48000.0);
    // The ratio is stored even while compensation is off. The getter reports 1.0 until the switch
    // is set, then 1.01 without a second call.
    server.SetResamplingRatio(1.01);
    EXPECT_EQ(server.GetResamplingRatio(), 1.0);
    server.SetDriftCompensation(true);
    EXPECT_EQ(server.GetResamplingRatio(), 1.01);
}

// The receiving thread runs ahead of the machine's ordinary work but never above the audio
// threads that read what it writes (nor the audio server): the lowest real-time priority where
// real time is granted, normal scheduling where it is not.
TEST(ThreadedTCPAudioMIDIServerThread, RunsAtTheLowestRealtimePriority)
{
    // Declared before the server, the override is in place when Start creates the thread and is
    // undone only after the server is destroyed.
    const Vesk::TestSupport::CScopedEnvironment realtime("LUMBRA_NO_REALTIME", nullptr);
    ThreadedTCPAudioMIDIServer server("127.0.0.1", 0, 48000.0);
    ASSERT_TRUE(server.Start());
    // Staying at 0 means that no thread of the process runs in real time, which passes the check
    // below, as the minimum for SCHED_FIFO is 1 on Linux.
    int highest = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t id = static_cast<pid_t>(std::stol(task.path().filename().string()));
        sched_param param{};
        // The scan covers all threads of the process, as the entries in /proc/self/task are named
        // by thread id. A thread that ends meanwhile yields -1 here, matches neither policy and is
        // skipped.
        const int policy = sched_getscheduler(id);
        if ((policy == SCHED_FIFO || policy == SCHED_RR) && sched_getparam(id, &param) == 0)
            highest = std::max(highest, param.sched_priority);
    }
    EXPECT_LE(highest, sched_get_priority_min(SCHED_FIFO));
    // Stopping comes after the scan, so the receiving thread is not shut down before its priority
    // is read.
    server.Stop();
}

} // namespace
