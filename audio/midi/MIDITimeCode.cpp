#include "audio/midi/MIDITimeCode.h"

#include <cmath>
#include <cstdint>

#include "audio/midi/BlockPhase.h"
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::MIDI {

namespace {

constexpr double kFramesPerSecond = 30.0;
constexpr unsigned char kRateBits = 0x60; // 30 frames per second
// Times beyond this many seconds (about 31 years) are held there, so that every conversion to
// an integer stays defined.
constexpr double kMaxSeconds = 1.0e9;

struct TimeCode {
    std::int64_t hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

double Sanitize(double seconds)
{
    if (!(seconds > 0.0))
        return 0.0;
    return seconds < kMaxSeconds ? seconds : kMaxSeconds;
}

// Whole hours, minutes and seconds of a non-negative time; the fraction of the second in frames.
TimeCode SplitSeconds(double seconds, double& frameFraction)
{
    TimeCode code;
    const double whole = std::floor(seconds);
    const auto total = static_cast<std::int64_t>(whole);
    code.hours = total / 3600;
    code.minutes = static_cast<int>((total / 60) % 60);
    code.seconds = static_cast<int>(total % 60);
    frameFraction = (seconds - whole) * kFramesPerSecond;
    return code;
}

// A frame count of 30 belongs to the next second.
void Carry(TimeCode& code)
{
    if (code.frames < 30)
        return;
    code.frames -= 30;
    if (++code.seconds == 60) {
        code.seconds = 0;
        if (++code.minutes == 60) {
            code.minutes = 0;
            ++code.hours;
        }
    }
}

class CSender {
public:
    explicit CSender(IMIDITarget& target) : m_target(target) {}

    void Send(const unsigned char* bytes, int length, double time)
    {
        unsigned char* data = m_event.GetMutableData();
        for (int i = 0; i < 4; ++i)
            data[i] = i < length ? bytes[i] : 0;
        m_event.SetSize(length);
        m_event.SetTime(time);
        m_event.SetPort(-1);
        m_target.ReceiveEvent(m_event);
    }

    // A System Exclusive message cut into events of four bytes and a last one of the rest.
    void SendSysEx(const unsigned char* bytes, int length, double time)
    {
        for (int offset = 0; offset < length; offset += 4)
            Send(bytes + offset, length - offset < 4 ? length - offset : 4, time);
    }

private:
    IMIDITarget& m_target;
    CMIDIEvent m_event;
};

void SendUserBits(CSender& sender, const char text[4])
{
    unsigned char message[15] = {0xF0, 0x7F, 0x7F, 0x01, 0x02};
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        message[5 + 2 * i] = static_cast<unsigned char>(c >> 4);
        message[6 + 2 * i] = static_cast<unsigned char>(c & 0x0F);
    }
    message[13] = 0;
    message[14] = 0xF7;
    sender.SendSysEx(message, 15, 0.0);
}

void SendTempo(CSender& sender, double tempo)
{
    const int whole = static_cast<int>(tempo);
    // The decimals of a tempo such as 90.1 are not exact in binary; a small allowance keeps
    // them from truncating to .099.
    int thousandths = static_cast<int>((tempo - whole) * 1000.0 + 1e-6);
    if (thousandths > 999)
        thousandths = 999;
    const char bpm[4] = {'@', 'B', 'P', 'M'};
    const char integer[4] = {'=', static_cast<char>('0' + whole / 100 % 10), static_cast<char>('0' + whole / 10 % 10),
                             static_cast<char>('0' + whole % 10)};
    const char fraction[4] = {'.', static_cast<char>('0' + thousandths / 100), static_cast<char>('0' + thousandths / 10 % 10),
                              static_cast<char>('0' + thousandths % 10)};
    SendUserBits(sender, bpm);
    SendUserBits(sender, integer);
    SendUserBits(sender, fraction);
}

int PieceValue(const TimeCode& code, int piece)
{
    const auto hours = static_cast<int>(code.hours & 0x1F);
    switch (piece) {
    case 0: return code.frames & 0x0F;
    case 1: return (code.frames >> 4) & 0x01;
    case 2: return code.seconds & 0x0F;
    case 3: return (code.seconds >> 4) & 0x03;
    case 4: return code.minutes & 0x0F;
    case 5: return (code.minutes >> 4) & 0x03;
    case 6: return hours & 0x0F;
    default: return ((hours >> 4) & 0x01) | 0x06;
    }
}

// What the time code sees of the transport in one block.
struct TimeCodeBlock {
    std::int64_t length = 0; // samples
    double sampleRate = 0.0;
    double quarterFrame = 0.0;  // samples
    double transportTime = 0.0; // seconds, finite
    std::int64_t samplePosition = 0;
    bool wasPlaying = false;
    bool playing = false;
    double leadTime = 0.0; // seconds, finite
};

// Whether this block starts anew: the transport starts, the lead time changes, or the
// transport is more than a block away from where the previous block predicted (computed in
// floating point: positions come from the host and may be anything).
bool NeedsResynchronisation(const MTCState& state, const TimeCodeBlock& block)
{
    const double drift = static_cast<double>(block.samplePosition) - static_cast<double>(state.expectedPosition);
    return (block.playing && !block.wasPlaying) || std::fabs(drift) > static_cast<double>(block.length) ||
           block.leadTime != state.lastLeadTime;
}

void AnnounceTempo(MTCState& state, CSender& sender, double tempo, bool resync)
{
    if (state.tempoAnnouncements && tempo > 0.0 && tempo < 1000.0 && (resync || tempo != state.lastTempoSent)) {
        state.lastTempoSent = tempo;
        SendTempo(sender, tempo);
    }
}

// Sends the full frame of the next frame boundary and returns the phase of the first quarter
// frame after it.
double SendFullFrame(MTCState& state, CSender& sender, const TimeCodeBlock& block, double phase)
{
    double start = block.transportTime + block.leadTime;
    double base = 0.0;
    if (start < 0.0) {
        base = -start * block.sampleRate;
        start = 0.0;
    } else {
        base = block.wasPlaying ? phase : 0.0;
        start += base / block.sampleRate;
    }
    start = Sanitize(start);
    double fraction = 0.0;
    TimeCode code = SplitSeconds(start, fraction);
    const double frame = std::ceil(fraction - 15.0 / block.sampleRate);
    code.frames = frame > 0.0 ? static_cast<int>(frame) : 0;
    const double distance = code.frames - fraction;
    Carry(code);
    // clang-format off
    const unsigned char fullFrame[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01,
                                         static_cast<unsigned char>(kRateBits | (code.hours & 0x1F)),
                                         static_cast<unsigned char>(code.minutes),
                                         static_cast<unsigned char>(code.seconds),
                                         static_cast<unsigned char>(code.frames), 0xF7};
    // clang-format on
    sender.SendSysEx(fullFrame, 10, 0.0);
    state.nextPiece = 0;
    return (distance > 0.0 ? distance * block.sampleRate / kFramesPerSecond : 0.0) + base;
}

// Sends the quarter frames that fall in this block and returns the phase of the next one.
double SendQuarterFrames(MTCState& state, CSender& sender, const TimeCodeBlock& block, double phase)
{
    while (phase < static_cast<double>(block.length)) {
        double t = block.transportTime + block.leadTime + phase / block.sampleRate;
        if (t > -0.0001) {
            t = Sanitize(t);
            double fraction = 0.0;
            TimeCode code = SplitSeconds(t, fraction);
            code.frames = static_cast<int>(std::round(fraction));
            Carry(code);
            const unsigned char message[2] = {
                0xF1, static_cast<unsigned char>((state.nextPiece << 4) | PieceValue(code, state.nextPiece))};
            sender.Send(message, 2, phase);
            state.nextPiece = (state.nextPiece + 1) % 8;
        }
        phase += block.quarterFrame;
    }
    return phase;
}

} // namespace

void InitMTCState(MTCState& state, bool tempoAnnouncements)
{
    state = MTCState();
    state.tempoAnnouncements = tempoAnnouncements;
}

void ResetMTCState(MTCState& state)
{
    state.playing = false;
    state.phase = 0.0;
    state.expectedPosition = 0;
    state.nextPiece = 0;
    state.lastLeadTime = 0.0;
}

void GenerateMTC(MTCState& state, IMIDITarget& target, const DSP::ITransportInfo* transport, int blockLength, double sampleRate,
                 double leadTime)
{
    if (transport == nullptr || !(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return;
    CSender sender(target);
    TimeCodeBlock block;
    block.length = blockLength > 0 ? blockLength : 0;
    block.sampleRate = sampleRate;
    // A quarter frame every sample at the least, so that an absurd rate cannot stall the loop.
    block.quarterFrame = sampleRate >= 120.0 ? sampleRate / 120.0 : 1.0;
    block.leadTime = std::isfinite(leadTime) ? leadTime : 0.0;
    const double transportTime = transport->GetTimeInSeconds();
    block.transportTime = std::isfinite(transportTime) ? transportTime : 0.0;
    block.samplePosition = transport->GetSamplePosition();
    block.wasPlaying = state.playing;
    block.playing = transport->IsPlaying();
    state.playing = block.playing;

    double phase = state.phase;
    MoveOutOfThePast(phase, block.quarterFrame);
    const bool resync = NeedsResynchronisation(state, block);
    AnnounceTempo(state, sender, transport->GetTempo(), resync);
    if (resync)
        phase = SendFullFrame(state, sender, block, phase);

    if (block.playing) {
        phase = SendQuarterFrames(state, sender, block, phase) - static_cast<double>(block.length);
        const std::int64_t n = block.length;
        state.expectedPosition =
            block.samplePosition <= INT64_MAX - n ? block.samplePosition + n : INT64_MAX; // saturated, never wrapped
    } else {
        state.expectedPosition = block.samplePosition;
    }
    state.phase = phase;
    state.lastLeadTime = block.leadTime;
}

} // namespace Vesk::Audio::MIDI
