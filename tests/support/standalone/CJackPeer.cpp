#include "tests/support/standalone/CJackPeer.h"

#include <jack/jack.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Vesk::TestSupport::Standalone {

int64_t CJackPeer::Decode(float sample)
{
    if (sample == 0.0f)
        return -1;
    const double scaled = static_cast<double>(sample) * static_cast<double>(kSignalPeriod);
    const double rounded = std::round(scaled);
    if (rounded != scaled || rounded < 1.0 || rounded > static_cast<double>(kSignalPeriod))
        return -2;
    return static_cast<int64_t>(rounded) - 1;
}

CJackPeer::~CJackPeer()
{
    Close();
}

bool CJackPeer::Open(const std::string& name, bool ports, int64_t recordFrames, const std::string& watchedPrefix)
{
    Close();
    // Read by the notification thread, which starts with the activation below.
    m_watchedPrefix = watchedPrefix;
    jack_status_t status{};
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr)
        return false;
    m_recording.assign(static_cast<size_t>(std::max<int64_t>(recordFrames, 0)), 0.0f);
    if (ports) {
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    (void)jack_set_process_callback(m_client, &CJackPeer::Process, this);
    (void)jack_set_port_connect_callback(m_client, &CJackPeer::OnConnect, this);
    (void)jack_set_xrun_callback(m_client, &CJackPeer::OnXRun, this);
    if ((ports && (m_out == nullptr || m_in == nullptr)) || jack_activate(m_client) != 0) {
        Close();
        return false;
    }
    return true;
}

void CJackPeer::Close()
{
    if (m_client == nullptr)
        return;
    (void)jack_deactivate(m_client);
    (void)jack_client_close(m_client);
    m_client = nullptr;
    m_out = nullptr;
    m_in = nullptr;
}

std::string CJackPeer::GetName() const
{
    return m_client != nullptr ? jack_get_client_name(m_client) : "";
}

std::vector<std::string> CJackPeer::GetPorts(const std::string& pattern) const
{
    std::vector<std::string> names;
    if (m_client == nullptr)
        return names;
    const char** ports = jack_get_ports(m_client, pattern.c_str(), nullptr, 0);
    for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i)
        names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}

bool CJackPeer::GetLatency(const std::string& port, bool playback, CLatency& latency) const
{
    jack_port_t* found = m_client != nullptr ? jack_port_by_name(m_client, port.c_str()) : nullptr;
    if (found == nullptr)
        return false;
    jack_latency_range_t range{};
    jack_port_get_latency_range(found, playback ? JackPlaybackLatency : JackCaptureLatency, &range);
    latency.min = range.min;
    latency.max = range.max;
    return true;
}

bool CJackPeer::Connect(const std::string& source, const std::string& destination)
{
    return m_client != nullptr && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

uint32_t CJackPeer::GetBufferSize() const
{
    return m_client != nullptr ? jack_get_buffer_size(m_client) : 0;
}

uint32_t CJackPeer::GetSampleRate() const
{
    return m_client != nullptr ? jack_get_sample_rate(m_client) : 0;
}

uint32_t CJackPeer::GetFrameTime() const
{
    return m_client != nullptr ? jack_frame_time(m_client) : 0;
}

std::vector<float> CJackPeer::GetRecorded() const
{
    const int64_t count = GetRecordedCount();
    return std::vector<float>(m_recording.begin(), m_recording.begin() + count);
}

int CJackPeer::Process(uint32_t frames, void* self)
{
    auto* peer = static_cast<CJackPeer*>(self);
    const int64_t first = peer->m_delivered.load(std::memory_order_relaxed);
    if (peer->m_out != nullptr && peer->m_in != nullptr) {
        auto* out = static_cast<float*>(jack_port_get_buffer(peer->m_out, frames));
        const auto* in = static_cast<const float*>(jack_port_get_buffer(peer->m_in, frames));
        const int64_t room = static_cast<int64_t>(peer->m_recording.size());
        for (uint32_t k = 0; k < frames; ++k) {
            out[k] = Encode(first + k);
            if (first + k < room)
                peer->m_recording[static_cast<size_t>(first + k)] = in[k];
        }
        peer->m_recordedCount.store(std::min<int64_t>(first + frames, room), std::memory_order_release);
    }
    peer->m_delivered.store(first + frames, std::memory_order_release);
    return 0;
}

void CJackPeer::OnConnect(uint32_t a, uint32_t b, int connected, void* self)
{
    static_cast<CJackPeer*>(self)->NoteConnection(a, b, connected != 0);
}

int CJackPeer::OnXRun(void* self)
{
    static_cast<CJackPeer*>(self)->m_xruns.fetch_add(1);
    return 0;
}

void CJackPeer::NoteConnection(uint32_t a, uint32_t b, bool connected)
{
    if (m_watchedPrefix.empty())
        return;
    bool watched = false;
    for (uint32_t id : {a, b}) {
        jack_port_t* port = jack_port_by_id(m_client, id);
        const char* name = port != nullptr ? jack_port_name(port) : nullptr;
        watched = watched || (name != nullptr && std::string(name).rfind(m_watchedPrefix, 0) == 0);
    }
    if (!watched)
        return;
    const int64_t now = GetFrameTime();
    if (connected) {
        int64_t unset = -1;
        (void)m_firstConnect.compare_exchange_strong(unset, now);
    } else {
        m_lastDisconnect.store(now);
    }
}

CSignalAnalysis AnalyseSignal(const std::vector<float>& recorded, int64_t from)
{
    CSignalAnalysis analysis;
    std::map<int64_t, int64_t> delays;
    std::vector<int64_t> delayAt(recorded.size(), -1);
    for (size_t i = static_cast<size_t>(std::max<int64_t>(from, 0)); i < recorded.size(); ++i) {
        const int64_t frame = CJackPeer::Decode(recorded[i]);
        if (frame == -1) {
            ++analysis.silent;
            continue;
        }
        const int64_t delay = frame < 0
                                  ? -1
                                  : ((static_cast<int64_t>(i) - frame) % CJackPeer::kSignalPeriod + CJackPeer::kSignalPeriod) %
                                        CJackPeer::kSignalPeriod;
        delayAt[i] = delay;
        ++delays[delay];
    }
    int64_t most = 0;
    for (const auto& [delay, count] : delays)
        if (delay >= 0 && count > most) {
            most = count;
            analysis.steadyDelay = delay;
        }
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (delayAt[i] == -1 && CJackPeer::Decode(recorded[i]) == -1)
            continue;
        if (i < static_cast<size_t>(std::max<int64_t>(from, 0)))
            continue;
        if (delayAt[i] == analysis.steadyDelay) {
            ++analysis.current;
        } else {
            if (analysis.firstStaleAt < 0) {
                analysis.firstStaleAt = static_cast<int64_t>(i);
                analysis.firstStaleDelay = delayAt[i];
            }
            ++analysis.stale;
        }
    }
    return analysis;
}

} // namespace Vesk::TestSupport::Standalone
