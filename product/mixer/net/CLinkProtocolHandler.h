#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "product/mixer/net/AudioReceiveState.h"
#include "product/mixer/net/CLinkStreamDecoder.h"
#include "product/mixer/net/CSocketStream.h"
#include "product/mixer/net/LinkProtocol.h"
#include "product/mixer/net/TCPFrame.h"

namespace Vesk::Serialization {
class CMemDataObject;
}

namespace Vesk::Audio::IO::TCPIO {

// The receiving side of the link protocol: one framed message at a time (Connect, Ping, Flush or
// Stream), the sender's values it carries (delays, clock offset, sync, names), the replies
// (server name, latency, channel count) as far as the sender's protocol version takes them, and
// Stream messages handed to the stream decoder. Unknown or unreadable messages are skipped.
//
// Threads: Handle runs on the server thread only; the sender's values are atomics that any thread
// may read.
class CLinkProtocolHandler {
public:
    static constexpr int kProtocolVersion = kLinkProtocolVersion;

    // What handling one frame asks of the connection; kIgnored: it held no message (not a data
    // object, no "msgType", a type not known).
    enum class Outcome { kGoOn, kIgnored, kReplyFailed, kDrop };
    enum class EMessage { kNone, kConnect, kPing, kFlush, kStream };

    // The state and the decoder outlive the handler.
    CLinkProtocolHandler(AudioReceiveState& state, CLinkStreamDecoder& decoder, double sampleRate);
    CLinkProtocolHandler(const CLinkProtocolHandler&) = delete;
    CLinkProtocolHandler& operator=(const CLinkProtocolHandler&) = delete;

    // Server thread: handles the message in frame (whose room it may reuse for a reply).
    Outcome Handle(CSocketStream& stream, MessageBuffer& frame);
    // Server thread: the kind of the message the last Handle took (kNone when it ignored the frame).
    [[nodiscard]] EMessage GetLastMessage() const { return m_lastMessage; }

    // Any thread: the sender's values of the last message (-1 network delay before any).
    [[nodiscard]] double GetNetworkDelay() const { return m_networkDelay.load(); }
    [[nodiscard]] double GetClientDelay() const { return m_clientDelay.load(); }
    [[nodiscard]] double GetSenderExtraDelay() const { return m_senderExtraDelay.load(); }
    [[nodiscard]] double GetClockOffset() const { return m_clockOffset.load(); }
    [[nodiscard]] bool IsSynced() const { return m_synced.load(); }

private:
    Outcome HandleConnect(CSocketStream& stream, MessageBuffer& frame, const Serialization::CMemDataObject& message);
    Outcome HandlePing(CSocketStream& stream, MessageBuffer& frame);
    Outcome HandleFlush(CSocketStream& stream, const Serialization::CMemDataObject& message);
    Outcome HandleStream(CSocketStream& stream, const Serialization::CMemDataObject& message);
    void ResetSenderValues();
    void ReadSenderValues(const Serialization::CMemDataObject& message);
    Outcome ReplyToStream(CSocketStream& stream);
    [[nodiscard]] double ComputeLatencyMs();
    [[nodiscard]] bool SendMessage(CSocketStream& stream, const Serialization::CMemDataObject& message);
    [[nodiscard]] int ServerChannelCount() { return m_state.GetChannelNameCount(); }

    AudioReceiveState& m_state;
    CLinkStreamDecoder& m_decoder;
    double m_sampleRate;
    EMessage m_lastMessage = EMessage::kNone;
    int m_senderVersion = 0;
    bool m_senderOffline = false;
    std::string m_lastSentServerName;
    double m_lastSentLatency = -1.0;
    int m_lastSentChannelCount = -1;
    std::atomic<double> m_networkDelay{-1.0};
    std::atomic<double> m_senderExtraDelay{0.0};
    std::atomic<double> m_clientDelay{0.0};
    std::atomic<double> m_clockOffset{0.0};
    std::atomic<bool> m_synced{false};
    std::vector<unsigned char> m_replyBytes;
};

} // namespace Vesk::Audio::IO::TCPIO
