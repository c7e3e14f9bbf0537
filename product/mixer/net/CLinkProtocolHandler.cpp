/*
 * Decodes one framed message from a sender, acts on it and sends whatever reply is due. Handle
 * picks the branch by "msgType". Connect starts a session: it notes the sender's version and
 * clears what the previous sender left. Stream messages then update the sender's values, pass
 * their audio to the decoder and get a reply only when something changed since the last one sent.
 * The m_lastSent members hold that record and are updated only after a successful send.
 */
#include "product/mixer/net/CLinkProtocolHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/system/CPreciseCPUWatch.h"
#include "product/mixer/net/PeerText.h"

namespace Vesk::Audio::IO::TCPIO {

using Serialization::CMemDataObject;

CLinkProtocolHandler::CLinkProtocolHandler(AudioReceiveState& state, CLinkStreamDecoder& decoder, double sampleRate)
    : m_state(state), m_decoder(decoder), m_sampleRate(sampleRate)
{
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::Handle(CSocketStream& stream, MessageBuffer& frame)
{
    // Reset first, so that each path that ignores the frame leaves kNone behind.
    m_lastMessage = EMessage::kNone;
    CMemDataObject message;
    size_t size = static_cast<size_t>(frame.GetCount());
    std::string type;
    if (size == 0 || !message.ReadBinary(reinterpret_cast<const unsigned char*>(frame.GetData()), size) ||
        !ReadPeerText(message, "msgType", type))
        return Outcome::kIgnored; // not a message: skipped
    if (type == "Connect") {
        m_lastMessage = EMessage::kConnect;
        return HandleConnect(stream, frame, message);
    }
    if (type == "Ping") {
        m_lastMessage = EMessage::kPing;
        return HandlePing(stream, frame);
    }
    if (type == "Flush") {
        m_lastMessage = EMessage::kFlush;
        return HandleFlush(stream, message);
    }
    if (type == "Stream") {
        m_lastMessage = EMessage::kStream;
        return HandleStream(stream, message);
    }
    return Outcome::kIgnored;
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::HandleConnect(CSocketStream& stream, MessageBuffer& frame,
                                                                  const CMemDataObject& message)
{
    frame.SetCapacity(frame.GetCount());
    std::string client;
    if (ReadPeerText(message, "client", client))
        m_state.SetClientName(client.c_str());
    int32_t version = 0;
    // A sender that gives no version counts as 0 and gets no ReplyToStream replies.
    m_senderVersion = message.ReadInt("v", version) ? version : 0;
    m_state.Reset(m_sampleRate);

    CMemDataObject reply;
    const std::string name = m_state.GetServerName();
    const int32_t channels = ServerChannelCount();
    const int32_t ours = kProtocolVersion;
    const bool written =
        reply.WriteString("server", name.c_str()) && reply.WriteInt("v", ours) && reply.WriteInt("chCount", channels);
    const bool sent = written && SendMessage(stream, reply);
    // Noted only once sent: the next Stream reply then leaves out the name and channel count
    // unless they have changed.
    if (sent) {
        m_lastSentServerName = name;
        m_lastSentChannelCount = channels;
        m_state.SetConnected(true);
    }
    m_decoder.ResetRatios();
    // Has to come before offlineMode is read below, because it clears m_senderOffline.
    ResetSenderValues();
    bool offline = false;
    if (m_senderVersion >= 3 && message.ReadBool("offlineMode", offline))
        m_senderOffline = offline;
    return sent ? Outcome::kGoOn : Outcome::kReplyFailed;
}

void CLinkProtocolHandler::ResetSenderValues()
{
    // Makes the first real latency differ from the record, so that a new sender is told it.
    m_lastSentLatency = -1.0;
    m_networkDelay.store(-1.0);
    m_synced.store(false);
    m_senderOffline = false;
    m_senderExtraDelay.store(0.0);
    m_clientDelay.store(0.0);
    m_clockOffset.store(0.0);
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::HandlePing(CSocketStream& stream, MessageBuffer& frame)
{
    // The request's room is reused for the two-byte answer; the Ping's content is not needed any
    // more.
    frame.Resize(2);
    frame[0] = 'O';
    frame[1] = 'k';
    if (!WriteFrame(stream, frame.GetData(), 2))
        return Outcome::kReplyFailed;
    m_state.SetConnected(true);
    return Outcome::kGoOn;
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::HandleFlush(CSocketStream& stream, const CMemDataObject& message)
{
    m_state.Flush();
    bool offline = false;
    // The flush itself happens for every sender. Only from version 3 on does a change of the
    // offline mode go further, and a reply is sent only if that change alters the latency.
    if (m_senderVersion < 3 || !message.ReadBool("offlineMode", offline) || offline == m_senderOffline)
        return Outcome::kGoOn;
    m_senderOffline = offline;
    const double latency = ComputeLatencyMs();
    if (latency == m_lastSentLatency)
        return Outcome::kGoOn;
    CMemDataObject reply;
    if (!reply.WriteDouble("serverLatency", latency) || !SendMessage(stream, reply))
        return Outcome::kReplyFailed;
    m_lastSentLatency = latency;
    return Outcome::kGoOn;
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::HandleStream(CSocketStream& stream, const CMemDataObject& message)
{
    System::CPreciseCPUWatch watch;
    // Started before any other work, so that the time the decoder reads from it includes the name
    // reply and the reading of the sender's values.
    watch.Start();
    m_state.SetConnected(true);
    bool sendName = false;
    // Answered before the audio is decoded and whatever the sender's version, unlike the replies
    // in ReplyToStream.
    if (message.ReadBool("sendName", sendName) && sendName) {
        CMemDataObject reply;
        const std::string name = m_state.GetServerName();
        if (!reply.WriteString("server", name.c_str()) || !SendMessage(stream, reply))
            return Outcome::kReplyFailed;
        m_lastSentServerName = name;
    }
    // The values are taken over even when the decoder then finds no audio or refuses the message.
    ReadSenderValues(message);
    switch (m_decoder.Write(message, watch)) {
    case CLinkStreamDecoder::Result::kBeyondCaps: return Outcome::kDrop;
    case CLinkStreamDecoder::Result::kNoAudio: return Outcome::kGoOn;
    case CLinkStreamDecoder::Result::kWritten: break;
    }
    return m_senderVersion > 0 ? ReplyToStream(stream) : Outcome::kGoOn;
}

void CLinkProtocolHandler::ReadSenderValues(const CMemDataObject& message)
{
    std::string client;
    if (ReadPeerText(message, "client", client))
        m_state.SetClientName(client.c_str());
    double value = 0.0;
    // Half of the sent value is kept: 8 is stored as 4. Non-finite numbers are refused here and
    // below, since a NaN latency would differ from every record and be sent again with each Stream
    // message. A field that is missing keeps its earlier value.
    if (message.ReadDouble("dly", value) && std::isfinite(value))
        m_networkDelay.store(value * 0.5);
    if (message.ReadDouble("cdly", value) && std::isfinite(value))
        m_clientDelay.store(value);
    if (message.ReadDouble("xdly", value) && std::isfinite(value))
        m_senderExtraDelay.store(value);
    if (message.ReadDouble("clko", value) && std::isfinite(value))
        m_clockOffset.store(value);
    bool synced = false;
    if (message.ReadBool("synced", synced))
        m_synced.store(synced);
    // Our own channel count bounds the names looked up: with 2 channels only chName0 and chName1
    // are read, whatever else the message holds.
    const int channels = ServerChannelCount();
    std::string name;
    for (int i = 0; i < channels; ++i)
        if (ReadPeerText(message, ("chName" + std::to_string(i)).c_str(), name))
            m_state.SetChannelName(i, name.c_str());
}

CLinkProtocolHandler::Outcome CLinkProtocolHandler::ReplyToStream(CSocketStream& stream)
{
    CMemDataObject reply;
    const std::string name = m_state.GetServerName();
    const int32_t channels = ServerChannelCount();
    const double latency = ComputeLatencyMs();
    bool any = false;
    if (name != m_lastSentServerName)
        any = reply.WriteString("server", name.c_str()) || any;
    // The latency is held back until the state is primed, and compared exactly, so the slightest
    // change is sent.
    if (m_senderVersion >= 2 && m_state.IsPrimed() && latency != m_lastSentLatency)
        any = reply.WriteDouble("serverLatency", latency) || any;
    if (m_senderVersion >= 2 && channels != m_lastSentChannelCount)
        any = reply.WriteInt("chCount", channels) || any;
    if (!any)
        return Outcome::kGoOn;
    if (!SendMessage(stream, reply))
        return Outcome::kReplyFailed;
    m_lastSentServerName = name;
    // Same condition as for the write above, so that a latency held back is not recorded as sent.
    if (m_senderVersion >= 2 && m_state.IsPrimed())
        m_lastSentLatency = latency;
    m_lastSentChannelCount = channels;
    return Outcome::kGoOn;
}

double CLinkProtocolHandler::ComputeLatencyMs()
{
    // Without a sample rate there is nothing to convert with. Returning the last sent value makes
    // the callers see no change, so they send no latency.
    if (m_sampleRate == 0.0)
        return m_lastSentLatency;
    // The network delay is -1 until the sender tells one and then counts as 0: with a client delay
    // of 3 the sum is 3, not 2.
    const double delay = std::max(m_networkDelay.load(), 0.0) + m_clientDelay.load();
    // Samples to milliseconds: 480 samples at 48000 Hz give 10.
    return m_state.GetLatency(m_senderOffline, delay) * 1000.0 / m_sampleRate;
}

bool CLinkProtocolHandler::SendMessage(CSocketStream& stream, const CMemDataObject& message)
{
    // The buffer is a member so that its storage is reused from reply to reply. WriteBinary gets
    // the room in size, and the same variable then gives the frame's length.
    m_replyBytes.resize(message.GetBinarySize());
    size_t size = m_replyBytes.size();
    if (!message.WriteBinary(m_replyBytes.data(), size))
        return false;
    return WriteFrame(stream, reinterpret_cast<const char*>(m_replyBytes.data()), static_cast<int32_t>(size));
}

} // namespace Vesk::Audio::IO::TCPIO
