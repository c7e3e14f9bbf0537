#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/dsp/core/CResampler.h"
#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/CThread.h"
#include "product/mixer/net/AudioServerInterface.h"
#include "product/mixer/net/CLightTCPServer.h"

namespace Vesk::Serialization {
class CMemDataObject;
}

namespace Vesk::Audio::IO::TCPIO {

// The receiver of the audio/MIDI link for the Local Machine and Network scopes: a
// single-connection TCP server on a thread of its own that answers Connect, Ping, Flush and
// Stream messages and writes the received audio and MIDI into its receive state. The sender
// values and the resampling settings cross threads as atomics. Peers outside loopback,
// link-local and private addresses are refused unless SetAcceptAnyPeer(true).
class ThreadedTCPAudioMIDIServer : public AudioServerInterface {
public:
    // Caps of what one Stream message may carry; beyond them the connection is dropped.
    static constexpr int kMaxChannels = 64;
    static constexpr int64_t kMaxSamplesPerChannel = 65536;
    static constexpr int kProtocolVersion = 3;

    ThreadedTCPAudioMIDIServer(const char* host, int port, double sampleRate);
    ~ThreadedTCPAudioMIDIServer() override;
    ThreadedTCPAudioMIDIServer(const ThreadedTCPAudioMIDIServer&) = delete;
    ThreadedTCPAudioMIDIServer& operator=(const ThreadedTCPAudioMIDIServer&) = delete;

    [[nodiscard]] bool Start() override;
    void Activate() override;
    AudioReceiveState* GetReceiveState() override { return &m_state; }
    AudioReceiveState* GetActiveReceiveState() noexcept override;
    void SetResamplingRatio(double ratio) override { m_driftCorrection.store(ratio); }
    [[nodiscard]] double GetResamplingRatio() const override;
    void SetDriftCompensation(bool on) override { m_driftCompensation.store(on); }
    void SetResamplingQuality(int quality) override;
    [[nodiscard]] double GetNetworkLatency() const override { return m_networkDelay.load(); }
    [[nodiscard]] double GetClientDelay() const override { return m_clientDelay.load(); }
    [[nodiscard]] double GetSenderExtraDelay() const override { return m_senderExtraDelay.load(); }
    [[nodiscard]] double GetClockOffset() const override { return m_clockOffset.load(); }
    [[nodiscard]] bool IsSynced() const override { return m_synced.load(); }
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
    [[nodiscard]] double GetLastStreamRatio() const { return m_resamplingRatio.load(); }

private:
    // What handling one message asks of the connection.
    enum class Outcome { kGoOn, kReplyFailed, kDrop };

    static void ThreadedServerProc(ThreadedTCPAudioMIDIServer* server);
    bool HandleConnection(CSocketStream& stream);
    bool WaitUntilActive();
    Outcome HandleMessage(CSocketStream& stream);
    Outcome HandleConnect(CSocketStream& stream, const Serialization::CMemDataObject& message);
    Outcome HandlePing(CSocketStream& stream);
    Outcome HandleFlush(CSocketStream& stream, const Serialization::CMemDataObject& message);
    Outcome HandleStream(CSocketStream& stream, const Serialization::CMemDataObject& message);
    void ReadSenderValues(const Serialization::CMemDataObject& message);
    Outcome ReadAudio(const Serialization::CMemDataObject& message, std::unique_ptr<DSP::IAudioData>& audio);
    void WriteAudio(const DSP::IAudioData& audio, double transferMs);
    void WriteResampled(const DSP::IAudioData& audio, double ratio, double transferMs);
    bool PrepareResampler(int channels, double ratio);
    Outcome ReplyToStream(CSocketStream& stream);
    [[nodiscard]] double ComputeLatencyMs();
    [[nodiscard]] bool SendMessage(CSocketStream& stream, const Serialization::CMemDataObject& message);
    [[nodiscard]] int ServerChannelCount();

    CLightTCPServer m_lightServer;
    System::CThread m_thread;
    AudioReceiveState m_state;
    std::atomic<bool> m_driftCompensation{false};
    double m_sampleRate;
    std::atomic<double> m_driftCorrection{1.0};
    DSP::CResampler m_resampler;
    bool m_hasResampler = false;
    double m_resamplerLatency = 0.0;
    int m_port;
    std::string m_host;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopRequested{false};
    MessageBuffer m_messageBuffer;
    std::atomic<bool> m_active{false};
    std::atomic<double> m_resamplingRatio{1.0};
    std::atomic<int> m_resamplingQuality{1};
    std::string m_lastSentServerName;
    double m_lastSentLatency = -1.0;
    std::atomic<double> m_networkDelay{-1.0};
    std::atomic<double> m_senderExtraDelay{0.0};
    std::atomic<double> m_clientDelay{0.0};
    std::atomic<double> m_clockOffset{0.0};
    int m_lastSentChannelCount = -1;
    std::atomic<bool> m_synced{false};
    int m_senderVersion = 0;
    bool m_senderOffline = false;

    // Waking the server thread while it waits to be activated.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    std::atomic<bool> m_acceptAnyPeer{false};
    Core::IMessageLog* m_log = nullptr;
    CTimeOut m_connectionTimeOut{1, 0};
    // Work space of the server thread, reused from message to message.
    DSP::WavpackInterleaveBuffer m_decodeBuffer;
    MIDI::CBufferMIDITarget m_midi;
    std::vector<std::vector<float>> m_inputWork;
    std::vector<std::vector<float>> m_outputWork;
    std::vector<unsigned char> m_replyBytes;
};

} // namespace Vesk::Audio::IO::TCPIO
