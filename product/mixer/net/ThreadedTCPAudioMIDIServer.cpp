#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/threadpolicy/ThreadPolicy.h"
#include "product/mixer/net/PeerAddressRule.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

constexpr CTimeOut kIdleInterval{2, 0};
// Frames are read with one retry: a frame has 1 + kFrameRetries time-outs from its first byte.
constexpr int kFrameRetries = 1;

} // namespace

ThreadedTCPAudioMIDIServer::ThreadedTCPAudioMIDIServer(const char* host, int port, double sampleRate)
    : m_thread(&ThreadedTCPAudioMIDIServer::ThreadedServerProc, this, false), m_state(port), m_decoder(m_state, sampleRate),
      m_protocol(m_state, m_decoder, sampleRate), m_port(port), m_host(host != nullptr ? host : "")
{
    m_lightServer.SetIdleInterval(kIdleInterval);
    m_state.SetMIDIActivityDecay(0.1 * sampleRate);
}

ThreadedTCPAudioMIDIServer::~ThreadedTCPAudioMIDIServer()
{
    Stop();
    m_lightServer.ShutdownSockets();
    if (m_thread.IsStarted())
        m_thread.Join();
}

bool ThreadedTCPAudioMIDIServer::Start()
{
    if (m_started.load())
        return true;
    if (m_stopRequested.load())
        return false; // a stopped server is destroyed, not restarted
    m_started.store(true);
    m_lightServer.SetKeepServing(true);
    // Ahead of the machine's other work, so that arrivals are not held back by it, but behind
    // the audio threads that read what it writes.
    m_thread.Start(-1.0f);
    if (m_thread.IsStarted())
        (void)Platform::ThreadPolicy::SetLowestRealtimePriority(m_thread.GetHandle());
    while (!m_lightServer.IsRunning() && m_started.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_started.load())
        return true;
    // The port could not be bound: the thread has ended; it is joined so that a later retry
    // starts a fresh one instead of leaking this one.
    m_thread.Join();
    return false;
}

void ThreadedTCPAudioMIDIServer::ThreadedServerProc(ThreadedTCPAudioMIDIServer* server)
{
    CLightTCPServer& light = server->m_lightServer;
    const CTimeOut timeOut = server->m_connectionTimeOut;
    light.SetReadTimeOut(timeOut);
    light.SetWriteTimeOut(timeOut);
    // A silent sender is dropped after the wait for input and a frame's time: 3 s by default; so
    // is one that sends no Connect, or only frames that hold no message, for as long.
    server->m_silenceLimit = std::chrono::milliseconds(timeOut.ToMilliseconds()) + FrameTimeLimit(timeOut, kFrameRetries);
    light.SetSilenceLimit(server->m_silenceLimit);
    light.SetConnectionHandler([server](CSocketStream& stream) { return server->HandleConnection(stream); });
    light.SetPeerFilter([server](const sockaddr* address,
                                 socklen_t length) { return IsPeerAllowed(address, length, server->m_acceptAnyPeer.load()); },
                        server->m_log);
    (void)light.Listen(server->m_host.c_str(), server->m_port, 0);
    server->m_started.store(false);
}

void ThreadedTCPAudioMIDIServer::Activate()
{
    {
        std::lock_guard guard(m_wakeLock);
        m_active.store(true);
    }
    m_wake.notify_all();
}

void ThreadedTCPAudioMIDIServer::Stop()
{
    {
        std::lock_guard guard(m_wakeLock);
        m_stopRequested.store(true);
    }
    m_lightServer.RequestStop();
    m_wake.notify_all();
}

AudioReceiveState* ThreadedTCPAudioMIDIServer::GetActiveReceiveState() noexcept
{
    return m_active.load() && m_started.load() ? &m_state : nullptr;
}

double ThreadedTCPAudioMIDIServer::GetResamplingRatio() const
{
    return m_decoder.IsDriftCompensating() ? m_decoder.GetDriftCorrection() : 1.0;
}

void ThreadedTCPAudioMIDIServer::SetResamplingQuality(int quality)
{
    m_decoder.SetResamplingQuality(quality);
}

// Until activated a connection is kept but not read: wait for activation (or stop) for at most
// one read time-out instead of returning at once, which would spin on a readable socket.
bool ThreadedTCPAudioMIDIServer::WaitUntilActive()
{
    std::unique_lock guard(m_wakeLock);
    m_wake.wait_for(guard, std::chrono::milliseconds(m_connectionTimeOut.ToMilliseconds()),
                    [this] { return m_active.load() || m_stopRequested.load(); });
    return m_active.load() && !m_stopRequested.load();
}

bool ThreadedTCPAudioMIDIServer::HandleConnection(CSocketStream& stream)
{
    if (m_stopRequested.load())
        return false;
    if (!m_active.load() && !WaitUntilActive())
        return !m_stopRequested.load();
    if (!FollowConnection(false) || ReadFrame(stream, m_messageBuffer, kFrameRetries) < 0) {
        m_state.SetConnected(false);
        return false;
    }
    Outcome outcome = Outcome::kGoOn;
    for (;;) {
        outcome = m_protocol.Handle(stream, m_messageBuffer);
        if (!FollowConnection(outcome != Outcome::kIgnored))
            outcome = Outcome::kDrop;
        if (outcome == Outcome::kIgnored)
            outcome = Outcome::kGoOn;
        if (outcome != Outcome::kGoOn || m_stopRequested.load() || !m_active.load())
            break;
        const int64_t before = stream.GetReceivedCount();
        const int read = ReadFrame(stream, m_messageBuffer, kFrameRetries);
        // A frame refused, or cut off after some of its bytes, leaves the stream out of step.
        if (read == kFrameRefused || (read < 0 && stream.GetReceivedCount() != before))
            outcome = Outcome::kDrop;
        if (read < 0)
            break;
    }
    const bool keep = outcome == Outcome::kGoOn && !m_stopRequested.load();
    m_state.SetConnected(keep);
    return keep;
}

bool ThreadedTCPAudioMIDIServer::FollowConnection(bool handled)
{
    const auto now = std::chrono::steady_clock::now();
    const int64_t serial = m_lightServer.GetConnectionSerial();
    if (serial != m_servedConnection) {
        m_servedConnection = serial;
        m_connectionBegan = now;
        m_lastMessageAt = now;
        m_greeted = false;
    }
    if (handled) {
        m_lastMessageAt = now;
        m_greeted = m_greeted || m_protocol.GetLastMessage() == CLinkProtocolHandler::EMessage::kConnect;
    }
    if (m_silenceLimit.count() <= 0)
        return true;
    return now - m_lastMessageAt < m_silenceLimit && (m_greeted || now - m_connectionBegan < m_silenceLimit);
}

} // namespace Vesk::Audio::IO::TCPIO
