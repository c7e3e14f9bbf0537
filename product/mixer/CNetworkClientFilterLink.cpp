// The send filter's client thread: settings, the connection exchange, Flush and Stream
// messages over TCP, and attaching to the shared receive state of the Application scope.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/dsp/core/FilterKinds.h"
#include "audio/files/CAudioDataSerializer.h"
#include "audio/midi/CMIDIDataSerializer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/NetworkFilterParams.h"
#include "product/mixer/net/LinkProtocol.h"
#include "product/mixer/net/LocalAppServerRegistry.h"
#include "product/mixer/net/PeerText.h"

namespace Vesk::Audio::DSP::Filters {

using Serialization::CMemDataObject;
namespace P = NetworkParams;

namespace {

// The round trip sent again as "dly" once its estimate moved by this much.
constexpr double kRoundTripResendMs = 0.05;
// Bounds ReadReplies, ReceiveReplyWith and ReceiveOk alike, so none of the three loops handles
// more than 64 frames in one call.
constexpr int kMaxRepliesPerLook = 64;

double ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// All calls on m_roundTrip take their time from here, so they share one steady clock. Its zero
// point is arbitrary: only differences between two results mean anything.
double NowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The comparison is exact: negative zero counts as zero, while a NaN or the faintest noise makes
// the channel audible. With n at 0 the result is true.
bool IsAllZero(const float* samples, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (samples[k] != 0.0f)
            return false;
    return true;
}

} // namespace

// After a failed attempt the next waits, twice as long each time from kFirstRetryMs to
// kLastRetryMs, so that a receiver that is gone is not asked a hundred times a second; a
// connection made, or a new destination, starts again at once.
bool CNetworkClientFilter::IsConnectDue() const
{
    // ApplySettings resets m_nextConnect to the clock's epoch, which lies in the past, so a new
    // destination is due at once.
    return std::chrono::steady_clock::now() >= m_nextConnect;
}

void CNetworkClientFilter::DelayNextConnect()
{
    // From the reset value 0, doubling gives 0 and the clamp lifts it to kFirstRetryMs. Later
    // failures double that until kLastRetryMs holds it.
    m_retryMs = std::clamp(2 * m_retryMs, kFirstRetryMs, kLastRetryMs);
    m_nextConnect = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_retryMs);
    m_connectAttempts.fetch_add(1);
}

// The length that can be read from the whole block: the smallest of the block's own count and each
// stream's, at least 0. Loops up to it stay inside each stream. A block without streams keeps
// samplesCount, so it can still carry MIDI.
int32_t CNetworkClientFilter::TakenSamples() const
{
    const CAsyncBlock& block = m_buffer.GetWorkerBlock();
    int32_t n = block.samplesCount;
    for (int i = 0; i < block.streams.GetCount(); ++i)
        n = std::min(n, block.streams.GetAt(i).GetSamplesCount());
    return std::max(n, 0);
}

void CNetworkClientFilter::RunClient()
{
    // Held for the whole pass, so two passes cannot overlap and m_wakesServed changes under the
    // lock.
    std::unique_lock<std::mutex> run(m_runLock);
    // The blocks handed over before these wakes are in the buffer this pass takes.
    const uint64_t wakes = m_wakes.load();
    RunClientPass();
    // Stores the count read before the pass, not the current one: a wake that came during the pass
    // is not reported as served, since its block may have missed the last pop.
    m_wakesServed = wakes;
    // Unlocked before the notification, so that a woken waiter does not block at once on the lock
    // still held here.
    run.unlock();
    m_runDone.notify_all();
}

void CNetworkClientFilter::RunClientPass()
{
    bool intervalRunning = false;
    // The interval length is the packet's playing time in seconds: 480 samples at 48000 Hz give
    // 0.01. Without a connection, a packet size or a rate no interval runs, and the later update
    // and finish are skipped.
    if (m_workInterval && m_connected.load() && m_workerPacketSize > 0 && m_clientRate > 0.0)
        intervalRunning = m_workInterval->StartInterval(m_workerPacketSize / m_clientRate);
    // The loop body works on a block already taken: this pop serves the first round, the one at
    // the end of the body serves the next.
    m_buffer.PopAsyncBlock(m_workerPacketSize);
    while (!m_stopping.load()) {
        // Clears only the connected flag and leaves the socket open, so Connect runs its exchange
        // again over the same connection and finds it reused.
        if (m_reconnectRequest.exchange(false))
            m_connected.store(false);
        CFilterProperties& properties = m_buffer.GetWorkerProperties();
        // Kept in a variable because the flags are cleared further down, while the loop's end
        // still needs to know whether this round had changes.
        const bool changed = properties.IsAnyDirty();
        bool detached = false;
        {
            // Scope 0 without a shared state means an earlier attach found nothing. Treating it as
            // a reason to apply the settings repeats the attempt in each round, with no property
            // changed.
            std::lock_guard<System::CCriticalSection> guard(m_localLock);
            detached = m_appliedScope == 0 && m_localState == nullptr;
        }
        if (changed || detached || m_destination.HasNewAnswer())
            ApplySettings();
        // Must follow ApplySettings, whose TakeStrings uses the dirty flags to pick the strings to
        // read.
        properties.ClearDirtyFlags();
        if (m_client && !m_stopping.load()) {
            // The order of the branches matters. A flush request is consumed only once a
            // connection stands, so until then it stays pending. A branch whose step succeeds
            // falls through to the next, so one round can connect, flush and stream.
            if (!m_connected.load() && !IsConnectDue()) {
                // Waits for the next attempt: what was taken is not sent.
            } else if (!m_connected.load() && !Connect()) {
                // Close leaves the client object in place. The next due round calls Connect on it
                // again, and EnsureConnected opens the socket anew.
                m_client->Close();
                m_connected.store(false);
                DelayNextConnect();
            } else if (m_sendFlushRequest.exchange(false) && !SendFlush()) {
                m_client->Close();
                m_connected.store(false);
            } else if (TakenSamples() > 0 && (!SendStream() || !PingIfDue())) {
                m_client->Close();
                m_connected.store(false);
            }
        }
        m_buffer.ReleaseWorkerPropertyValues();
        // Inside the loop a status goes out only when it differs from the last one published from
        // here, however many blocks are waiting.
        if (m_workerStatus != m_publishedStatus) {
            m_publishedStatus = m_workerStatus;
            PublishStatus();
        }
        m_buffer.PopAsyncBlock(m_workerPacketSize);
        const int32_t taken = TakenSamples();
        if (intervalRunning && taken > 0 && m_clientRate > 0.0)
            (void)m_workInterval->UpdateInterval(taken / m_clientRate);
        // An empty pop ends the pass, except after a round with changed settings, which gets one
        // more round.
        if (taken == 0 && !changed)
            break;
    }
    // Replies are read after the waiting blocks have been sent, once per pass, so reading does not
    // delay audio already in the buffer.
    if (m_connected.load() && m_client && !m_stopping.load())
        ReadReplies();
    PublishStatus();
    if (intervalRunning)
        (void)m_workInterval->FinishInterval();
}

void CNetworkClientFilter::TakeStrings()
{
    const CFilterProperties& properties = m_buffer.GetWorkerProperties();
    const auto& strings = properties.GetStringsValues();
    // Falls back to the input's default text when the list is too short, the item is missing or
    // its text is null, so callers get no null from those cases.
    auto text = [&](int index) -> const char* {
        TextItem* item = index < strings.GetCount() ? strings.GetAt(index) : nullptr;
        const char* value = item ? item->GetConst() : nullptr;
        return value ? value : m_inputStrings.GetAt(index).GetDefault();
    };
    // String 0 is the nickname, 1 the host name, and from 2 on string c + 2 names channel c.
    if (P::IsDirty(properties, kStringsKind, 0)) {
        m_nickname = text(0);
        // m_localState can be swapped out by DetachLocal, so it is tested and used under the same
        // lock.
        std::lock_guard<System::CCriticalSection> guard(m_localLock);
        if (m_localState != nullptr)
            m_localState->SetClientName(m_nickname.c_str());
    }
    if (P::IsDirty(properties, kStringsKind, 1))
        m_hostname = text(1);
    for (size_t c = 0; c < m_names.size(); ++c) {
        if (!P::IsDirty(properties, kStringsKind, int32_t(c) + 2))
            continue;
        const char* name = text(int(c) + 2);
        if (m_names[c].text != name) {
            // Keeps at most kNameRoom - 1 bytes. The changed flag stays set until a Stream message
            // with this name has been sent.
            m_names[c].text.assign(name, std::min<size_t>(std::strlen(name), kNameRoom - 1));
            m_names[c].changed = true;
        }
    }
}

void CNetworkClientFilter::ApplySettings()
{
    TakeStrings();
    const auto& values = m_buffer.GetWorkerProperties().GetParamsValues();
    m_compression = std::clamp(P::Rounded(P::ParamAt(values, kCompression, 1.0)), 0, 5);
    const bool send = P::ParamAt(values, kSend, 0.0) > 0.5;
    const int scope = std::clamp(P::Rounded(P::ParamAt(values, kScope, 0.0)), 0, 2);
    const int port = std::clamp(P::Rounded(P::ParamAt(values, kPort, 8080.0)), 0, 65535);
    // Outside scope 2 the host is fixed, so editing the host name there does not count as a new
    // destination and does not drop the connection.
    const std::string host = scope == 2 ? m_hostname : std::string("localhost");
    m_workerPacketSize = std::clamp(P::Rounded(P::ParamAt(values, kPacket, 0.0)), 0, 4096);
    // Another port, host or scope, or sending switched off, tears down both kinds of link and
    // forgets what was learned from the old receiver. Other settings, such as compression or
    // packet size, pass by and keep the connection.
    if (port != m_port || host != m_host || scope != m_appliedScope || !send) {
        m_port = port;
        m_host = host;
        m_appliedScope = scope;
        m_client.reset();
        DetachLocal();
        m_connected.store(false);
        m_retryMs = 0;
        m_nextConnect = {};
        m_roundTripMs = 0.0;
        m_receiverLatencyMs.store(0.0);
        // -1 stands for a channel count not yet known; SendStream then limits neither names nor
        // audio channels.
        m_receiverChannels.store(-1);
        SetStatus(kNotConnected);
        m_messageBytes.shrink_to_fit();
    }
    m_workerSendOn = send;
    if (!send)
        return;
    // Scopes 1 and 2 go over TCP. Only the client object and its limits are set up here; the
    // exchange with the receiver is left to Connect.
    if (scope >= 1 && !m_client && !m_host.empty()) {
        // A document's destination outside this machine waits for the user's permission.
        if (!m_destination.MayConnect(m_host, m_port)) {
            // Returning without a client makes the pass skip all sending. Once the permit has a
            // new answer, HasNewAnswer brings the pass back here.
            SetStatus(CSendDestinationPermit::kWaitingStatus);
            return;
        }
        const bool local = scope == 1;
        m_client = std::make_unique<IO::TCPIO::CLightTCPClient>(m_host.c_str(), m_port);
        // Limits are shorter for a receiver on this machine (1 each) than for one elsewhere (5 to
        // connect, 2 to read or write), as these calls hold up the client thread.
        m_client->SetConnectionTimeOut({local ? 1 : 5, 0});
        m_client->SetReadTimeOut({local ? 1 : 2, 0});
        m_client->SetWriteTimeOut({local ? 1 : 2, 0});
        m_connected.store(false);
    }
    if (scope == 0) {
        std::lock_guard<System::CCriticalSection> guard(m_localLock);
        if (m_localState == nullptr) {
            if (IO::TCPIO::AudioReceiveState* state = IO::TCPIO::LocalAppServerRegistry::AttachSender(m_port)) {
                // The state gets its rate and name before m_localState points to it, so code that
                // takes the lock finds it prepared. If nothing was attached, m_localState stays
                // null and the next round tries again.
                state->Reset(m_clientRate);
                state->SetClientName(m_nickname.c_str());
                m_localState = state;
            }
        }
    }
}

// Ends only the TCP side. The local attachment and the remembered host and port remain, so
// ApplySettings sees no new destination and simply builds another client when one is needed.
void CNetworkClientFilter::CloseClient()
{
    m_client.reset();
    m_connected.store(false);
}

void CNetworkClientFilter::DetachLocal()
{
    IO::TCPIO::AudioReceiveState* state = nullptr;
    {
        std::lock_guard<System::CCriticalSection> guard(m_localLock);
        // Once swapped out under the lock, the state can no longer be reached through
        // m_localState, and only then is it handed back to the registry. With nothing attached the
        // registry is called with null.
        std::swap(state, m_localState);
    }
    IO::TCPIO::LocalAppServerRegistry::DetachSender(state);
}

bool CNetworkClientFilter::SendMessage(const CMemDataObject& message)
{
    // The buffer is a member so that its capacity carries over from one message to the next
    // instead of being allocated for each block.
    m_messageBytes.resize(message.GetBinarySize());
    size_t size = m_messageBytes.size();
    if (!message.WriteBinary(m_messageBytes.data(), size))
        return false;
    return m_client->SendFrame(reinterpret_cast<const char*>(m_messageBytes.data()), static_cast<int32_t>(size));
}

// Takes the next frame as the answer, whatever it is, unlike ReceiveReplyWith. False means that no
// frame came or that it did not parse. m_replyBuffer is shared by all readers here, so its content
// lasts until the next frame.
bool CNetworkClientFilter::ReceiveMessage(CMemDataObject& message, int retries)
{
    if (!m_client->ReceiveFrame(m_replyBuffer, retries))
        return false;
    size_t size = static_cast<size_t>(m_replyBuffer.GetCount());
    return message.ReadBinary(reinterpret_cast<const unsigned char*>(m_replyBuffer.GetData()), size);
}

bool CNetworkClientFilter::Connect()
{
    // Published before the exchange, which can block up to the client's time limits, so the status
    // shows the attempt while it runs.
    SetStatus(kConnecting);
    PublishStatus();
    m_receiverVersion = 0;
    m_receiverChannels.store(-1);
    // The receiver may know nothing of this sender yet, so the first Stream message must carry all
    // names and starting values again.
    for (CChannelName& name : m_names)
        name.changed = true;
    m_firstStreamSent = false;
    // A connection kept open for a new exchange (a changed packet size) may still hold replies to
    // the messages sent before it: they are taken as such first, and any that were on their way
    // are told apart from the Connect reply, which alone carries the receiver's version.
    const bool reused = m_client->IsOpen();
    if (!m_client->EnsureConnected())
        return false;
    if (reused)
        ReadReplies();
    CMemDataObject connect;
    bool written = connect.WriteString("msgType", "Connect");
    // The write stands left of the && so that it runs even after an earlier one failed; the
    // failure is kept and checked once before sending.
    written = connect.WriteString("client", m_nickname.c_str()) && written;
    written = connect.WriteInt("v", IO::TCPIO::kLinkProtocolVersion) && written;
    written = connect.WriteBool("offlineMode", m_buffer.GetWorkerBlock().offline) && written;
    auto start = std::chrono::steady_clock::now();
    CMemDataObject reply;
    int32_t value = 0;
    // On a fresh connection the first frame that parses is the answer, even without "v", and the
    // receiver then counts as version 0. On a reused one, frames lacking "v" are passed over as
    // late replies.
    if (!written || !SendMessage(connect) ||
        !ReceiveReplyWith(reply, [&](const CMemDataObject& m) { return !reused || m.ReadInt("v", value); }))
        return false;
    m_roundTripMs = ElapsedMs(start);
    std::string server;
    SetStatus(IO::TCPIO::ReadPeerText(reply, "server", server) ? server.c_str() : "");
    m_receiverVersion = reply.ReadInt("v", value) ? value : 0;
    if (reply.ReadInt("chCount", value))
        m_receiverChannels.store(value);
    // From version 2 on, a Ping replaces the time measured for the Connect exchange. Older
    // receivers keep the Connect time and start with a latency of 0.
    if (m_receiverVersion >= 2) {
        CMemDataObject ping;
        start = std::chrono::steady_clock::now();
        if (!ping.WriteString("msgType", "Ping") || !SendMessage(ping) || !ReceiveOk())
            return false;
        m_roundTripMs = ElapsedMs(start);
    } else {
        m_receiverLatencyMs.store(0.0);
    }
    m_roundTrip.Start(m_roundTripMs, NowSeconds());
    m_retryMs = 0;
    m_connected.store(true);
    // Drops the audio that piled up during the exchange, and the zero count empties the block
    // already taken. TakenSamples then gives 0, so this round sends no Stream and the first one
    // starts with newer audio.
    m_buffer.ResetAsyncBlockBuffer();
    m_buffer.GetWorkerBlock().samplesCount = 0;
    m_justConnected.store(true);
    m_samplesSinceSendName = 0;
    return true;
}

// Frames until one that is answers: the others are taken as the receiver's replies to the
// messages before (a receiver that keeps sending those fails the exchange after a few).
template <class Answers>
bool CNetworkClientFilter::ReceiveReplyWith(CMemDataObject& reply, Answers answers)
{
    for (int i = 0; i < kMaxRepliesPerLook; ++i) {
        if (!m_client->ReceiveFrame(m_replyBuffer, 1))
            return false;
        // Cleared for each frame so that fields of a rejected frame cannot show up in the next
        // one.
        reply.Clear();
        size_t size = static_cast<size_t>(m_replyBuffer.GetCount());
        const bool parsed = reply.ReadBinary(reinterpret_cast<const unsigned char*>(m_replyBuffer.GetData()), size);
        if (parsed && answers(reply))
            return true;
        // The raw frame is still in m_replyBuffer, and TakeReply parses it from there, so a name,
        // latency or channel count in a passed-over frame is not lost.
        TakeReply();
    }
    return false;
}

// The Ping's answer: the two bytes "Ok"; replies before it are taken as such.
bool CNetworkClientFilter::ReceiveOk()
{
    for (int i = 0; i < kMaxRepliesPerLook; ++i) {
        if (!m_client->ReceiveFrame(m_replyBuffer, 1))
            return false;
        // The test is on raw bytes, since this answer is not a serialized message like the others.
        if (m_replyBuffer.GetCount() == 2 && std::memcmp(m_replyBuffer.GetData(), "Ok", 2) == 0)
            return true;
        TakeReply();
    }
    return false;
}

bool CNetworkClientFilter::SendFlush()
{
    const bool offline = m_buffer.GetWorkerBlock().offline;
    CMemDataObject flush;
    bool written = flush.WriteString("msgType", "Flush");
    if (m_receiverVersion > 2)
        written = flush.WriteBool("offlineMode", offline) && written;
    if (!written || !SendMessage(flush))
        return false;
    // Only the change to offline waits for an answer with the latency. Of three flushes sent
    // online, offline, offline, the second waits. Without a usable answer the old latency stays
    // and the flush still succeeds.
    if (m_receiverVersion > 2 && offline && !m_lastFlushOffline) {
        CMemDataObject reply;
        double latency = 0.0;
        if (ReceiveMessage(reply, 0) && reply.ReadDouble("serverLatency", latency))
            m_receiverLatencyMs.store(latency);
    }
    m_lastFlushOffline = offline;
    return true;
}

bool CNetworkClientFilter::SendStream()
{
    const int32_t n = TakenSamples();
    // Replaces an unset rate by 1 so that the divisions by fs stay defined.
    const double fs = m_clientRate > 0.0 ? m_clientRate : 1.0;
    const auto& values = m_buffer.GetWorkerProperties().GetParamsValues();
    const bool sendMIDI = P::ParamAt(values, kSendMIDI, 1.0) > 0.5;
    const bool clockOn = P::Rounded(P::ParamAt(values, kClock, 0.0)) != kClockOff;
    const bool first = !m_firstStreamSent;
    CMemDataObject message;
    bool written = message.WriteString("msgType", "Stream");
    // Receivers of version 0 are asked for their name in the first message and then after each two
    // seconds of audio: at 48000 Hz with blocks of 512, on the 188th block after the last request
    // (96256 samples, past 96000).
    if (m_receiverVersion < 1) {
        m_samplesSinceSendName += n;
        if (first || double(m_samplesSinceSendName) >= 2.0 * fs) {
            m_samplesSinceSendName = 0;
            written = message.WriteBool("sendName", true) && written;
        }
    }
    written = AddStreamValues(message, first) && written;
    // Read once, so that names and audio in one message follow the same count even if the stored
    // value changes. With 8 streams and a receiver of 2 channels, 2 names and 2 channels go out;
    // channels beyond that are left off.
    const int32_t receiverChannels = m_receiverChannels.load();
    const int32_t named =
        receiverChannels >= 0 ? std::min<int32_t>(receiverChannels, int32_t(m_names.size())) : int32_t(m_names.size());
    for (int32_t c = 0; c < named; ++c) {
        if (!m_names[size_t(c)].changed)
            continue;
        char key[24];
        std::snprintf(key, sizeof key, "chName%d", c);
        written = message.WriteString(key, m_names[size_t(c)].text.c_str()) && written;
    }
    const CAsyncBlock& block = m_buffer.GetWorkerBlock();
    int32_t channels = block.streams.GetCount();
    if (receiverChannels >= 0)
        channels = std::min(channels, receiverChannels);
    written = AddAudio(message, channels, n) && written;
    // Where the audio lies on the time line the sender's other busses share.
    if (m_timeline != nullptr && block.position >= 0) {
        written = message.WriteInt(IO::TCPIO::kTimelineKey, static_cast<int32_t>(m_timeline->GetId())) && written;
        written = message.WriteInt64(IO::TCPIO::kTimelinePositionKey, block.position) && written;
    }
    MIDI::CBufferMIDITarget& midi = m_buffer.GetWorkerBlock().midi;
    // From version 1 on, "midi" is written only when there are events and MIDI or the clock is
    // switched on. A version 0 receiver gets the object in each message, even an empty one.
    if (((sendMIDI || clockOn) && midi.GetCount() > 0) || m_receiverVersion < 1) {
        MIDI::CMIDIDataSerializer serializer(&midi);
        written = message.WriteObject("midi", serializer) && written;
    }
    if (!written || !SendMessage(message))
        return false;
    // The values count as sent only now that the message is out. After a failure they stay as they
    // were, and the reconnect that follows starts again with a first message.
    m_lastNickname = m_nickname;
    m_lastSynced = m_pendingSynced;
    m_lastExtraDelayMs = m_pendingExtraDelayMs;
    m_lastClockOffsetMs = m_pendingClockOffsetMs;
    m_lastRoundTripMs = m_pendingRoundTripMs;
    m_firstStreamSent = true;
    // Names beyond the receiver's channel count keep their changed flag and go out if it later
    // reports more channels.
    for (int32_t c = 0; c < named; ++c)
        m_names[size_t(c)].changed = false;
    return true;
}

// Writes what the receiver does not know yet. The first message leaves out zero or false values,
// so absence stands for them there; later ones carry a value when it differs from the last sent,
// including a return to zero. What was compared is parked in the m_pending fields until SendStream
// succeeds.
bool CNetworkClientFilter::AddStreamValues(CMemDataObject& message, bool first)
{
    const double fs = m_clientRate > 0.0 ? m_clientRate : 1.0;
    bool written = true;
    if (m_nickname != m_lastNickname)
        written = message.WriteString("client", m_nickname.c_str()) && written;
    // The round trip when connecting, then whenever its running estimate moved.
    const double roundTrip = first ? m_roundTripMs : m_roundTrip.GetMs();
    m_pendingRoundTripMs = m_lastRoundTripMs;
    // Compared with the value last sent, not the last estimate, so slow drift adds up: after
    // sending 1.00, an estimate of 1.03 is held back and 1.06 is sent.
    if (first || std::fabs(roundTrip - m_lastRoundTripMs) >= kRoundTripResendMs) {
        written = message.WriteDouble("dly", roundTrip) && written;
        m_pendingRoundTripMs = roundTrip;
    }
    if (first) {
        // Sent in the first message only. Samples become milliseconds before the extra delay is
        // added: 960 samples at 48000 Hz are 20 ms.
        const double cdly = double(m_handedOver.load()) * 1000.0 / fs + m_extraClientDelay.load();
        written = message.WriteDouble("cdly", cdly) && written;
    }
    const double xdly = double(m_extraDelay.load()) * 1000.0 / fs;
    if ((first && xdly != 0.0) || (!first && xdly != m_lastExtraDelayMs))
        written = message.WriteDouble("xdly", xdly) && written;
    const bool synced = m_synced.load();
    if ((first && synced) || (!first && synced != m_lastSynced))
        written = message.WriteBool("synced", synced) && written;
    const double clko = m_clockOffset.load() * 1000.0 / fs;
    if ((first && clko != 0.0) || (!first && clko != m_lastClockOffsetMs))
        written = message.WriteDouble("clko", clko) && written;
    m_pendingSynced = synced;
    m_pendingExtraDelayMs = xdly;
    m_pendingClockOffsetMs = clko;
    return written;
}

bool CNetworkClientFilter::AddAudio(CMemDataObject& message, int32_t channels, int32_t n)
{
    const CAsyncBlock& block = m_buffer.GetWorkerBlock();
    const auto& values = m_buffer.GetWorkerProperties().GetParamsValues();
    const bool sendAudio = P::ParamAt(values, kSendAudio, 1.0) > 0.5;
    // Grows to the longest block seen and stays all zero, so one buffer can serve any number of
    // silent channels.
    if (m_silence.size() < size_t(n))
        m_silence.assign(size_t(n), 0.0f);
    m_audioView.SetSampleRate(m_clientRate);
    m_audioView.SetSamplesCount(uint64_t(n));
    m_audioView.SetChannelsCount(channels);
    bool allSilent = true;
    for (int32_t c = 0; c < channels; ++c) {
        const IAudioStream& stream = block.streams.GetAt(c);
        const bool silent = !sendAudio || stream.IsSilent() || IsAllZero(stream.GetSamples(), n);
        // The loop runs on after an audible channel, because each channel of the view still has to
        // be pointed at its samples.
        allSilent = allSilent && silent;
        // A silent channel reads zeros, whatever its samples hold.
        float* samples = silent ? m_silence.data() : const_cast<float*>(stream.GetSamples());
        m_audioView.GetStream(c).SetSamples(samples, n);
        m_audioView.GetStream(c).SetSilent(silent);
    }
    // Compression 0 normally sends plain audio, but a wholly silent block is encoded even then.
    // Version 0 receivers and messages without channels get the plain form.
    if ((allSilent || m_compression != 0) && m_receiverVersion >= 1 && channels > 0) {
        // The encoder is kept between blocks and rebuilt only when the channel count differs.
        if (!m_encoder || m_encoder->GetChannelsCount() != channels)
            m_encoder = std::make_unique<WavpackStreamSingleFrameEncoder>(channels);
        m_encoder->SetFormat(n, m_clientRate);
        // 0 (a silent block) and 1 are lossless. Settings 2 to 5 map to the lossy values 0, 1/3,
        // 2/3 and 1.
        if (m_compression <= 1)
            m_encoder->SetLosslessMode(0);
        else
            m_encoder->SetLossyMode(0, double(m_compression - 2) / 3.0);
        // Room for 8 bytes per sample plus 1024, with at least 50 samples per channel reckoned:
        // 512 samples in 2 channels give 9216 bytes, 16 samples give 1824.
        m_encoded.resize(size_t(std::max(n, 50)) * size_t(channels) * 8 + 1024);
        const int32_t size = m_encoder->Encode(m_audioView.GetStreams(), m_encoded.data(), n);
        // When the encoder yields nothing, the block is not lost: control goes on to the plain
        // "audio" object below.
        if (size > 0)
            return message.WriteData("wpsAudio", m_encoded.data(), size_t(size));
    }
    CAudioData* slot = &m_audioView;
    CAudioDataSerializer serializer(&slot);
    return message.WriteObject("audio", serializer);
}

// Sends without waiting for the answer, so streaming goes on; TakeReply picks up the "Ok" in a
// later look. Having nothing to send is a success, since false makes the pass close the
// connection.
bool CNetworkClientFilter::PingIfDue()
{
    const double now = NowSeconds();
    if (m_receiverVersion < 2 || !m_roundTrip.IsPingDue(now))
        return true;
    CMemDataObject ping;
    if (!ping.WriteString("msgType", "Ping") || !SendMessage(ping))
        return false;
    // Uses the time taken before the message was built, so the sending itself is part of the
    // measured round trip.
    m_roundTrip.PingSent(now);
    return true;
}

void CNetworkClientFilter::ReadReplies()
{
    // A receiver that keeps sending cannot hold the client thread: the rest waits for the next look.
    for (int i = 0; i < kMaxRepliesPerLook && m_client->HasIncomingData(); ++i)
        if (!ReadReply())
            break;
    // Reported even when nothing was waiting, so the estimator knows when the last look took
    // place.
    m_roundTrip.Looked(NowSeconds());
}

bool CNetworkClientFilter::ReadReply()
{
    // A failed read ends this look but does not close the connection here; a later failing send
    // does that.
    if (!m_client->ReceiveFrame(m_replyBuffer, 0))
        return false;
    TakeReply();
    return true;
}

// The frame in the reply buffer as a reply: a Ping's answer, or the receiver's name, latency
// and channel count.
void CNetworkClientFilter::TakeReply()
{
    // Checked before parsing, because the two bytes are no serialized message.
    if (m_replyBuffer.GetCount() == 2 && std::memcmp(m_replyBuffer.GetData(), "Ok", 2) == 0) {
        m_roundTrip.OkRead(NowSeconds());
        return;
    }
    CMemDataObject reply;
    size_t size = static_cast<size_t>(m_replyBuffer.GetCount());
    // A frame that does not parse is dropped without changing anything. In one that does, each
    // field is optional, and a missing one leaves the stored value alone.
    if (!reply.ReadBinary(reinterpret_cast<const unsigned char*>(m_replyBuffer.GetData()), size))
        return;
    std::string server;
    if (IO::TCPIO::ReadPeerText(reply, "server", server))
        SetStatus(server.c_str());
    double latency = 0.0;
    if (reply.ReadDouble("serverLatency", latency))
        m_receiverLatencyMs.store(latency);
    int32_t channels = 0;
    // Takes effect with the next Stream message, which limits its names and audio channels by this
    // count.
    if (reply.ReadInt("chCount", channels))
        m_receiverChannels.store(channels);
}

} // namespace Vesk::Audio::DSP::Filters
