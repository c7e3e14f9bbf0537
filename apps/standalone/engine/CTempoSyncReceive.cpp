// The receive side of MIDI sync: MIDI time code (quarter frames, full-frame messages and the
// "@BPM" user bits) and MIDI beat clock.
#include <cmath>
#include <mutex>

#include "apps/standalone/engine/CTempoSync.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using Audio::MIDI::IConstMIDIEvent;

namespace {

bool HoldsSysExEnd(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    // Every byte is searched, because the end mark can follow data bytes in the same event.
    for (int i = 0; data != nullptr && i < event.GetSize(); ++i)
        if (data[i] == 0xF7)
            return true;
    return false;
}

bool IsMTCHeader(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    // F0 7F 7F 01 opens a universal real-time message to all devices with time code as its
    // subject. The data pointer must not be null; ReceiveMTC has checked it.
    return event.GetSize() >= 4 && data[0] == 0xF0 && data[1] == 0x7F && data[2] == 0x7F && data[3] == 0x01;
}

bool ThreeDigits(const unsigned char* c, int& value)
{
    // Reads the three characters after the first: "=120" builds 1, 12, 120. On failure the value
    // may hold the digits read so far.
    value = 0;
    for (int i = 1; i < 4; ++i) {
        if (c[i] < '0' || c[i] > '9')
            return false;
        value = value * 10 + (c[i] - '0');
    }
    return true;
}

// Indexed by the two rate bits of the hours byte in a full-frame message.
constexpr double kFrameRates[4] = {24.0, 25.0, 29.97, 30.0};

} // namespace

void CTempoSync::ReceiveMTC(const CEvents& events, double blockStart, double rate) noexcept
{
    // Quarter frames should come four to a frame, so a silence of half a frame means the sender
    // has stopped. At 48000 Hz and 24 frames per second that is 1000 samples, two quarter frames.
    // The check precedes this block's events, which would renew the time of the last message.
    if (m_mtc.running && blockStart - m_mtc.lastMessageTime >= rate / (m_mtc.frameRate * 2.0)) {
        m_mtc.running = false;
        StopPlayback();
    }
    for (int i = 0; i < events.GetCount(); ++i) {
        const IConstMIDIEvent& event = events.GetAt(i);
        const unsigned char* data = event.GetData();
        if (data == nullptr || event.GetSize() < 1)
            continue;
        // A system exclusive message arrives spread over several events: the header, a piece or
        // two of data, then the event with the end mark. The parser stage remembers how far it
        // got, also across blocks; zero means that the message is not ours. Other status bytes in
        // between leave the stage alone.
        if (data[0] == 0xF0) {
            m_mtc.parser = IsMTCHeader(event) ? 1 : 0;
        } else if (data[0] == 0xF1 && event.GetSize() >= 2) {
            // The end is looked for before the plain piece, since the last event also begins with
            // a data byte below 0x80 and would otherwise be taken for a piece.
            HandleQuarterFrame(event, blockStart, rate);
        } else if (m_mtc.parser > 0 && HoldsSysExEnd(event)) {
            HandleSysExEnd(event, rate);
        } else if (m_mtc.parser > 0 && data[0] < 0x80) {
            HandleSysExPiece(data, event.GetSize(), rate);
        }
    }
}

void CTempoSync::HandleQuarterFrame(const IConstMIDIEvent& event, double blockStart, double rate) noexcept
{
    // Only the piece number is used, not the time digits the message carries: the position comes
    // from a full-frame message or the transport and is then counted on. After piece 7 the last
    // piece becomes -1, so that piece 0 is again the next in order.
    const int piece = (event.GetData()[1] >> 4) & 7;
    const double eventOffset = event.GetTime();
    const int nextLast = piece == 7 ? -1 : piece;
    // Playback starts only at the first quarter frame after a full-frame message, which sets this
    // flag. Quarter frames without one merely keep the position counted.
    if (m_mtc.resync) {
        m_mtc.lastPiece = nextLast;
        m_mtc.offset = OffsetOf(event);
        StartFromMTC(eventOffset);
    } else {
        if (piece == m_mtc.lastPiece + 1) {
            // A piece in order moves on by a quarter of a frame: 48000 / (25 * 4) = 480 samples.
            m_mtc.position += rate / (m_mtc.frameRate * 4.0);
        } else {
            // After a gap the count can't be trusted, so the position is read anew from the
            // transport, moved to the event's place in the block. The clock receiver is asked to
            // recount as well, so both follow the same transport.
            m_mtc.position = static_cast<double>(GetPosition()) + eventOffset - m_mtc.offset;
            if (m_clockSync.load(std::memory_order_relaxed))
                m_clock.resyncFromTransport = true;
        }
        m_mtc.lastPiece = nextLast;
    }
    m_mtc.lastMessageTime = blockStart + eventOffset;
}

void CTempoSync::StartFromMTC(double eventOffset) noexcept
{
    m_mtc.resync = false;
    m_mtc.running = true;
    // The transport holds the position of the block's start, so the event's offset is taken off:
    // time code position 48000 at an event 100 frames into the block gives 47900.
    SetPositionDirect(std::llround(m_mtc.position - eventOffset) + static_cast<int64_t>(m_mtc.offset));
    SetPlaying(true);
}

void CTempoSync::HandleSysExPiece(const unsigned char* data, int size, double rate) noexcept
{
    // The stages below read four bytes, so a shorter piece gives up the message.
    if (size < 4) {
        m_mtc.parser = 0;
        return;
    }
    if (m_mtc.parser == 1) {
        m_mtc.kind = data[0];
        if (m_mtc.kind == 1) {
            const int hh = data[1];
            // The hours byte holds the rate in bits 5 and 6 and the hour in the lower five: 0x21
            // is 25 frames per second and hour 1. The frame number is still to come in the end
            // event.
            m_mtc.frameRate = kFrameRates[(hh >> 5) & 3];
            m_mtc.position = ((hh & 0x1F) * 3600.0 + data[2] * 60.0 + data[3]) * rate;
            m_mtc.parser = 2;
        } else if (m_mtc.kind == 2) {
            // User bits carry each character as two nibbles, high one first: 4 and 0 make 0x40,
            // '@'. The second character straddles two pieces, so its low nibble is added by the
            // next one.
            m_mtc.chars[0] = static_cast<unsigned char>((data[1] << 4) | (data[2] & 0x0F));
            m_mtc.chars[1] = static_cast<unsigned char>(data[3] << 4);
            m_mtc.parser = 2;
        } else {
            m_mtc.parser = 0;
        }
    } else if (m_mtc.parser == 2 && m_mtc.kind == 2) {
        m_mtc.chars[1] = static_cast<unsigned char>(m_mtc.chars[1] | (data[0] & 0x0F));
        m_mtc.chars[2] = static_cast<unsigned char>((data[1] << 4) | (data[2] & 0x0F));
        m_mtc.chars[3] = static_cast<unsigned char>(data[3] << 4);
        m_mtc.parser = 3;
    } else {
        m_mtc.parser = 0;
    }
}

void CTempoSync::HandleSysExEnd(const IConstMIDIEvent& event, double rate) noexcept
{
    const unsigned char* data = event.GetData();
    // The kind outlives its message, so the parser stage is tested with it; otherwise a message
    // cut short could be finished with old data. Two bytes are needed here, the frame number and
    // the end mark.
    if (m_mtc.kind == 1 && m_mtc.parser == 2 && event.GetSize() >= 2) {
        StopPlayback();
        // The frames complete the time: frame 5 at 25 per second and 48000 Hz adds 9600 samples.
        // The transport is then parked there, stopped, until a quarter frame starts it.
        m_mtc.position += data[0] * rate / m_mtc.frameRate;
        m_mtc.running = false;
        m_mtc.resync = true;
        m_mtc.lastPiece = -1;
        m_mtc.offset = OffsetOf(event);
        SetPositionDirect(std::llround(m_mtc.position) + static_cast<int64_t>(m_mtc.offset));
    } else if (m_mtc.kind == 2 && m_mtc.parser == 3) {
        m_mtc.chars[3] = static_cast<unsigned char>(m_mtc.chars[3] | (data[0] & 0x0F));
        HandleBPMText();
    }
    m_mtc.parser = 0;
}

void CTempoSync::HandleBPMText() noexcept
{
    const unsigned char* c = m_mtc.chars;
    int value = 0;
    // The tempo takes three messages in a row: "@BPM", "=120" and ".500" give 120 + 500 / 1000 =
    // 120.5. The first text restarts the sequence at any stage; a wrong text in a later stage
    // drops it.
    if (c[0] == '@' && c[1] == 'B' && c[2] == 'P' && c[3] == 'M') {
        m_mtc.bpmState = 1;
    } else if (m_mtc.bpmState == 1) {
        const bool valid = c[0] == '=' && ThreeDigits(c, value);
        m_mtc.bpmTempo = value;
        m_mtc.bpmState = valid ? 2 : 0;
    } else if (m_mtc.bpmState == 2) {
        if (c[0] == '.' && ThreeDigits(c, value)) {
            const double tempo = m_mtc.bpmTempo + value / 1000.0;
            // A tempo of 0 would stop every tempo-based position: it is not taken.
            if (tempo > 0.0) {
                if (m_clockSync.load(std::memory_order_relaxed)) {
                    // The announced tempo becomes the base for smoothing the measured one, and
                    // intervals gathered before it are discarded.
                    m_clock.estimate = tempo;
                    m_clock.count = 0;
                }
                StoreTempo(tempo);
            }
        }
        m_mtc.bpmState = 0;
    }
}

void CTempoSync::ReceiveClock(const CEvents& events, double blockStart, double rate) noexcept
{
    for (int i = 0; i < events.GetCount(); ++i) {
        const IConstMIDIEvent& event = events.GetAt(i);
        const unsigned char* data = event.GetData();
        if (data == nullptr || event.GetSize() < 1)
            continue;
        switch (data[0]) {
        case 0xF8: HandleTimingClock(event, blockStart, rate); break;
        case 0xFA:
            // Start and continue only arm the receiver; playback begins with the next timing
            // clock. Start counts from 0, continue goes on from the count it finds.
            m_clock.startPending = true;
            m_clock.clockCount = 0;
            m_clock.resyncFromTransport = false;
            break;
        case 0xFB: m_clock.startPending = true; break;
        case 0xFC:
            m_clock.startPending = false;
            m_clock.running = false;
            StopPlayback();
            break;
        case 0xF2:
            if (!m_clock.running && event.GetSize() >= 3) {
                // The song position is a 14-bit number of sixteenths, low byte first, at six
                // clocks each: data bytes 0x10 and 0x00 give 16 * 6 = 96 clocks, four quarter
                // notes. It is ignored while the clock runs.
                m_clock.clockCount = static_cast<int64_t>(((data[2] & 0x7F) << 7) | (data[1] & 0x7F)) * 6;
                m_clock.resyncFromTransport = false;
                m_clock.offset = OffsetOf(event);
                PlaceFromClockCount(event.GetTime(), rate, true);
            }
            break;
        default: break;
        }
    }
}

void CTempoSync::HandleTimingClock(const IConstMIDIEvent& event, double blockStart, double rate) noexcept
{
    const double eventOffset = event.GetTime();
    if (m_clock.resyncFromTransport) {
        CTransportInfo transport;
        {
            std::lock_guard guard(m_callback.GetLock());
            transport = m_callback.GetTransport();
        }
        m_clock.hasPrevious = false;
        // Carries the beats from the block's start on to this event, then turns them into clocks.
        // A quarter note has 24 clocks, so a beat of 1/8 has 12: beat 2.5 in 4/4 becomes clock 60.
        const double beats =
            transport.positionInBeats + (rate != 0.0 ? (eventOffset - m_clock.offset) * transport.tempo / (rate * 60.0) : 0.0);
        const double perBeat = transport.denominator != 0 ? 96.0 / transport.denominator : 24.0;
        m_clock.clockCount = std::llround(beats * perBeat);
        m_clock.resyncFromTransport = false;
    }
    const double t = blockStart + eventOffset;
    if (m_clock.hasPrevious) {
        // Two clocks at the same time give no usable interval and are left out.
        if (t != m_clock.previous) {
            // The index stays within the array because MeasureClockTempo sets the count back to 0
            // on every path.
            m_clock.intervals[m_clock.count++] = t - m_clock.previous;
            if (m_clock.count == kClockIntervals)
                MeasureClockTempo(rate);
        }
    } else {
        m_clock.estimate = 0.0;
        m_clock.count = 0;
    }
    m_clock.previous = t;
    m_clock.hasPrevious = true;
    if (m_clock.startPending) {
        m_clock.offset = OffsetOf(event);
        StartFromClock(eventOffset, blockStart, rate);
    }
    // A clock that has just started playback passes here too. The count goes up after placing, so
    // the first clock after a start stands for count 0.
    if (m_clock.running) {
        PlaceFromClockCount(eventOffset, rate, false);
        ++m_clock.clockCount;
    }
}

void CTempoSync::MeasureClockTempo(double rate) noexcept
{
    double mean = 0.0;
    for (double interval : m_clock.intervals)
        mean += interval;
    mean /= kClockIntervals;
    double variance = 0.0;
    for (double interval : m_clock.intervals)
        variance += (interval - mean) * (interval - mean);
    // Intervals more than four standard deviations off are dropped. With 23 intervals of 1000 and
    // one of 1240 the mean is 1010 and the limit about 192, so the late one, 230 off, goes and the
    // average is 1000.
    const double limit = 4.0 * std::sqrt(variance / kClockIntervals);
    // Inclusive: a perfectly regular clock (deviation 0) keeps all its intervals.
    double sum = 0.0;
    int kept = 0;
    for (double interval : m_clock.intervals) {
        if (std::fabs(interval - mean) <= limit) {
            sum += interval;
            ++kept;
        }
    }
    m_clock.count = 0;
    if (kept == 0 || sum <= 0.0)
        return;
    const double average = sum / kept;
    const int32_t denominator = GetTimeSigBottom();
    // Tempo counts beats of the time signature's lower number: an average of 1000 samples at 48000
    // Hz gives 120 with denominator 4 and 240 with 8.
    double tempo = denominator * rate * 60.0 * 0.25 / (average * 24.0);
    // The negated comparison also catches a tempo that is not a number.
    if (!(tempo > 0.0) || !std::isfinite(tempo))
        return;
    const double estimate = m_clock.estimate;
    // Within 8 % the estimate moves by a twentieth of the difference, which smooths jitter: 126
    // after 120 gives 120.3. A larger change is taken at once.
    if (estimate > 0.0 && std::fabs(tempo - estimate) / estimate < 0.08)
        tempo = estimate + (tempo - estimate) * 0.05;
    m_clock.estimate = tempo;
    StoreTempo(std::round(tempo * 100.0) * 0.01);
}

void CTempoSync::PlaceFromClockCount(double eventOffset, double rate, bool setSamples) noexcept
{
    // A negative count means no song position is known yet, and the transport is left as it is.
    if (m_clock.clockCount < 0 || !(rate > 0.0))
        return;
    std::lock_guard guard(m_callback.GetLock());
    CTransportInfo& transport = m_callback.GetTransport();
    const double scale = transport.denominator != 0 ? transport.denominator * 0.25 : 1.0;
    // With denominator 4, count 48 is beat 2. An event 240 frames into the block at 120 BPM and
    // 48000 Hz takes off 0.01, as the transport holds the beat of the block's start.
    const double beats = (m_clock.clockCount / 24.0 + (m_clock.offset - eventOffset) * transport.tempo / (rate * 60.0)) * scale;
    transport.positionInBeats = beats;
    // Ordinary clocks correct the beats alone and let the samples run on. With time code sync on,
    // the sample position is left to the time code.
    if (setSamples && transport.tempo != 0.0 && !m_mtcSync.load(std::memory_order_relaxed))
        transport.positionInSamples = std::llround(rate * 60.0 * beats / transport.tempo);
}

void CTempoSync::StartFromClock(double eventOffset, double blockStart, double rate) noexcept
{
    m_clock.startPending = false;
    m_clock.running = true;
    PlaceFromClockCount(eventOffset, rate, true);
    const bool mtcSync = m_mtcSync.load(std::memory_order_relaxed);
    // With both syncs running, samples come from the time code, carried on from its last message
    // to this block's start. This also rewrites the beats; HandleTimingClock places them from the
    // clock again right afterwards.
    if (mtcSync && m_mtc.running)
        SetPositionDirect(std::llround(m_mtc.position + (blockStart - m_mtc.lastMessageTime)));
    // If a full-frame message is waiting for its first quarter frame, starting playback is left to
    // StartFromMTC.
    if ((mtcSync && m_mtc.resync) || IsPlaying())
        return;
    SetPlaying(true);
}

} // namespace VeskExt::StandAlonePlugin
