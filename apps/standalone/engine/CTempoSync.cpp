/*
 * Turns calls from the program and incoming MIDI into changes of the transport held by the audio
 * callback, and sends that transport out again as MIDI clock and time code. The setters write
 * under the callback's lock, and those that raise an event do so after leaving it. In a block,
 * OnMIDIInput honours pending resets, handles taps and transport controls, then hands the same
 * events to the time code and clock receivers, which come back through the same setters. The tap
 * and receive states carry over from block to block without a lock of their own.
 */
#include "apps/standalone/engine/CTempoSync.h"

#include <cmath>
#include <mutex>

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::MIDI::IConstMIDIEvent;

namespace {

constexpr unsigned char kControlChange = 0xB0;

// Whether a control setting (enabled, channel 0 = any, controller number) matches a control
// change event; value receives its controller value.
template <class TSetting>
bool MatchesControl(const TSetting& setting, const IConstMIDIEvent& event, int& value)
{
    // A control change needs its status, number and value bytes, so shorter events are turned away
    // before data[2] is read. The value is written only on a match.
    if (!setting.IsMIDIEnabled() || event.GetSize() < 3 || event.GetData() == nullptr)
        return false;
    const unsigned char* data = event.GetData();
    if ((data[0] & 0xF0) != kControlChange)
        return false;
    const int channel = setting.GetChannel();
    // Settings count channels from 1 while the status byte counts from 0: status 0xB2 gives 2 + 1
    // = 3 and matches a setting of 3 or 0.
    if (channel != 0 && channel != (data[0] & 0x0F) + 1)
        return false;
    if (data[1] != setting.GetNumber())
        return false;
    value = data[2];
    return true;
}

} // namespace

CTempoSync::CTempoSync(CProcessorAudioIOCallback& callback) : m_callback(callback)
{
    m_playControl.SetMin(0.0);
    m_playControl.SetMax(1.0);
    m_recordControl.SetMin(0.0);
    m_recordControl.SetMax(1.0);
    Audio::MIDI::InitMIDIClockState(m_clockGenerator);
    Audio::MIDI::InitMTCState(m_mtcGenerator, true);
}

void CTempoSync::ResetAll()
{
    // These states are replaced without a lock, so no block may run meanwhile. Pending reset
    // requests are dropped too, as the states are already fresh; the sync switches keep their
    // values.
    m_tap = CTapState();
    m_clock = CClockState();
    m_mtc = CMTCState();
    m_previousFrames = 0;
    m_resetMTCRequest.store(false);
    m_resetClockRequest.store(false);
    Audio::MIDI::ResetMIDIClockState(m_clockGenerator);
    Audio::MIDI::ResetMTCState(m_mtcGenerator);
}

void CTempoSync::SetPlaying(bool playing)
{
    bool changed = false;
    {
        std::lock_guard guard(m_callback.GetLock());
        // Comparing and writing under one lock hold means that of two threads setting the same
        // value, one sees the change and raises the event.
        changed = m_callback.GetTransport().playing != playing;
        m_callback.GetTransport().playing = playing;
    }
    if (!changed)
        return;
    // With recording armed, recording follows playback both ways, on start and on stop.
    // SetRecording takes the lock itself, so it is called after the guard's scope has ended, and
    // before listeners hear of the playback change.
    if (m_recordArmed.load())
        SetRecording(playing);
    m_playingEvent.Notify();
}

void CTempoSync::SetRecording(bool recording)
{
    bool changed = false;
    {
        std::lock_guard guard(m_callback.GetLock());
        changed = m_callback.GetTransport().recording != recording;
        m_callback.GetTransport().recording = recording;
    }
    if (changed)
        m_recordingEvent.Notify();
}

void CTempoSync::SetPosition(int64_t samples)
{
    std::lock_guard guard(m_callback.GetLock());
    CTransportInfo& transport = m_callback.GetTransport();
    transport.positionInSamples = samples;
    // Beats are derived from samples, which needs a sample rate. Without one only position 0 has a
    // known beat; for other positions the old beats stay.
    if (transport.sampleRate != 0.0)
        transport.positionInBeats = transport.BeatsForSamples(samples);
    else if (samples == 0)
        transport.positionInBeats = 0.0;
}

void CTempoSync::SetTempo(double bpm)
{
    {
        std::lock_guard guard(m_callback.GetLock());
        m_callback.GetTransport().tempo = bpm;
    }
    // Raised on every call, also when the tempo is unchanged.
    m_tempoEvent.Notify();
}

void CTempoSync::SetTimeSigTop(int32_t top)
{
    {
        std::lock_guard guard(m_callback.GetLock());
        m_callback.GetTransport().numerator = top;
    }
    m_timeSigEvent.Notify();
}

void CTempoSync::SetTimeSigBottom(int32_t bottom)
{
    {
        std::lock_guard guard(m_callback.GetLock());
        m_callback.GetTransport().denominator = bottom;
    }
    m_timeSigEvent.Notify();
}

bool CTempoSync::IsPlaying()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().playing;
}

bool CTempoSync::IsRecording()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().recording;
}

int64_t CTempoSync::GetPosition()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().positionInSamples;
}

double CTempoSync::GetTempo()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().tempo;
}

int32_t CTempoSync::GetTimeSigTop()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().numerator;
}

int32_t CTempoSync::GetTimeSigBottom()
{
    std::lock_guard guard(m_callback.GetLock());
    return m_callback.GetTransport().denominator;
}

void CTempoSync::SetRecordArmed(bool armed)
{
    // The exchange returns the former value, so setting the same state twice notifies once.
    if (m_recordArmed.exchange(armed) != armed)
        m_recordArmedEvent.Notify();
}

void CTempoSync::SetMTCSync(bool on)
{
    if (m_mtcSync.exchange(on) == on)
        return;
    // The receive state belongs to the audio thread, so it is not touched here; the flag asks
    // HonourResetRequests to replace it. Switching off raises the flag as well as switching on.
    m_resetMTCRequest.store(true);
    m_syncSettingsEvent.Notify();
}

void CTempoSync::SetMIDIClockSync(bool on)
{
    if (m_clockSync.exchange(on) == on)
        return;
    m_resetClockRequest.store(true);
    m_syncSettingsEvent.Notify();
}

void CTempoSync::SetMTCSend(bool on)
{
    if (m_mtcSend.exchange(on) != on)
        m_syncSettingsEvent.Notify();
}

void CTempoSync::SetMIDIClockSend(bool on)
{
    if (m_clockSend.exchange(on) != on)
        m_syncSettingsEvent.Notify();
}

void CTempoSync::HonourResetRequests() noexcept
{
    // The plain load spares blocks without a request the costlier exchange; the exchange then
    // consumes the request, so one switch change gives one reset.
    if (m_resetMTCRequest.load(std::memory_order_relaxed) && m_resetMTCRequest.exchange(false))
        m_mtc = CMTCState();
    if (m_resetClockRequest.load(std::memory_order_relaxed) && m_resetClockRequest.exchange(false))
        m_clock = CClockState();
}

void CTempoSync::OnMIDIInput(const CEvents& events, int32_t frames, double inputTime) noexcept
{
    HonourResetRequests();
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    // Seconds become frames, the unit the handlers add event times to: 2.0 s at 48000 Hz is frame
    // 96000.
    const double blockStart = inputTime * rate;
    // Taps and transport controls come as events; a quiet input (every block at rest) has none.
    if (events.GetCount() > 0) {
        HandleTapTempo(events, blockStart, rate);
        HandleTransportControls(events);
    }
    // Called even when there are no events, because ReceiveMTC also notices that time code has
    // ceased. It runs before the clock receiver, since it can set the clock's tempo estimate and
    // ask it to recount within the same block.
    if (m_mtcSync.load(std::memory_order_relaxed))
        ReceiveMTC(events, blockStart, rate);
    if (m_clockSync.load(std::memory_order_relaxed))
        ReceiveClock(events, blockStart, rate);
    // Stored last: while the events are handled, OffsetOf still needs the length of the block
    // before this one.
    m_previousFrames = frames;
}

void CTempoSync::HandleTapTempo(const CEvents& events, double blockStart, double rate) noexcept
{
    if (!m_tapTempo.IsMIDIEnabled())
        return;
    for (int i = 0; i < events.GetCount(); ++i) {
        int value = 0;
        if (MatchesControl(m_tapTempo, events.GetAt(i), value))
            HandleTap(blockStart + events.GetAt(i).GetTime(), rate);
    }
}

void CTempoSync::HandleTap(double t, double rate) noexcept
{
    const double d = t - m_tap.lastTap;
    // Taps between 0.1 and 4 seconds apart count as a tempo, which limits the result to 15 to 600
    // BPM. At 48000 Hz, 24000 frames between taps give 48000 * 60 / 24000 = 120.
    if (m_tap.hasLastTap && d > 0.1 * rate && d < 4.0 * rate) {
        double tempo = rate * 60.0 / d;
        const double estimate = m_tap.estimate;
        // A tempo within 10 % of the estimate moves it half way: 126 after 120 gives 123. A larger
        // jump is taken as it is.
        if (estimate > 0.0 && std::fabs(tempo - estimate) / estimate < 0.1)
            tempo = estimate + (tempo - estimate) * 0.5;
        m_tap.estimate = tempo;
        // The transport gets the tempo rounded to 0.1, while the estimate stays unrounded so that
        // rounding does not build up over the taps.
        StoreTempo(std::round(tempo * 10.0) * 0.1);
    } else {
        // Too short or too long a gap ends the series: this tap becomes the first of a new one,
        // and the tempo stays until the next tap.
        m_tap.estimate = 0.0;
    }
    m_tap.lastTap = t;
    m_tap.hasLastTap = true;
}

void CTempoSync::HandleTransportControls(const CEvents& events) noexcept
{
    for (int i = 0; i < events.GetCount(); ++i) {
        const IConstMIDIEvent& event = events.GetAt(i);
        int value = 0;
        // The upper half of the controller range switches on: 64 / 127 is above 0.5, 63 / 127
        // below. The tests are independent, so one event may serve several controls.
        if (MatchesControl(m_playControl, event, value))
            SetPlaying(value / 127.0 > 0.5);
        if (MatchesControl(m_recordControl, event, value))
            SetRecording(value / 127.0 > 0.5);
        if (MatchesControl(m_rewind, event, value)) {
            std::lock_guard guard(m_callback.GetLock());
            m_callback.GetTransport().positionInSamples = 0;
            m_callback.GetTransport().positionInBeats = 0.0;
        }
    }
}

void CTempoSync::SendSync(Audio::MIDI::IMIDITarget& output, int32_t frames) noexcept
{
    const bool clock = m_clockSend.load(std::memory_order_relaxed);
    const bool mtc = m_mtcSend.load(std::memory_order_relaxed);
    if (!clock && !mtc)
        return;
    CTransportInfo transport;
    {
        // One copy serves both generators, so clock and time code describe the same moment, and
        // the lock is free again while they write their events.
        std::lock_guard guard(m_callback.GetLock());
        transport = m_callback.GetTransport();
    }
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    if (clock)
        Audio::MIDI::GenerateMIDIClock(m_clockGenerator, output, &transport, frames, rate, 0.0);
    if (mtc)
        Audio::MIDI::GenerateMTC(m_mtcGenerator, output, &transport, frames, rate, 0.0);
}

void CTempoSync::StopPlayback() noexcept
{
    SetPlaying(false);
}

void CTempoSync::SetPositionDirect(int64_t samples) noexcept
{
    SetPosition(samples);
}

void CTempoSync::StoreTempo(double tempo) noexcept
{
    SetTempo(tempo);
}

double CTempoSync::OffsetOf(const IConstMIDIEvent& event) const noexcept
{
    // Events on port -2 get the previous block's length, for example 512.0 after a block of 512
    // frames. The receivers add this to the positions they set, placing the transport that much
    // further on.
    return event.GetPort() == -2 ? static_cast<double>(m_previousFrames) : 0.0;
}

} // namespace VeskExt::StandAlonePlugin
