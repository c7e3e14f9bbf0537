#include "tests/support/standalone/CSignalWatch.h"

#include <jack/jack.h>

#include "tests/support/standalone/CJackPeer.h"

namespace Vesk::TestSupport::Standalone {

CSignalWatch::~CSignalWatch()
{
    Close();
}

bool CSignalWatch::Open(const std::string& name, int seconds)
{
    Close();
    m_seconds = std::vector<CSecond>(static_cast<size_t>(seconds > 0 ? seconds : 1));
    m_events.assign(kEvents, CEvent{});
    jack_status_t status{};
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr)
        return false;
    m_rate = jack_get_sample_rate(m_client);
    m_out = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    m_in = jack_port_register(m_client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    (void)jack_set_process_callback(m_client, &CSignalWatch::Process, this);
    (void)jack_set_xrun_callback(m_client, &CSignalWatch::OnXRun, this);
    if (m_out == nullptr || m_in == nullptr || jack_activate(m_client) != 0) {
        Close();
        return false;
    }
    return true;
}

void CSignalWatch::Close()
{
    if (m_client == nullptr)
        return;
    (void)jack_deactivate(m_client);
    (void)jack_client_close(m_client);
    m_client = nullptr;
}

std::string CSignalWatch::GetName() const
{
    return m_client != nullptr ? jack_get_client_name(m_client) : "";
}

std::vector<std::string> CSignalWatch::GetPorts(const std::string& pattern) const
{
    std::vector<std::string> names;
    const char** ports = m_client != nullptr ? jack_get_ports(m_client, pattern.c_str(), nullptr, 0) : nullptr;
    for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i)
        names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}

bool CSignalWatch::Connect(const std::string& source, const std::string& destination)
{
    return m_client != nullptr && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

uint32_t CSignalWatch::GetSampleRate() const
{
    return m_rate;
}

int64_t CSignalWatch::GetLeastLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].least.load() : -1;
}

int64_t CSignalWatch::GetMostLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].most.load() : -1;
}

std::vector<CSignalWatch::CEvent> CSignalWatch::GetEvents() const
{
    const int count = std::min(m_eventCount.load(std::memory_order_acquire), kEvents);
    return std::vector<CEvent>(m_events.begin(), m_events.begin() + count);
}

int CSignalWatch::Process(uint32_t frames, void* self)
{
    auto* watch = static_cast<CSignalWatch*>(self);
    const int64_t first = watch->m_frames.load(std::memory_order_relaxed);
    if (watch->m_xrunPending.exchange(false))
        watch->Note(EEvent::kXRun, first, 0);
    auto* out = static_cast<float*>(jack_port_get_buffer(watch->m_out, frames));
    const auto* in = static_cast<const float*>(jack_port_get_buffer(watch->m_in, frames));
    for (uint32_t k = 0; k < frames; ++k) {
        out[k] = CJackPeer::Encode(first + k);
        watch->Hear(first + k, in[k]);
    }
    watch->m_frames.store(first + frames, std::memory_order_release);
    return 0;
}

int CSignalWatch::OnXRun(void* self)
{
    static_cast<CSignalWatch*>(self)->m_xrunPending.store(true);
    return 0;
}

void CSignalWatch::Hear(int64_t frame, float sample)
{
    const int64_t sent = CJackPeer::Decode(sample);
    const bool heard = m_firstHeard.load(std::memory_order_relaxed) >= 0;
    if (sent == -1) {
        if (heard) {
            m_silentSamples.fetch_add(1, std::memory_order_relaxed);
            if (!m_silent)
                Note(EEvent::kSilence, frame, 0);
        }
        m_silent = true;
        return;
    }
    if (sent == -2) {
        if (heard)
            Note(EEvent::kForeign, frame, 0);
        return;
    }
    m_silent = false;
    const int64_t lag = ((frame - sent) % CJackPeer::kSignalPeriod + CJackPeer::kSignalPeriod) % CJackPeer::kSignalPeriod;
    if (!heard)
        m_firstHeard.store(frame);
    else if (lag != m_lag.load(std::memory_order_relaxed))
        Note(EEvent::kJump, frame, lag);
    m_lag.store(lag, std::memory_order_relaxed);
    const auto second = static_cast<size_t>(frame / m_rate);
    if (second >= m_seconds.size())
        return;
    CSecond& at = m_seconds[second];
    if (at.least.load(std::memory_order_relaxed) < 0 || lag < at.least.load(std::memory_order_relaxed))
        at.least.store(lag, std::memory_order_relaxed);
    if (lag > at.most.load(std::memory_order_relaxed))
        at.most.store(lag, std::memory_order_relaxed);
}

void CSignalWatch::Note(EEvent kind, int64_t frame, int64_t lag)
{
    const int at = m_eventCount.load(std::memory_order_relaxed);
    if (at >= kEvents)
        return;
    m_events[size_t(at)] = CEvent{kind, frame, lag};
    m_eventCount.store(at + 1, std::memory_order_release);
}

} // namespace Vesk::TestSupport::Standalone
