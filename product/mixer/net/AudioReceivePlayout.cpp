// The receive state's continuous playout: where a stream starts playing, the cover of a late
// block and the crossfade back, the splices that move the played offset towards the wanted one,
// and the latency the playout adds. Everything here runs under the buffer lock.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "product/mixer/net/AudioReceiveState.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

// The needs of a stream are trusted for splices once they span this long.
constexpr double kTrustedNeedsSeconds = 3.0;

} // namespace

void AudioReceiveState::StopPlayout()
{
    if (m_playingContinuous) {
        m_primed.store(false);
        ++m_counts.stops;
    }
    m_playingContinuous = false;
    m_cover.End();
    m_fadeLeft = 0;
    m_midiAhead = 0;
    m_midiSkipped = 0;
    m_splice = 0;
    m_offsetSeen = false;
    m_outputSamples = 0;
    m_playedSamples = 0;
    m_catchUpUntil = 0.0;
    m_linkLag = CLinkLag{};
    m_alignedLag = -1;
    m_heldLag = -1;
}

bool AudioReceiveState::ReadContinuous(const CReceiveReadBlock& block, int n, double now)
{
    m_blockLength = n;
    if (m_rings.empty() || (!m_primed.load() && !StartPlayout(n, now))) {
        CopyOut(block, n, 0);
        m_fillLevel.store(0.0);
        return false;
    }
    m_midiDelivered = 0;
    if (m_midiSkipped > 0) {
        PlayMIDI(int(std::min<int64_t>(m_midiSkipped, INT32_MAX)), 0, true, block.midi);
        m_midiSkipped = 0;
    }
    if (m_cover.IsActive() && m_fadeLeft == 0)
        TryResume(n, now, block.midi);
    else if (m_fadeLeft == 0)
        CatchUp(n, now, block.midi);
    if (m_splice != 0 && m_fadeLeft == 0)
        ApplySplice(n, block.midi);
    const int64_t start = Position();
    const bool fromReal = !m_cover.IsActive() || m_fadeLeft > 0;
    const int64_t coveredBefore = m_counts.concealed;
    Render(block, n);
    // A read played from the stream all along tells the offset it played at and what it needed.
    m_alignedLag = block.alignedLag;
    if (fromReal && m_counts.concealed == coveredBefore) {
        const double offset = now - double(start) / m_sampleRate;
        m_offsetLeast = m_offsetSeen ? std::min(m_offsetLeast, offset) : offset;
        m_offsetSeen = true;
        NoteNeed(start, n, now);
        NoteLinkLag(block, start);
        Decide(n, now);
        // A lag of the sender's other streams is kept to at once, not at the next decision.
        if (m_splice == 0 && m_fadeLeft == 0 && m_needs.GetHistorySeconds() >= kTrustedNeedsSeconds)
            (void)DecideAligned();
    } else {
        m_linkLag = CLinkLag{};
    }
    m_outputSamples += n;
    const double usual = m_lateness.GetTypical();
    m_primingLevel.store(std::max(1, static_cast<int>(std::lround((m_offset - usual) * m_sampleRate))));
    m_fillLevel.store(double(std::max(m_buffered, 0)) / double(m_primingLevel.load()));
    if (m_acceptMIDI.load() && m_midiDelivered > 0)
        m_midiActivity.store(1.0);
    else
        m_midiActivity.store(std::max(0.0, m_midiActivity.load() - n / m_midiActivityDecay));
    return true;
}

// The first start of a stream: with an automatic target once kLearnSeconds of arrivals were seen,
// at the offset their latest lateness asks for (at most the newest block's), on a block's end; with a fixed target (or a
// stream that comes faster than real time) once that much is buffered, keeping the newest.
bool AudioReceiveState::StartPlayout(int n, double now)
{
    if (m_sampleRate <= 0.0)
        return false;
    const int64_t oldest = Position();
    int64_t start = 0;
    if (m_bufferTarget.load() > 0 || m_lateness.IsFasterThanRealTime()) {
        const int level = std::max({m_bufferTarget.load(), n, m_lastPacketLength});
        if (m_buffered < level)
            return false;
        start = m_writtenSamples - level;
    } else {
        if (m_lateness.GetHistorySeconds() < kLearnSeconds)
            return false;
        const double offset = m_lateness.GetHighest() + double(std::max(n, m_lastPacketLength)) / m_sampleRate + kMarginSeconds;
        // The newest block may have come any time in the period before this read: the read
        // plays what came at the latest, and the decisions after it move it to the offset wanted.
        if (m_buffered < n)
            return false;
        start = std::min(static_cast<int64_t>(std::floor((now - offset) * m_sampleRate)), m_writtenSamples - n);
        int64_t end = 0;
        if (m_arrivalTimes.FindEndAtOrBefore(start + n, end) && end - n >= oldest)
            start = end - n;
        start = std::max(start, oldest);
    }
    m_playingContinuous = true;
    ++m_counts.starts;
    m_primed.store(true);
    m_wasPrimed = true;
    m_streamWatch.Stop();
    m_outputSamples = 0;
    m_playedSamples = 0;
    m_midiDelivered = 0;
    // What came before the start is not played, nor are its events.
    MoveTo(start, 0, nullptr);
    m_playedSamples = 0;
    m_offset = now - double(start) / m_sampleRate;
    m_wanted = m_offset;
    m_offsetSeen = false;
    m_decisionAt = now;
    m_bufferLatency = std::max(0, m_buffered - n);
    return true;
}

// Moves the read position on to position; the events of the samples passed over are delivered at
// outputOffset.
void AudioReceiveState::MoveTo(int64_t position, int outputOffset, MIDI::IMIDITarget* midi)
{
    const int skip = static_cast<int>(std::clamp<int64_t>(position - Position(), 0, m_buffered));
    PlayMIDI(skip, outputOffset, true, midi);
    m_buffered -= skip;
    m_readIndex = ReadIndexOf(Position());
    m_playedSamples += skip;
}

// The offset the recent needs ask for: the latest need leaving out the worst seconds, with the
// margin, under the ceiling; for a fixed target the usual need and the wait measured once.
double AudioReceiveState::WantedOffset(int n) const
{
    if (m_needs.IsEmpty())
        return m_offset;
    const double usual = m_needs.GetTypical();
    if (m_bufferTarget.load() > 0)
        return usual + (m_fixedWait >= 0.0 ? m_fixedWait : double(std::max(m_bufferTarget.load() - n, 0)) / m_sampleRate);
    const double room = m_rings.front().GetSize() / 2 / m_sampleRate;
    return std::min(m_needs.GetHighest(kOutlierSeconds) + kMarginSeconds, usual + std::min(kCeilingSeconds, room));
}

// While covering: once a block's worth and the margin have come, back to the stream where the
// wanted offset plays it now (dropping what is older), or at the newest that fills this read.
void AudioReceiveState::TryResume(int n, double now, MIDI::IMIDITarget* midi)
{
    const int margin = static_cast<int>(std::lround(kMarginSeconds * m_sampleRate));
    if (m_buffered < n + margin)
        return;
    NoteNeed(m_coverPosition, n, now);
    m_wanted = WantedOffset(n);
    const int64_t wanted = static_cast<int64_t>(std::floor((now - m_wanted) * m_sampleRate));
    const int64_t to = std::max(Position(), AlignedStart(std::min(wanted, m_writtenSamples - n - margin), n));
    m_counts.dropped += to - Position();
    MoveTo(to, 0, midi);
    m_fadeLeft = kCrossfadeSamples;
    m_fadeFromCover = true;
    m_offset = now - double(to) / m_sampleRate;
    m_offsetSeen = false;
    m_decisionAt = now;
    m_catchUpUntil = now + kCatchUpSeconds;
}

// Shortly after a cover the backlog that still comes in is older than the offset wanted: it is
// dropped at once, as at the resume.
void AudioReceiveState::CatchUp(int n, double now, MIDI::IMIDITarget* midi)
{
    if (now >= m_catchUpUntil)
        return;
    const int margin = static_cast<int>(std::lround(kMarginSeconds * m_sampleRate));
    const int64_t wanted = static_cast<int64_t>(std::floor((now - m_wanted) * m_sampleRate));
    const int64_t to = AlignedStart(std::min(wanted, m_writtenSamples - n - margin), n);
    if (to - Position() < std::max<int64_t>(m_shortestPacket, 1) || m_buffered < kCrossfadeSamples)
        return;
    m_fadeFrom = Position();
    m_fadeFromCover = false;
    m_fadeLeft = kCrossfadeSamples;
    m_counts.dropped += to - Position();
    MoveTo(to, 0, midi);
    m_offset = now - double(to) / m_sampleRate;
    m_offsetSeen = false;
}

// The position at or before position from which a read of n ends where a block of the stream
// ends (reads that end with the blocks need them no later than they come); position itself when
// no such block is known.
int64_t AudioReceiveState::AlignedStart(int64_t position, int n) const
{
    int64_t end = 0;
    return m_arrivalTimes.FindEndAtOrBefore(position + n, end) ? end - n : position;
}

// The splice planned: a drop moves on (when the read stays whole after it), a repeat moves back
// over samples played (when the rings still hold them); either crossfades from where it was.
void AudioReceiveState::ApplySplice(int n, MIDI::IMIDITarget* midi)
{
    const int64_t from = Position();
    // Whole blocks of the stream, so that reads keep ending where blocks end: a drop or a
    // repeat of less than a block is none. Uneven blocks end anywhere, and a splice to another
    // stream's lag must be exact: any splice does.
    const int64_t asked = std::exchange(m_splice, 0);
    const int64_t k = IsUneven() || m_spliceExact ? asked : AlignedStart(from + asked, n) - from;
    const int ring = m_rings.front().GetSize();
    if (k == 0 || (k > 0) != (asked > 0))
        return;
    const bool toBlockEnds = std::exchange(m_spliceToBlockEnds, false);
    if (k > 0) {
        if (m_buffered < k + std::max(n, kCrossfadeSamples)) {
            // The stream has not come that far: it cannot play at the lag of the sender's other
            // streams, which play at its lag instead, until its next decision.
            if (m_spliceExact && !toBlockEnds && m_linkLag.lag >= 0)
                m_heldLag = m_linkLag.lag;
            return;
        }
        MoveTo(from + k, 0, midi);
        m_counts.dropped += k;
        // The reads now need the same blocks k samples sooner after their stream time.
        if (toBlockEnds)
            m_needs.Shift(-double(k) / m_sampleRate);
    } else {
        const int64_t back = -k;
        if (back + kCrossfadeSamples > m_playedSamples || m_buffered < kCrossfadeSamples || m_buffered + back > ring - n)
            return;
        m_buffered += static_cast<int>(back);
        m_readIndex = ReadIndexOf(Position());
        m_playedSamples -= back;
        m_midiAhead += back;
        m_counts.repeated += back;
    }
    m_fadeFrom = from;
    m_fadeFromCover = false;
    m_fadeLeft = kCrossfadeSamples;
    m_offset -= double(k) / m_sampleRate;
    m_offsetSeen = false;
    ++m_counts.splices;
}

// n samples into the outputs: the stream, a crossfade into it from the path left, and the cover
// once the stream runs out.
void AudioReceiveState::Render(const CReceiveReadBlock& block, int n)
{
    int o = 0;
    while (o < n) {
        if (m_fadeLeft > 0) {
            const int run = std::min({n - o, m_fadeLeft, m_buffered});
            if (run <= 0) {
                m_fadeLeft = 0; // the stream ran out in the crossfade: the cover goes on
                if (!m_cover.IsActive())
                    BeginCover();
                continue;
            }
            FadeRun(block, o, run);
            o += run;
            if (m_fadeLeft == 0 && m_fadeFromCover)
                m_cover.End();
            continue;
        }
        if (m_cover.IsActive()) {
            CoverRun(block, o, n - o);
            return;
        }
        if (m_buffered == 0) {
            BeginCover();
            continue;
        }
        const int run = std::min(n - o, m_buffered);
        CopyRun(block, o, run);
        o += run;
    }
}

void AudioReceiveState::ConsumePlayed(int count, int outputOffset, MIDI::IMIDITarget* midi)
{
    PlayMIDI(count, outputOffset, false, midi);
    m_buffered -= count;
    m_readIndex = (m_readIndex + count) & m_rings.front().GetMask();
    m_playedSamples += count;
}

// The events of the next count stream samples, timed from outputOffset (all at it when atOnce);
// none for samples whose events a repeat already delivered.
void AudioReceiveState::PlayMIDI(int count, int outputOffset, bool atOnce, MIDI::IMIDITarget* midi)
{
    const int replayed = static_cast<int>(std::min<int64_t>(count, m_midiAhead));
    m_midiAhead -= replayed;
    if (count - replayed <= 0)
        return;
    MIDI::IMIDITarget* target = m_acceptMIDI.load() ? midi : nullptr;
    m_midiDelivered += m_midi.Play(count - replayed, outputOffset + (atOnce ? 0 : replayed), atOnce, target);
}

void AudioReceiveState::CopyRun(const CReceiveReadBlock& block, int from, int count)
{
    if (block.outputs != nullptr) {
        const bool deliver = m_acceptAudio.load();
        const int copied = deliver ? std::min(block.outputCount, static_cast<int>(m_rings.size())) : 0;
        for (int j = 0; j < block.outputCount; ++j) {
            const CChannel& out = block.outputs[j];
            float* samples = out.samples + static_cast<ptrdiff_t>(from) * out.stride;
            const int source = j < copied ? j : (copied == 1 ? 0 : -1);
            if (source < 0) {
                for (int k = 0; k < count; ++k)
                    samples[static_cast<ptrdiff_t>(k) * out.stride] = 0.0f;
                continue;
            }
            const auto& ring = m_rings[static_cast<size_t>(source)];
            const float* data = ring.GetData();
            const int mask = ring.GetMask();
            for (int k = 0; k < count; ++k)
                samples[static_cast<ptrdiff_t>(k) * out.stride] = data[(m_readIndex + k) & mask];
        }
    }
    ConsumePlayed(count, from, block.midi);
}

// Sample k of the outputs from one value per ring (frame), mapped as the stream is.
void AudioReceiveState::StoreFrame(const CReceiveReadBlock& block, int k, const float* frame) const
{
    if (block.outputs == nullptr)
        return;
    const int copied = m_acceptAudio.load() ? std::min(block.outputCount, static_cast<int>(m_rings.size())) : 0;
    for (int j = 0; j < block.outputCount; ++j) {
        const CChannel& out = block.outputs[j];
        const int source = j < copied ? j : (copied == 1 ? 0 : -1);
        out.samples[static_cast<ptrdiff_t>(k) * out.stride] = source < 0 ? 0.0f : frame[source];
    }
}

void AudioReceiveState::FadeRun(const CReceiveReadBlock& block, int from, int count)
{
    const int rings = static_cast<int>(m_rings.size());
    const int size = m_rings.front().GetSize();
    for (int k = 0; k < count; ++k) {
        const int step = kCrossfadeSamples - m_fadeLeft;
        const float w = float(step + 1) / float(kCrossfadeSamples + 1);
        const int index = (m_readIndex + k) & m_rings.front().GetMask();
        if (m_fadeFromCover) {
            m_cover.Next(m_fadeFrame.data(), rings);
        } else {
            // The path left, while the rings still hold it.
            const bool held = m_writtenSamples - m_fadeFrom <= size;
            const int left = held ? ReadIndexOf(m_fadeFrom) : index;
            for (int c = 0; c < rings; ++c)
                m_fadeFrame[size_t(c)] = m_rings[size_t(c)].GetData()[left];
            ++m_fadeFrom;
        }
        for (int c = 0; c < rings; ++c) {
            const float played = m_rings[size_t(c)].GetData()[index];
            m_frame[size_t(c)] = m_fadeFrame[size_t(c)] + w * (played - m_fadeFrame[size_t(c)]);
        }
        StoreFrame(block, from + k, m_frame.data());
        --m_fadeLeft;
    }
    ConsumePlayed(count, from, block.midi);
}

// A cover that has faded out ends the playout: the stream is gone, and starts afresh when it
// comes back.
void AudioReceiveState::CoverRun(const CReceiveReadBlock& block, int from, int count)
{
    const int rings = static_cast<int>(m_rings.size());
    for (int k = 0; k < count; ++k) {
        m_cover.Next(m_frame.data(), rings);
        StoreFrame(block, from + k, m_frame.data());
    }
    m_counts.concealed += count;
    if (m_cover.IsFadedOut())
        StopPlayout();
}

// The stream ran out: the cover starts from the last samples played (those the rings still hold),
// and counts as a dropout.
void AudioReceiveState::BeginCover()
{
    const int size = m_rings.front().GetSize();
    const int64_t held = std::max<int64_t>(0, size - m_buffered - 1);
    const int count = static_cast<int>(std::min<int64_t>({kConcealSourceSamples, m_playedSamples, held}));
    const int64_t first = Position() - count;
    m_cover.Begin(count, static_cast<int>(kConcealFullSeconds * m_sampleRate),
                  static_cast<int>(kConcealFadeSeconds * m_sampleRate),
                  [&](int c, int i) { return m_rings[size_t(c)].GetData()[ReadIndexOf(first + i)]; });
    m_coverPosition = Position();
    m_fadeLeft = 0;
    m_dropoutCount.fetch_add(1);
}

// What a read from position needed: how long after the stream time of position the block that
// completes it came. Blocks of uneven lengths end anywhere in a read: a read of them needs a
// whole block more, whichever block ended where.
void AudioReceiveState::NoteNeed(int64_t position, int n, double now)
{
    int64_t end = 0;
    double arrival = 0.0;
    if (!m_arrivalTimes.Find(position + n, end, arrival))
        return;
    const int64_t beyond = IsUneven() ? m_shortestPacket : end - position - n;
    const double need = arrival - double(end - n - beyond) / m_sampleRate;
    m_needs.Add(now, now - need);
}

// Every kDecisionSeconds: the least offset played since the last decision is the offset; beyond
// the tolerance from the wanted one, a splice of at most kSpliceSeconds moves it there.
void AudioReceiveState::Decide(int n, double now)
{
    if (now - m_decisionAt < kDecisionSeconds && !m_decideNow)
        return;
    m_decideNow = false;
    m_decisionAt = now;
    m_heldLag = -1;
    m_offset = m_offsetLeast;
    m_offsetSeen = false;
    if (m_bufferTarget.load() > 0 && m_fixedWait < 0.0 && !m_needs.IsEmpty())
        m_fixedWait = m_offset - m_needs.GetTypical();
    m_wanted = WantedOffset(n);
    m_spliceExact = false;
    m_spliceToBlockEnds = false;
    if (m_lateness.IsFasterThanRealTime() || m_needs.GetHistorySeconds() < kTrustedNeedsSeconds)
        return;
    if (DecideAligned() || DecideBlockEnds(n) || GiveBackUnevenWait())
        return;
    const double error = m_offset - m_wanted;
    if (std::fabs(error) <= kToleranceSeconds)
        return;
    // At least a block of the stream: the splice moves by whole blocks (a drop down to them,
    // a repeat up to them) unless the blocks are uneven.
    const double block = IsUneven() ? 1.0 : double(std::max<int64_t>(m_shortestPacket, 1));
    const double most = std::max(kSpliceSeconds * m_sampleRate, block);
    const double samples = std::min((std::fabs(error) - 0.5 * kToleranceSeconds) * m_sampleRate, most);
    m_splice = error > 0.0 ? static_cast<int64_t>(samples) : -static_cast<int64_t>(std::ceil(samples / block) * block);
}

// Reads of even blocks that do not end where a block ends wait for the whole block beyond them,
// as after a stretch of resampled (uneven) blocks: dropping up to where that block ends plays the
// same blocks as soon, with the samples dropped less of a wait. Only with an automatic target (a
// fixed one keeps the wait it measured). True when that decided.
bool AudioReceiveState::DecideBlockEnds(int n)
{
    if (IsUneven() || m_bufferTarget.load() > 0 || m_shortestPacket <= 0)
        return false;
    // The block the next read waits for may not have come yet (the reads play the newest block
    // but one sample): the ends of even blocks lie on the grid from any block's end before.
    int64_t end = 0;
    if (!m_arrivalTimes.FindEndAtOrBefore(Position() + n, end))
        return false;
    // Reads of n end on the blocks' ends every so many reads when they end on this grid.
    const int64_t grid = std::gcd(int64_t(n), m_shortestPacket);
    const int64_t beyond = ((end - Position() - n) % grid + grid) % grid;
    if (beyond <= 0)
        return false;
    m_splice = beyond;
    m_spliceExact = true;
    m_spliceToBlockEnds = true;
    return true;
}

// A stretch of uneven blocks waits a block more. Once the stream is even again, the stretch's needs
// are out of the window and the reads end on the blocks' ends, that block is dropped if the offset
// still holds it; a block is otherwise kept unless it passes the wanted offset by a block and half
// the tolerance, as after a start a block late. True when that decided.
bool AudioReceiveState::GiveBackUnevenWait()
{
    // The needs of the uneven reads (a block more each) leave the window a window after the last
    // uneven block.
    const bool needsEven = m_lastReadTimes.readSeconds - m_unevenAt > 2.0 * CArrivalLateness::kWindowSeconds;
    if (!needsEven || m_shortestPacket <= 0 || !std::exchange(m_unevenWaitOwed, false))
        return false;
    const double block = double(m_shortestPacket) / m_sampleRate;
    if (m_offset - m_wanted < block - 0.5 * kToleranceSeconds)
        return false;
    m_splice = m_shortestPacket;
    return true;
}

// The lag of a read that began at start: its position on the consumer's time line less the
// sender's position of the sample it began with; and the lag the wanted offset would give.
void AudioReceiveState::NoteLinkLag(const CReceiveReadBlock& block, int64_t start)
{
    int64_t sender = 0;
    uint32_t timeline = 0;
    if (block.position < 0 || !m_arrivalTimes.FindSender(start, sender, timeline)) {
        m_linkLag = CLinkLag{};
        return;
    }
    m_linkLag.timeline = timeline;
    m_linkLag.lag = block.position - sender;
    m_linkLag.needed = std::max<int64_t>(m_linkLag.lag + std::llround((m_wanted - m_offset) * m_sampleRate), m_heldLag);
    m_linkLag.held = m_heldLag >= 0;
}

// Another stream of the same sender needs more and leads: this one keeps to its lag, to the
// sample (by at most kSpliceSeconds a splice), so that they sum as the sender mixed them. True
// when that decided.
bool AudioReceiveState::DecideAligned()
{
    if (m_alignedLag < 0 || m_linkLag.lag < 0)
        return false;
    const int64_t error = m_linkLag.lag - m_alignedLag;
    const auto most = std::max<int64_t>(1, std::llround(kSpliceSeconds * m_sampleRate));
    m_splice = std::clamp(error, -most, most);
    m_spliceExact = true;
    return true;
}

// From the sender's block to its playing: how long after its usual arrival a sample is played,
// plus the sender's delay to that arrival, less one block (a block arrives after its last sample).
// The part in time is told in whole blocks of the read, on the grid of whole blocks from the
// stream's sample positions (a block rounded up only past 0.4 of it): where the two ends run
// block by block on one clock, how far apart in its period the receiver reads is not latency.
// Uneven blocks (a resampled stream) have no such grid: the part in time is told less half a
// block, the middle of where in the period the receiver may read.
double AudioReceiveState::ContinuousLatency(bool offline, double delayMs) const
{
    const double fs = m_sampleRate;
    const double parts = m_resamplerLatency + m_extraLatency;
    if (fs <= 0.0)
        return std::max(0.0, parts);
    const double block = double(m_shortestPacket > 0 ? m_shortestPacket : m_blockLength);
    const double wait = (m_offset - m_lateness.GetTypical()) * fs - block;
    if (offline || m_blockLength <= 0)
        return std::max(0.0, std::round(wait) + parts);
    const double x = wait + delayMs * 0.001 * fs;

    const int64_t q = m_blockLength;
    if (IsUneven())
        return std::max(0.0, std::round(x - 0.5 * double(q)) + parts);
    // The stream's blocks end where the sender's do; resampled stretches before may have moved
    // those ends off the multiples of the block.
    const int64_t ends = m_shortestPacket > 0 ? m_writtenSamples % std::gcd(q, m_shortestPacket) : 0;
    const double grid = double(((m_outputSamples - Position() + ends) % q + q) % q);
    const double network = grid + double(q) * std::ceil((x - grid) / double(q) - 0.4);
    return std::max(0.0, network + parts);
}

} // namespace Vesk::Audio::IO::TCPIO
