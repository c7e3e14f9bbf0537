#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/CThread.h"
#include "product/mixer/net/AudioServerInterface.h"
#include "product/mixer/net/CLightTCPServer.h"
#include "product/mixer/net/CLinkProtocolHandler.h"
#include "product/mixer/net/CLinkStreamDecoder.h"

namespace Vesk::Audio::IO::TCPIO {

// The receiver of the audio/MIDI link for the Local Machine and Network scopes: a
// single-connection TCP server (CLightTCPServer, framed by TCPFrame) on a thread of its own. Each
// frame goes to the protocol handler (CLinkProtocolHandler: Connect, Ping, Flush and Stream, the
// replies), whose Stream messages the stream decoder (CLinkStreamDecoder) writes into the receive
// state. The sender values and the resampling settings cross threads as atomics. Peers outside
// loopback, link-local and private addresses are refused unless SetAcceptAnyPeer(true).
class ThreadedTCPAudioMIDIServer : public AudioServerInterface {
public:
    // Caps of what one Stream message may carry; beyond them the connection is dropped.
    static constexpr int kMaxChannels = CLinkStreamDecoder::kMaxChannels;
    static constexpr int64_t kMaxSamplesPerChannel = CLinkStreamDecoder::kMaxSamplesPerChannel;
    static constexpr int kProtocolVersion = CLinkProtocolHandler::kProtocolVersion;

    ThreadedTCPAudioMIDIServer(const char* host, int port, double sampleRate);
    ~ThreadedTCPAudioMIDIServer() override;
    ThreadedTCPAudioMIDIServer(const ThreadedTCPAudioMIDIServer&) = delete;
    ThreadedTCPAudioMIDIServer& operator=(const ThreadedTCPAudioMIDIServer&) = delete;

    [[nodiscard]] bool Start() override;
    void Activate() override;
    AudioReceiveState* GetReceiveState() override { return &m_state; }
    AudioReceiveState* GetActiveReceiveState() noexcept override;
    void SetResamplingRatio(double ratio) override { m_decoder.SetDriftCorrection(ratio); }
    [[nodiscard]] double GetResamplingRatio() const override;
    void SetDriftCompensation(bool on) override { m_decoder.SetDriftCompensation(on); }
    void SetResamplingQuality(int quality) override;
    [[nodiscard]] double GetNetworkLatency() const override { return m_protocol.GetNetworkDelay(); }
    [[nodiscard]] double GetClientDelay() const override { return m_protocol.GetClientDelay(); }
    [[nodiscard]] double GetSenderExtraDelay() const override { return m_protocol.GetSenderExtraDelay(); }
    [[nodiscard]] double GetClockOffset() const override { return m_protocol.GetClockOffset(); }
    [[nodiscard]] bool IsSynced() const override { return m_protocol.IsSynced(); }
    void Stop() override;

    // Any thread: whether peers from any address are served (the user's "uPnP Redirect").
    void SetAcceptAnyPeer(bool any) { m_acceptAnyPeer.store(any); }
    [[nodiscard]] bool IsAcceptingAnyPeer() const { return m_acceptAnyPeer.load(); }
    // Set-up only (before Start): where refused peers are logged (not owned).
    void SetMessageLog(Core::IMessageLog* log) { m_log = log; }
    // Set-up only (before Start): the connection's read and write time-out (1 s by default). A
    // frame must arrive within two of them from its first byte, and a sender silent for three is
    // dropped.
    void SetConnectionTimeOut(CTimeOut timeOut) { m_connectionTimeOut = timeOut; }
    // Any thread: the port actually bound (the system's choice for port 0); 0 when not listening.
    [[nodiscard]] int GetBoundPort() const { return m_lightServer.GetBoundPort(); }
    // Server ratio of the last Stream message (server rate / sender rate).
    [[nodiscard]] double GetLastStreamRatio() const { return m_decoder.GetLastStreamRatio(); }

private:
    using Outcome = CLinkProtocolHandler::Outcome;

    static void ThreadedServerProc(ThreadedTCPAudioMIDIServer* server);
    bool HandleConnection(CSocketStream& stream);
    // Notes the message the handler took; false when the connection has gone the silence limit
    // without a Connect, or without a message at all (only ignored frames).
    [[nodiscard]] bool FollowConnection(bool handled);
    bool WaitUntilActive();

    CLightTCPServer m_lightServer;
    System::CThread m_thread;
    AudioReceiveState m_state;
    CLinkStreamDecoder m_decoder;
    CLinkProtocolHandler m_protocol;
    int m_port;
    std::string m_host;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopRequested{false};
    MessageBuffer m_messageBuffer;
    std::atomic<bool> m_active{false};

    // Waking the server thread while it waits to be activated.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    std::atomic<bool> m_acceptAnyPeer{false};
    Core::IMessageLog* m_log = nullptr;
    CTimeOut m_connectionTimeOut{1, 0};
    // The connection served (server thread): its number, when it began, when its last message
    // came, and whether it sent Connect.
    std::chrono::milliseconds m_silenceLimit{0};
    int64_t m_servedConnection = 0;
    std::chrono::steady_clock::time_point m_connectionBegan{};
    std::chrono::steady_clock::time_point m_lastMessageAt{};
    bool m_greeted = false;
};

} // namespace Vesk::Audio::IO::TCPIO
