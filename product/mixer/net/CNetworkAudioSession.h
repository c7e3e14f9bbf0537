#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/io/IAudioSystem.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CAudioWorkInterval.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CPreciseCPUWatch.h"
#include "framework/core/system/CWorkerThread.h"
#include "product/mixer/net/AudioReceiveBlocks.h"
#include "product/mixer/net/UPnPStatus.h"

namespace Vesk::Audio::DSP::Filters {
class CNetworkClientFilter;
}

namespace Vesk::Audio::IO {

namespace TCPIO {
class ThreadedTCPAudioMIDIServer;
}

class CNetworkAudioDevice;

// A session of the network audio device. Start brings up a receive server; whenever a sender's
// audio arrives, the server wakes the processing thread (priority 1), which runs the audio
// callback on each received chunk and sends the callback's output back through a send filter.
// The sender's stream is the session's clock. Start and Stop: main thread; the passes: the
// processing thread; the server's commands only set flags or wake it. A network server with
// UPnP enabled has its port mapped by the UPnP thread, once per session; destruction removes
// the mapping. The processing thread joins the session's workgroup for every pass.
class CNetworkAudioSession : public IAudioSession {
public:
    CNetworkAudioSession(CNetworkAudioDevice& device, int32_t blockSize, int32_t inputChannels, int32_t outputChannels,
                         double sampleRate);
    ~CNetworkAudioSession() override;
    CNetworkAudioSession(const CNetworkAudioSession&) = delete;
    CNetworkAudioSession& operator=(const CNetworkAudioSession&) = delete;

    double GetTime() override;
    int32_t GetInputChannelCount() const override { return static_cast<int32_t>(m_inputs.size()); }
    int32_t GetOutputChannelCount() const override { return static_cast<int32_t>(m_outputs.size()); }
    void SetAudioCallback(IAudioIOCallback* callback) override;
    void SetEventsCallback(IAudioSessionEventsCallback*) override {}
    bool Start() override;
    bool Stop() override;
    bool Abort() override { return Stop(); }
    bool IsRunning() const override { return m_running.load(); }
    double GetSampleRate() const override { return m_sampleRate; }
    double GetInputLatency() const override { return 0.0; }
    double GetOutputLatency() const override { return m_sampleRate > 0.0 ? m_blockSize / m_sampleRate : 0.0; }
    int32_t GetBufferSize() const override { return m_blockSize; }
    // The realtime workgroup "Network Audio Device" that the processing thread joins for its
    // passes; threads that work for the callback may join it too. Any thread.
    System::CWorkgroupHandle GetWorkgroup() const override { return m_workInterval.GetWorkgroup(); }
    double GetCPULoad() const override { return 0.0; }

    // The port the server listens on (0 when it does not). Any thread.
    int GetServerPort() const;

    using GatewayFactory = std::function<std::unique_ptr<DSP::Filters::IUPnPGateway>()>;
    // The gateway the port mapping talks to (none: the network's own). Main thread, before Start.
    void SetGatewayFactory(GatewayFactory factory);
    // Where the port mapping stands: disabled until one is asked for. Any thread.
    DSP::Filters::EUPnPStatus GetUPnPStatus() const { return m_upnpStatus.load(); }
    // The gateway's external address after a successful mapping, else empty. Any thread.
    std::string GetExternalAddress() const;
    // How often a mapping that was made is renewed while the session lives (its lease is
    // finite): half the lease by default. Main thread, before Start.
    void SetRenewInterval(std::chrono::milliseconds interval) { m_renewInterval = interval; }
    // Renewals that the gateway accepted so far. Any thread.
    int GetUPnPRenewals() const { return m_upnpRenewals.load(); }

private:
    template <class TStreams>
    class CStreams : public IAudioStreams {
    public:
        explicit CStreams(TStreams& streams) : m_streams(streams) {}
        int GetCount() const override { return static_cast<int>(m_streams.size()); }
        const DSP::IAudioStream& GetAt(int i) const override { return m_streams[static_cast<size_t>(i)]; }
        DSP::IAudioStream& GetAt(int i) override { return m_streams[static_cast<size_t>(i)]; }

    private:
        TStreams& m_streams;
    };
    using CStreamVector = std::vector<DSP::CDynamicAudioStream>;

    bool StartServer();
    void CreateSendFilter();
    void ProcessingPass();
    bool ProcessChunk(int32_t length, bool& delayReported);
    void DeliverReceivedMIDI(double chunkStart);
    void SendOutput(int32_t length, double chunkStart, bool& delayReported);
    void ResizeStreams(int32_t length);
    void RequestPortMapping();
    // The UPnP thread's work: makes the mapping, then renews it until the session ends.
    void MaintainPortMapping();
    void CreatePortMapping();
    void OnData() { m_processingThread.Trigger(); }
    void OnReset() { m_flushRequest.store(true); }
    void OnFlush() { m_resetRequest.store(true); }

    CNetworkAudioDevice& m_device;
    IAudioIOCallback* m_callback = nullptr;
    System::CCriticalSection m_lock;
    CStreamVector m_inputs;
    CStreamVector m_outputs;
    CStreams<CStreamVector> m_inputStreams{m_inputs};
    CStreams<CStreamVector> m_outputStreams{m_outputs};
    MIDI::CBufferMIDITarget m_midi;
    std::vector<TCPIO::CChannel> m_readChannels;
    int32_t m_blockSize;
    double m_sampleRate;
    std::unique_ptr<TCPIO::ThreadedTCPAudioMIDIServer> m_server;
    std::unique_ptr<DSP::Filters::CNetworkClientFilter> m_sendFilter;
    DSP::CFilterProperties m_sendProperties;
    Core::TCommand<CNetworkAudioSession> m_dataCommand{this, &CNetworkAudioSession::OnData};
    Core::TCommand<CNetworkAudioSession> m_resetCommand{this, &CNetworkAudioSession::OnReset};
    Core::TCommand<CNetworkAudioSession> m_flushCommand{this, &CNetworkAudioSession::OnFlush};
    System::CWorkerThread m_processingThread{false, 1.0f};
    std::atomic<bool> m_running{false};
    System::CPreciseCPUWatch m_passWatch;
    // The stream position at the start of the latest pass and when it began (tick); the
    // elapsed part is frozen between passes.
    std::atomic<double> m_streamPosition{0.0};
    std::atomic<double> m_passStartPosition{0.0};
    std::atomic<uint64_t> m_passStartTick{0};
    std::atomic<uint64_t> m_passEndTick{0};
    std::atomic<bool> m_inPass{false};
    std::atomic<bool> m_flushRequest{false};
    std::atomic<bool> m_resetRequest{false};
    System::CAudioWorkInterval m_workInterval;
    // The mapping, made at most once per session by the UPnP thread for the port and description
    // that Start asked for; the lock guards these fields.
    mutable std::mutex m_upnpLock;
    GatewayFactory m_gatewayFactory;
    std::unique_ptr<DSP::Filters::CUPnPPortMapping> m_portMapping;
    bool m_upnpRequested = false;
    int32_t m_upnpPort = 0;
    std::string m_upnpDescription;
    std::atomic<DSP::Filters::EUPnPStatus> m_upnpStatus{DSP::Filters::EUPnPStatus::kDisabled};
    std::chrono::milliseconds m_renewInterval;
    std::condition_variable m_upnpWake;
    bool m_upnpStopping = false;
    std::atomic<int> m_upnpRenewals{0};
    System::CWorkerThread m_upnpThread{false, 0.5f};
};

} // namespace Vesk::Audio::IO
