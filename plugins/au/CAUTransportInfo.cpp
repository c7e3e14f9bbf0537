/*
 * Answers the core's questions about the host's transport for one block. Each getter first calls
 * the fetch method of its group, which asks the host through a callback and keeps the results in
 * mutable members, then returns the kept value. The three groups share one lock but have their own
 * fetched and valid flags, so a question about tempo does not cause a call for the transport
 * state. The two SMPTE getters use no callback: they read the time stamp given at construction.
 */
#include "plugins/au/CAUTransportInfo.h"

#include <cmath>

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;

CAUTransportInfo::CAUTransportInfo(const AU::HostCallbackInfo& host, double sampleRate, const AU::AudioTimeStamp& timeStamp)
    : m_host(host), m_sampleRate(sampleRate), m_timeStamp(timeStamp)
{
}

void CAUTransportInfo::FetchBeatAndTempo() const
{
    if (m_beatFetched)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_beatFetched)
        return;
    // The callback writes straight into the members; without one, m_beatValid stays false.
    if (m_host.beatAndTempoProc != nullptr)
        m_beatValid = m_host.beatAndTempoProc(m_host.hostUserData, &m_beat, &m_tempo) == AU::noErr;
    // A failing call may have written one of the values already, so both are cleared.
    if (!m_beatValid)
        m_beat = m_tempo = 0.0;
    // Set after a failed call too, so a host that cannot answer is not asked again for this block.
    m_beatFetched = true;
}

void CAUTransportInfo::FetchMusicalTime() const
{
    if (m_musicFetched)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_musicFetched)
        return;
    // Results go to locals first, so a failed call leaves the members at 0. The distance to the
    // next beat is required by the callback but not kept.
    if (m_host.musicalTimeLocationProc != nullptr) {
        uint32_t toNextBeat = 0;
        float numerator = 0.0f;
        uint32_t denominator = 0;
        double downBeat = 0.0;
        m_musicValid =
            m_host.musicalTimeLocationProc(m_host.hostUserData, &toNextBeat, &numerator, &denominator, &downBeat) == AU::noErr;
        if (m_musicValid) {
            // The host gives the numerator as a float, while the core takes a whole number; it is
            // rounded, not cut off.
            m_numerator = static_cast<int32_t>(std::lround(numerator));
            m_denominator = static_cast<int32_t>(denominator);
            m_downBeat = downBeat;
        }
    }
    m_musicFetched = true;
}

void CAUTransportInfo::FetchTransport() const
{
    if (m_transportFetched)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_transportFetched)
        return;
    AU::Boolean playing = 0, recording = 0, changed = 0, cycling = 0;
    double sample = 0.0, cycleStart = 0.0, cycleEnd = 0.0;
    // The second form of the callback is preferred because it also reports recording. With the
    // older form, recording stays 0 and IsRecording answers false.
    if (m_host.transportStateProc2 != nullptr)
        m_transportValid = m_host.transportStateProc2(m_host.hostUserData, &playing, &recording, &changed, &sample, &cycling,
                                                      &cycleStart, &cycleEnd) == AU::noErr;
    else if (m_host.transportStateProc != nullptr)
        m_transportValid = m_host.transportStateProc(m_host.hostUserData, &playing, &changed, &sample, &cycling, &cycleStart,
                                                     &cycleEnd) == AU::noErr;
    if (m_transportValid) {
        m_playing = playing != 0;
        m_recording = recording != 0;
        m_cycling = cycling != 0;
        m_cycleStart = cycleStart;
        m_cycleEnd = cycleEnd;
        // An infinite or NaN position has no integer value and becomes 0. The seconds come from
        // the rounded position: 22050.3 becomes 22050, which at a rate of 44100 gives 0.5.
        m_samplePosition = std::isfinite(sample) ? static_cast<int64_t>(std::llround(sample)) : 0;
        // A sample rate of 0 gives 0 seconds instead of a division by zero.
        m_seconds = m_sampleRate != 0.0 ? static_cast<double>(m_samplePosition) / m_sampleRate : 0.0;
    }
    m_transportFetched = true;
}

double CAUTransportInfo::GetTempo() const
{
    FetchBeatAndTempo();
    return m_tempo;
}

int32_t CAUTransportInfo::GetTimeSignatureNumerator() const
{
    FetchMusicalTime();
    return m_numerator;
}

int32_t CAUTransportInfo::GetTimeSignatureDenominator() const
{
    FetchMusicalTime();
    return m_denominator;
}

bool CAUTransportInfo::IsPlaying() const
{
    FetchTransport();
    return m_transportValid && m_playing;
}

bool CAUTransportInfo::IsCycleActive() const
{
    FetchTransport();
    return m_transportValid && m_cycling;
}

bool CAUTransportInfo::IsRecording() const
{
    FetchTransport();
    return m_transportValid && m_recording;
}

int64_t CAUTransportInfo::GetSamplePosition() const
{
    FetchTransport();
    return m_samplePosition;
}

double CAUTransportInfo::GetTimeInSeconds() const
{
    FetchTransport();
    return m_seconds;
}

// The position comes from the beat and tempo group, whereas the start of the bar comes from
// musical time; a host may give one without the other.
double CAUTransportInfo::GetPPQPosition() const
{
    FetchBeatAndTempo();
    return m_beat;
}

double CAUTransportInfo::GetBarStartPPQPosition() const
{
    FetchMusicalTime();
    return m_downBeat;
}

// The cycle bounds are returned whether or not cycling is on; IsCycleActive tells that.
double CAUTransportInfo::GetCycleStartPPQPosition() const
{
    FetchTransport();
    return m_cycleStart;
}

double CAUTransportInfo::GetCycleEndPPQPosition() const
{
    FetchTransport();
    return m_cycleEnd;
}

// The type is the index into the table: type 2 gives 6, and types 6 and 8 both give 10. Type 10
// gives 0, the same answer as a type outside the table.
int32_t CAUTransportInfo::FrameRateCode(uint32_t smpteType)
{
    static constexpr int32_t kCodes[12] = {1, 2, 6, 5, 3, 4, 10, 9, 10, 9, 0, 7};
    return smpteType < 12 ? kCodes[smpteType] : 0;
}

int32_t CAUTransportInfo::GetSMPTEFrameRate() const
{
    // Without this flag the SMPTE fields of the time stamp hold nothing to rely on.
    if ((m_timeStamp.mFlags & AU::kAudioTimeStampSMPTETimeValid) == 0)
        return 0;
    return FrameRateCode(m_timeStamp.mSMPTETime.mType);
}

// The part of a frame as a fraction: 20 subframes with a divisor of 80 give 0.25. Both are
// converted first, as an integer division would give 0.
double CAUTransportInfo::GetSMPTEOffset() const
{
    const AU::SMPTETime& smpte = m_timeStamp.mSMPTETime;
    if ((m_timeStamp.mFlags & AU::kAudioTimeStampSMPTETimeValid) == 0 || smpte.mSubframeDivisor == 0)
        return 0.0;
    return static_cast<double>(smpte.mSubframes) / static_cast<double>(smpte.mSubframeDivisor);
}

} // namespace VeskExt::AUPlugin
