/*
 * Plays a signal of numbered samples from a JACK client, records what its input gets, and measures
 * afterwards how late each sample came back. Open prepares the recording and the prefix and only
 * then activates the client. From there JACK's threads do the work, counting frames and noting
 * connections, and they hand results over through atomic counters. AnalyseSignal works on a copy
 * of the recording and needs no client.
 */
#include "tests/support/standalone/CJackPeer.h"

#include <jack/jack.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Vesk::TestSupport::Standalone {

// Undoes Encode: 1/2^23 scales to 1 and gives frame 0, and 0.5 scales to 4194304 and gives
// 4194303. A negative value, one above 1.0 or one between two steps gives -2.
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

bool CJackPeer::Open(const std::string& name, bool ports, int64_t recordFrames, const std::string& watchedPrefix)
{
    // Ends the callbacks of an earlier client first, as they use the fields replaced below.
    Close();
    // Read by the notification thread, which starts with the activation below.
    m_watchedPrefix = watchedPrefix;
    // Written before the process callback, which starts with the activation, can read it.
    m_recording.assign(static_cast<size_t>(std::max<int64_t>(recordFrames, 0)), 0.0f);
    return m_client.Open(name, &CJackPeer::Process, this, &CJackPeer::OnXRun, &CJackPeer::OnConnect, ports);
}

bool CJackPeer::GetLatency(const std::string& port, bool playback, CLatency& latency) const
{
    jack_client_t* client = m_client.GetHandle();
    jack_port_t* found = client != nullptr ? jack_port_by_name(client, port.c_str()) : nullptr;
    if (found == nullptr)
        return false;
    jack_latency_range_t range{};
    jack_port_get_latency_range(found, playback ? JackPlaybackLatency : JackCaptureLatency, &range);
    latency.min = range.min;
    latency.max = range.max;
    return true;
}

uint32_t CJackPeer::GetBufferSize() const
{
    return m_client.GetHandle() != nullptr ? jack_get_buffer_size(m_client.GetHandle()) : 0;
}

uint32_t CJackPeer::GetSampleRate() const
{
    return m_client.GetHandle() != nullptr ? jack_get_sample_rate(m_client.GetHandle()) : 0;
}

uint32_t CJackPeer::GetFrameTime() const
{
    return m_client.GetHandle() != nullptr ? jack_frame_time(m_client.GetHandle()) : 0;
}

std::vector<float> CJackPeer::GetRecorded() const
{
    // The acquire load pairs with the release in Process, so the samples below count are complete
    // before they are copied.
    const int64_t count = GetRecordedCount();
    return std::vector<float>(m_recording.begin(), m_recording.begin() + count);
}

// Input and output of a cycle share the frame number first + k, so a sample's place in the
// recording minus its decoded frame is its delay. With 512 frames delivered, 256 in this cycle and
// room for 600, samples 512 to 599 are stored and the count becomes 600.
int CJackPeer::Process(uint32_t frames, void* self)
{
    auto* peer = static_cast<CJackPeer*>(self);
    const int64_t first = peer->m_delivered.load(std::memory_order_relaxed);
    if (peer->m_client.HasPorts()) {
        float* out = peer->m_client.GetOutput(frames);
        const float* in = peer->m_client.GetInput(frames);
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
    // Either end may carry the prefix, and only at the start of its name: "App" matches "App:out"
    // but not "MyApp:out".
    for (uint32_t id : {a, b}) {
        jack_port_t* port = jack_port_by_id(m_client.GetHandle(), id);
        const char* name = port != nullptr ? jack_port_name(port) : nullptr;
        watched = watched || (name != nullptr && std::string(name).rfind(m_watchedPrefix, 0) == 0);
    }
    if (!watched)
        return;
    const int64_t now = GetFrameTime();
    if (connected) {
        // Succeeds only while the field is still -1, so later connections keep the first time.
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
        // Adding the period before the second remainder keeps the delay from being negative: place
        // 10 holding frame 8388600 gives -8388590, which becomes 18.
        const int64_t delay = frame < 0
                                  ? -1
                                  : ((static_cast<int64_t>(i) - frame) % CJackPeer::kSignalPeriod + CJackPeer::kSignalPeriod) %
                                        CJackPeer::kSignalPeriod;
        delayAt[i] = delay;
        ++delays[delay];
    }
    int64_t most = 0;
    // A tie goes to the smaller delay, since the map runs upwards and a later count must be larger
    // to win.
    for (const auto& [delay, count] : delays)
        if (delay >= 0 && count > most) {
            most = count;
            analysis.steadyDelay = delay;
        }
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (delayAt[i] == -1 && CJackPeer::Decode(recorded[i]) == -1)
            continue;
        // Places before from kept -1 without being looked at, so they are left out here as well.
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
