/*
 * Turns a link message, or a block already decoded, into samples, MIDI events and a sender
 * position, and writes them to the receive state. Write fills m_midi and the timeline fields from
 * the message, WriteBlock from its arguments; both end in WriteDecoded, which compares the sample
 * rates and picks a direct, a resampled or a drift-compensated path. The resampler, its latency
 * and the work buffers live on between calls, so blocks have to come in stream order.
 * m_compensating and m_copying remember the path last taken, which decides whether a crossfade is
 * due.
 */
#include "product/mixer/net/CLinkStreamDecoder.h"
#include "product/mixer/net/LinkProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"
#include "audio/midi/CMIDIDataSerializer.h"
#include "framework/core/serialization/CMemDataObject.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

using Serialization::CMemDataObject;

// libsamplerate converts within these ratios; beyond them a message gives no audio.
constexpr double kMinRatio = 1.0 / 256.0;
constexpr double kMaxRatio = 256.0;
// What one resampled message may produce per channel.
constexpr double kMaxResampledSamples = 4.0 * CLinkStreamDecoder::kMaxSamplesPerChannel;

// DecodeWavpackFrame gets this as its allocator. Ownership leaves as a raw pointer, so release
// comes after AllocateSeparate has succeeded; on failure the unique_ptr frees the object and the
// decoder gets null.
DSP::IAudioData* MakeDecodedAudio(double sampleRate, uint64_t samples, int32_t channels)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(sampleRate);
    data->SetSamplesCount(samples);
    data->SetChannelsCount(channels);
    return data->AllocateSeparate() ? data.release() : nullptr;
}

// The raw form is read within the same caps, so a message claiming more allocates nothing.
constexpr AudioDataLimits kLinkAudioLimits{CLinkStreamDecoder::kMaxChannels, CLinkStreamDecoder::kMaxSamplesPerChannel,
                                           CLinkStreamDecoder::kMaxChannels* CLinkStreamDecoder::kMaxSamplesPerChannel};

// Reads the raw form within the link's caps. A claim beyond them is told apart from an object
// that is no audio data: the first drops the connection, the second only gives no audio.
class CLinkAudioReader : public Serialization::IDeSerialize {
public:
    // The two counts are looked at before the object is read, because a null from ReadAudioData
    // alone would not say why. 64 channels go on to the read, 65 set m_beyondCaps; a missing count
    // sets nothing and is left to ReadAudioData.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int32_t channels = 0;
        int64_t count = 0;
        m_beyondCaps = (stream.ReadInt("channelsCount", channels) && channels > CLinkStreamDecoder::kMaxChannels) ||
                       (stream.ReadInt64("samplesCount", count) && count > CLinkStreamDecoder::kMaxSamplesPerChannel);
        if (!m_beyondCaps)
            m_data.reset(ReadAudioData(stream, nullptr, kLinkAudioLimits));
        return m_data != nullptr;
    }

    std::unique_ptr<CAudioData> m_data;
    bool m_beyondCaps = false;
};

// Both limits are inclusive: exactly 64 channels of 65,536 samples pass. ReadAudio needs this for
// the WavPack form, as kLinkAudioLimits is given to the raw reader alone.
bool WithinCaps(const DSP::IAudioData& audio)
{
    return audio.GetStreams().GetCount() <= CLinkStreamDecoder::kMaxChannels &&
           audio.GetSamplesCount() <= uint64_t(CLinkStreamDecoder::kMaxSamplesPerChannel);
}

} // namespace

CLinkStreamDecoder::CLinkStreamDecoder(AudioReceiveState& state, double sampleRate) : m_state(state), m_sampleRate(sampleRate) {}

CLinkStreamDecoder::~CLinkStreamDecoder()
{
    FreeResampler();
}

// m_hasResampler tells whether m_resampler holds something to release, so a second call does
// nothing. m_resamplerLatency is left as it was; WriteAudio zeroes it itself.
void CLinkStreamDecoder::FreeResampler()
{
    if (!m_hasResampler)
        return;
    DSP::FreeResampler(m_resampler);
    m_hasResampler = false;
}

// 5 is stored as 2 and -3 as 0. A running resampler is not touched here: PrepareResampler sees the
// difference when it is next called and builds a new one.
void CLinkStreamDecoder::SetResamplingQuality(int quality)
{
    m_resamplingQuality.store(std::clamp(quality, 0, 2));
}

// A correction of exactly 1.0 is what WriteCompensated tests for, so this also leads equal-rate
// messages back to the copy. The resampler, the delay line and the path flags stay, and a change
// of path still crossfades.
void CLinkStreamDecoder::ResetRatios()
{
    m_driftCorrection.store(1.0);
    m_resamplingRatio.store(1.0);
}

CLinkStreamDecoder::Result CLinkStreamDecoder::Write(const CMemDataObject& message, const System::CPreciseCPUWatch& watch)
{
    std::unique_ptr<DSP::IAudioData> audio;
    if (!ReadAudio(message, audio))
        return Result::kBeyondCaps;
    if (!audio)
        return Result::kNoAudio;
    // Reached once there is audio, so a message refused or without audio leaves m_midi and the
    // timeline fields untouched. Both reads must precede WriteDecoded, which passes their results
    // on with the samples.
    ReadMIDI(message);
    ReadTimeline(message);
    WriteDecoded(*audio, watch.GetElapsedMilliseconds());
    return Result::kWritten;
}

void CLinkStreamDecoder::ReadTimeline(const CMemDataObject& message)
{
    int32_t timeline = 0;
    int64_t position = -1;
    // Both keys and a position of 0 or more are needed; otherwise the pair falls back together to
    // 0 and -1. The number is read as a signed int, and the cast restores its upper half: -1
    // becomes 4294967295.
    const bool told =
        message.ReadInt(kTimelineKey, timeline) && message.ReadInt64(kTimelinePositionKey, position) && position >= 0;
    m_timeline = told ? static_cast<uint32_t>(timeline) : 0;
    m_senderPosition = told ? position : -1;
}

void CLinkStreamDecoder::WriteBlock(const DSP::IAudioData& audio, const Containers::IConstVector<MIDI::IConstMIDIEvent>* events,
                                    double transferMs, uint32_t timeline, int64_t senderPosition)
{
    // m_midi outlives the call, so without this the events of the previous message would be
    // written again with this block.
    m_midi.Clear();
    if (events != nullptr)
        (void)m_midi.ReceiveEvents(*events);
    m_timeline = timeline;
    m_senderPosition = senderPosition;
    WriteDecoded(audio, transferMs);
}

void CLinkStreamDecoder::WriteDecoded(const DSP::IAudioData& audio, double transferMs)
{
    const double s = audio.GetSampleRate();
    // A rate that is zero, negative, infinite or NaN gives no usable ratio; the block is dropped
    // before m_resamplingRatio changes.
    if (!std::isfinite(s) || s <= 0.0)
        return;
    // Output samples per input sample: 44,100 Hz in and 48,000 Hz out give about 1.088. The stored
    // value leaves out the drift correction, which is multiplied in further down for the
    // resampler.
    const double ratio = m_sampleRate / s;
    m_resamplingRatio.store(ratio);
    // Loaded once, since another thread may switch it between the tests below.
    const bool compensating = m_driftCompensation.load();
    if (!compensating && s == m_sampleRate)
        WriteAudio(audio, transferMs);
    else if (s == m_sampleRate)
        WriteCompensated(audio, m_driftCorrection.load(), transferMs);
    else
        WriteResampled(audio, ratio * (compensating ? m_driftCorrection.load() : 1.0), transferMs);
}

// The message's audio, WavPack first, then raw; audio beyond the caps is refused.
bool CLinkStreamDecoder::ReadAudio(const CMemDataObject& message, std::unique_ptr<DSP::IAudioData>& audio)
{
    unsigned char* data = nullptr;
    int32_t size = 0;
    if (message.ReadData("wpsAudio", data, size)) {
        const std::unique_ptr<unsigned char[]> bytes(data);
        if (bytes != nullptr)
            audio.reset(DSP::DecodeWavpackFrame(m_decodeBuffer, bytes.get(), size, &MakeDecodedAudio));
    }
    // The raw form is tried when there was no WavPack data or it gave no audio. A raw object that
    // fails for another reason than its size leaves audio null and still returns true, which Write
    // reports as kNoAudio.
    if (!audio && message.HasValue("audio")) {
        CLinkAudioReader reader;
        if (message.ReadObject("audio", reader))
            audio = std::move(reader.m_data);
        else if (reader.m_beyondCaps)
            return false;
    }
    if (audio && !WithinCaps(*audio)) {
        audio.reset();
        return false;
    }
    return true;
}

void CLinkStreamDecoder::ReadMIDI(const CMemDataObject& message)
{
    m_midi.Clear();
    MIDI::CMIDIDataSerializer midi(&m_midi);
    // A read that fails midway may have left some events behind; they are dropped, and the
    // message's audio goes on without MIDI.
    if (message.HasValue("midi") && !message.ReadObject("midi", midi))
        m_midi.Clear();
}

// Equal rates without compensation: the channels point straight into audio, with null for a silent
// one, so nothing is copied on the way to m_state.Write. Clearing m_compensating makes the next
// compensated message start afresh, with no crossfade from a path that was not running.
void CLinkStreamDecoder::WriteAudio(const DSP::IAudioData& audio, double transferMs)
{
    m_compensating = false;
    m_resamplerLatency = 0.0;
    m_state.SetResamplerLatency(0.0);
    FreeResampler();
    const auto& streams = audio.GetStreams();
    // Sized for the cap that ReadAudio enforces; a block given to WriteBlock has to keep to
    // kMaxChannels too.
    CConstChannel channels[kMaxChannels];
    for (int c = 0; c < streams.GetCount(); ++c) {
        const auto& s = streams.GetAt(c);
        channels[c] = {s.IsSilent() ? nullptr : s.GetSamples(), s.GetStride()};
    }
    const CReceiveWriteBlock block{channels,   streams.GetCount(), static_cast<int>(audio.GetSamplesCount()), &m_midi.GetEvents(),
                                   m_timeline, m_senderPosition};
    m_state.Write(block, transferMs);
}

// The resampler is kept from one message to the next because its inner state joins the blocks
// without a seam. The latency is measured at creation only, so small changes of the ratio do not
// move the delay that the samples, the MIDI times and the positions share.
void CLinkStreamDecoder::PrepareResampler(int channels, double ratio)
{
    const int quality = m_resamplingQuality.load();
    if (m_hasResampler &&
        (DSP::GetResamplerQuality(m_resampler) != quality || DSP::GetResamplerChannelsCount(m_resampler) != channels)) {
        FreeResampler();
    }
    if (!m_hasResampler) {
        DSP::InitResampler(m_resampler, channels, quality);
        m_hasResampler = true;
        m_resamplerLatency = std::max(0.0, DSP::MeasureResamplerLatency(m_resampler, ratio));
    }
}

void CLinkStreamDecoder::WriteResampled(const DSP::IAudioData& audio, double ratio, double transferMs)
{
    m_compensating = false;
    // Limited to what the state has channel names for; with no channel left, TakeInput fails and
    // the message is dropped together with its MIDI.
    const int channels = std::min(m_state.GetChannelNameCount(), audio.GetStreams().GetCount());
    const int made = Resample(audio, channels, ratio);
    if (made < 0)
        return;
    // Events move with the samples they belong to: at a ratio of 2 and a latency of 20, an event
    // at 100 goes to 220.
    for (int i = 0; i < m_midi.GetCount(); ++i)
        m_midi.GetAt(i).SetTime(m_midi.GetAt(i).GetTime() * ratio + m_resamplerLatency);
    m_state.SetResamplerLatency(m_resamplerLatency);
    CConstChannel written[kMaxChannels];
    for (int c = 0; c < channels; ++c)
        written[c] = {m_outputWork[size_t(c)].data(), 1};
    // The output is the sender's audio at this rate, later by the resampler's latency.
    const int64_t position =
        m_senderPosition >= 0 ? static_cast<int64_t>(std::llround(double(m_senderPosition) * ratio - m_resamplerLatency)) : -1;
    m_state.Write({written, channels, made, &m_midi.GetEvents(), m_timeline, position}, transferMs);
}

int CLinkStreamDecoder::Resample(const DSP::IAudioData& audio, int channels, double ratio)
{
    if (!TakeInput(audio, channels))
        return -1;
    return ResampleInput(channels, static_cast<int>(audio.GetSamplesCount()), ratio);
}

// Lays the samples out as one contiguous array per channel, whatever stride they came with: at
// stride 2, sample 3 is read from index 6. The arrays start as zeros, so a silent channel feeds
// silence and stays in step with the others.
bool CLinkStreamDecoder::TakeInput(const DSP::IAudioData& audio, int channels)
{
    const auto& streams = audio.GetStreams();
    const int n = static_cast<int>(audio.GetSamplesCount());
    if (channels < 1 || n < 0)
        return false;
    m_inputWork.resize(size_t(channels));
    for (int c = 0; c < channels; ++c) {
        const auto& s = streams.GetAt(c);
        auto& in = m_inputWork[size_t(c)];
        in.assign(size_t(n), 0.0f);
        if (!s.IsSilent() && s.GetSamples() != nullptr)
            for (int k = 0; k < n; ++k)
                in[size_t(k)] = s.GetSamples()[static_cast<ptrdiff_t>(k) * s.GetStride()];
    }
    return true;
}

int CLinkStreamDecoder::ResampleInput(int channels, int n, double ratio)
{
    // 512 samples from 44,100 to 48,000 Hz give 557.28, so room for 558 is made. The ratio test is
    // a negation so that NaN is turned away as well, and the limits come before the cast, as a
    // double outside int's range has no defined conversion.
    const double produced = std::ceil(n * ratio);
    if (!(ratio >= kMinRatio && ratio <= kMaxRatio) || produced > kMaxResampledSamples || channels < 1)
        return -1;
    const int capacity = static_cast<int>(produced);
    PrepareResampler(channels, ratio);
    m_outputWork.resize(size_t(channels));
    const float* inputs[kMaxChannels];
    float* outputs[kMaxChannels];
    for (int c = 0; c < channels; ++c) {
        m_outputWork[size_t(c)].assign(size_t(capacity), 0.0f);
        inputs[c] = m_inputWork[size_t(c)].data();
        outputs[c] = m_outputWork[size_t(c)].data();
    }
    // A negative result becomes 0, which keeps -1 for input turned away above; WriteResampled
    // still writes a block of 0 samples, with its events.
    return std::max(DSP::ProcessResamplerBuffers(m_resampler, inputs, outputs, n, capacity, ratio), 0);
}

// The last input of every channel, enough to prime a new resampler with.
void CLinkStreamDecoder::KeepForPriming(int channels, int n)
{
    // A latency of 19.5 keeps 2 * 20 + 64 = 104 samples. Short messages add up to that length,
    // then the oldest samples are cut from the front.
    const auto length = static_cast<size_t>(2.0 * std::ceil(m_resamplerLatency)) + kPrimingExtraSamples;
    m_priming.resize(size_t(channels));
    for (int c = 0; c < channels; ++c) {
        auto& kept = m_priming[size_t(c)];
        const auto& in = m_inputWork[size_t(c)];
        kept.insert(kept.end(), in.begin(), in.begin() + n);
        if (kept.size() > length)
            kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(length));
    }
}

// A resampler that takes over from the copy: made again and fed the input kept for it, its output
// thrown away, so that what it makes next lies where a resampler that ran all along would have
// put it. Its latency stays the one the copy is delayed by.
void CLinkStreamDecoder::PrimeResampler(int channels, double ratio)
{
    // PrepareResampler overwrites the latency with a new measurement, so the old one is saved and
    // put back: if DelayCopy's delay changed here, the crossfade would mix samples that do not
    // line up.
    const double latency = m_resamplerLatency;
    FreeResampler();
    PrepareResampler(channels, ratio);
    m_resamplerLatency = latency;
    const size_t kept = m_priming.empty() ? 0 : m_priming.front().size();
    const auto capacity = static_cast<int>(std::ceil(double(kept) * ratio)) + 1;
    m_outputWork.resize(size_t(channels));
    const float* inputs[kMaxChannels];
    float* outputs[kMaxChannels];
    for (int c = 0; c < channels; ++c) {
        m_priming[size_t(c)].resize(kept, 0.0f);
        m_outputWork[size_t(c)].assign(size_t(capacity), 0.0f);
        inputs[c] = m_priming[size_t(c)].data();
        outputs[c] = m_outputWork[size_t(c)].data();
    }
    if (kept > 0)
        (void)DSP::ProcessResamplerBuffers(m_resampler, inputs, outputs, static_cast<int>(kept), capacity, ratio);
}

// Equal rates under drift compensation: the resampler's output or the delayed copy of the input,
// whichever the correction asks for, crossfaded where the path changes. While the copy goes on the
// resampler rests; it is primed with the last input when it takes over.
void CLinkStreamDecoder::WriteCompensated(const DSP::IAudioData& audio, double correction, double transferMs)
{
    const int n = static_cast<int>(audio.GetSamplesCount());
    const int channels = std::min(m_state.GetChannelNameCount(), audio.GetStreams().GetCount());
    const bool wasCompensating = std::exchange(m_compensating, true);
    const bool copy = correction == 1.0;
    // The resampler rests only if the previous message was copied too. On the first compensated
    // message it runs even for a copy, as that is how DelayCopy's latency gets measured; on a
    // change to the copy it runs once more to give the crossfade something to fade from.
    const bool resting = copy && wasCompensating && m_copying;
    int made = -1;
    if (resting) {
        made = TakeInput(audio, channels) ? n : -1;
    } else if (TakeInput(audio, channels)) {
        // Must come before KeepForPriming adds this message: m_priming then ends where the input
        // resampled next begins, and no sample is fed twice.
        if (wasCompensating && m_copying)
            PrimeResampler(channels, correction);
        made = ResampleInput(channels, n, correction);
    }
    if (made < 0) {
        // The message is dropped, and the next one starts as if compensation had just been
        // switched on, without a crossfade.
        m_compensating = false;
        return;
    }
    // This and DelayCopy run on either path, so that the kept input and the delay line are up to
    // date when the path changes.
    KeepForPriming(channels, n);
    DelayCopy(channels, n);
    const bool wasCopying = std::exchange(m_copying, copy);
    const int count = copy ? n : made;
    // Both paths must hold the samples that are faded: with n at 96 and made at 97, the fade is 96
    // long instead of 128.
    if (wasCompensating && wasCopying != copy)
        Crossfade(channels, std::min({kCrossfadeSamples, n, made}), copy);
    // The copy can shift by whole samples only, so a latency of 19.4 counts as 19 there, while the
    // resampled path reports 19.4.
    const double delay = copy ? std::round(m_resamplerLatency) : m_resamplerLatency;
    for (int i = 0; i < m_midi.GetCount(); ++i)
        m_midi.GetAt(i).SetTime(m_midi.GetAt(i).GetTime() * (copy ? 1.0 : correction) + delay);
    m_state.SetResamplerLatency(delay);
    const auto& work = copy ? m_copyWork : m_outputWork;
    CConstChannel written[kMaxChannels];
    for (int c = 0; c < channels; ++c)
        written[c] = {work[size_t(c)].data(), 1};
    // The first sample written is older than the message's first by the delay: position 1000 with
    // a delay of 19 gives 981.
    const int64_t position = m_senderPosition >= 0 ? m_senderPosition - static_cast<int64_t>(std::llround(delay)) : -1;
    m_state.Write({written, channels, count, &m_midi.GetEvents(), m_timeline, position}, transferMs);
}

// The input of m_inputWork delayed by the resampler's latency in whole samples.
void CLinkStreamDecoder::DelayCopy(int channels, int n)
{
    const auto delay = static_cast<size_t>(std::max(0.0, std::round(m_resamplerLatency)));
    m_history.resize(size_t(channels));
    m_copyWork.resize(size_t(channels));
    for (int c = 0; c < channels; ++c) {
        auto& history = m_history[size_t(c)];
        history.resize(delay, 0.0f);
        const auto& in = m_inputWork[size_t(c)];
        auto& out = m_copyWork[size_t(c)];
        // With a delay of 3 and 5 new samples, out becomes h0 h1 h2 i0 i1 i2 i3 i4, the next
        // history i2 i3 i4, and out is cut to h0 h1 h2 i0 i1. The history has to be taken before
        // the cut. A message shorter than the delay works too: part of the old history then stays
        // in the new one.
        out.assign(history.begin(), history.end());
        out.insert(out.end(), in.begin(), in.end());
        history.assign(out.end() - std::ptrdiff_t(delay), out.end());
        out.resize(size_t(n));
    }
}

// The first count samples of the path taken fade in over those of the path left.
void CLinkStreamDecoder::Crossfade(int channels, int count, bool toCopy)
{
    for (int c = 0; c < channels; ++c) {
        auto& into = toCopy ? m_copyWork[size_t(c)] : m_outputWork[size_t(c)];
        const auto& from = toCopy ? m_outputWork[size_t(c)] : m_copyWork[size_t(c)];
        for (int k = 0; k < count; ++k) {
            // A count of 3 gives the weights 0.25, 0.5 and 0.75; 0 and 1 are left out, being the
            // samples on either side of the fade.
            const float w = float(k + 1) / float(count + 1);
            into[size_t(k)] = from[size_t(k)] + w * (into[size_t(k)] - from[size_t(k)]);
        }
    }
}

} // namespace Vesk::Audio::IO::TCPIO
