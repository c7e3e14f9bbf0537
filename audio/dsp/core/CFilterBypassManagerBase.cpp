#include "audio/dsp/core/CFilterBypassManagerBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/CMIDIEvent.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::DSP {

namespace {

// 1 divided by the single-precision value of 0.001: a fade time in ms times the rate gives the
// number of samples a crossfade lasts.
constexpr double kInverseMilliseconds = 999.999952502551;
// The latency, in samples, that the delay lines have room for beyond the filter's latency at set-up:
// a filter whose latency grows while it runs keeps its full delay without the audio thread
// allocating.
constexpr int32_t kLatencyRoom = 8192;

inline float Clamp01(float g)
{
    return g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
}

// Results whose exponent bits are all zero (denormals and zeros) are written as +0.
inline float Flush(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : x;
}

// Sample reader honouring the stride; 0 past the stream's end or for a missing stream.
struct Reader {
    const float* p = nullptr;
    int64_t stride = 0;
    int32_t count = 0;

    explicit Reader(const IAudioStream* s)
    {
        if (s && s->GetSamples()) {
            p = s->GetSamples();
            stride = s->GetStride();
            count = s->GetSamplesCount();
        }
    }
    float Get(int32_t k) const { return k < count ? p[k * stride] : 0.0f; }
};

const IAudioStream* StreamAt(const IAudioStreams* streams, int32_t index)
{
    return streams && index < streams->GetCount() ? &streams->GetAt(index) : nullptr;
}

// Runs mix(a, b, g) over n samples of every destination channel, advancing g by step after each
// sample (clamped to [0, 1]) and storing the final gain back. Channels are walked from the last to
// the first: an output may be the very stream the dry signal reads (in-place chains), and a mono
// dry signal feeds every output from channel 0, which must therefore be written last. Answers
// whether the gain is still strictly between 0 and 1.
template <class Mix>
bool RampChannels(const IAudioStreams* a, const IAudioStreams* b, IAudioStreams& out, int32_t n, float& gain, float step, Mix mix)
{
    float last = gain;
    for (int32_t j = out.GetCount() - 1; j >= 0; --j) {
        Reader ra(StreamAt(a, j));
        Reader rb(StreamAt(b, j));
        IAudioStream& o = out.GetAt(j);
        float* dst = o.GetSamplesForWriting();
        const int64_t stride = o.GetStride();
        const int32_t m = dst ? std::min(n, o.GetSamplesCount()) : 0;
        float g = gain;
        for (int32_t k = 0; k < n; ++k) {
            const float x = Flush(mix(ra.Get(k), rb.Get(k), g));
            if (k < m)
                dst[k * stride] = x;
            g = Clamp01(g + step);
        }
        last = g;
    }
    if (out.GetCount() == 0) {
        for (int32_t k = 0; k < n; ++k)
            last = Clamp01(last + step);
    }
    gain = last;
    return gain != 0.0f && gain != 1.0f;
}

int32_t FirstBusChannels(const Containers::IVector<IBusInfo>& busses, int32_t channels)
{
    return busses.GetCount() > 0 ? busses.GetAt(0).GetChannelsCount() : channels;
}

} // namespace

CFilterBypassManagerBase::CLayout CFilterBypassManagerBase::ReadLayout(const IIOConfiguration& configuration)
{
    CLayout layout;
    layout.inputs = configuration.GetInputs().GetCount();
    layout.outputs = configuration.GetOutputs().GetCount();
    layout.firstInputBus = FirstBusChannels(configuration.GetInputBusses(), layout.inputs);
    layout.firstOutputBus = FirstBusChannels(configuration.GetOutputBusses(), layout.outputs);
    return layout;
}

int32_t CFilterBypassManagerBase::InPlaceDryChannels(const CLayout& layout) noexcept
{
    // A mono input feeding several outputs goes through the map.
    if (layout.firstInputBus == 1 && layout.firstOutputBus > 1)
        return 0;
    return std::min(layout.firstInputBus, layout.firstOutputBus);
}

namespace {

// The input channels BuildDry reads: those of the main layout (the first busses), or channel 0
// alone when a mono input feeds several outputs.
int32_t DryChannels(int32_t inputs, int32_t firstInputBus, int32_t firstOutputBus)
{
    if (firstInputBus == 1 && firstOutputBus > 1)
        return std::min(inputs, 1);
    return std::max(std::min({inputs, firstInputBus, firstOutputBus}), 0);
}

} // namespace

const MIDI::IConstMIDIEvent& CFilterBypassManagerBase::CNoMIDIEvents::GetAt(int) const
{
    // Callers stay below the count, so this is never reached; answer a harmless blank event.
    static const MIDI::CMIDIEvent blank;
    return blank;
}

CFilterBypassManagerBase::CFilterBypassManagerBase(CStreamCollection* wetStreams)
    : m_wetStreams(wetStreams), m_ownWetStreams(wetStreams)
{
}

CFilterBypassManagerBase::CFilterBypassManagerBase(const CFilterBypassManagerBase& other, CStreamCollection* wetStreams)
    : m_seenAudio(other.m_seenAudio), m_filterRan(other.m_filterRan), m_latency(other.m_latency), m_filter(other.m_filter),
      m_wetStreams(wetStreams), m_ownWetStreams(wetStreams), m_sampleRate(other.m_sampleRate), m_steady(other.m_steady),
      m_gain(other.m_gain), m_step(other.m_step), m_fadeTime(other.m_fadeTime), m_engaged(other.m_engaged),
      m_routingOnly(other.m_routingOnly), m_silentOutput(other.m_silentOutput), m_fadedInputs(other.m_fadedInputs),
      m_layout(other.m_layout), m_silentInputs(other.m_silentInputs), m_delayLines(other.m_delayLines), m_dryMap(other.m_dryMap),
      m_forceSpillover(other.m_forceSpillover), m_silentWhenBypassed(other.m_silentWhenBypassed)
{
    UpdateBlockFlags();
}

void CFilterBypassManagerBase::ShareWetStreams(CStreamCollection* shared, CAudioStreamsRoom* room)
{
    // The manager's own room would leave the shared streams pointing into it when it goes.
    VESK_ASSERT(shared == nullptr || room != nullptr);
    CStreamCollection* streams = shared != nullptr ? shared : m_ownWetStreams;
    if (streams == m_wetStreams)
        return;
    m_wetStreams = streams;
    m_wetRoom = shared != nullptr && room != nullptr ? room : &m_ownWetRoom;
    if (shared != nullptr) {
        m_ownWetStreams->GetVector().SetCount(0, true);
        m_ownWetRoom.LayOut(m_ownWetStreams->GetVector(), 0);
    }
}

void CFilterBypassManagerBase::ComputeStep()
{
    if (m_fadeTime > 0.0 && m_sampleRate > 0.0) {
        m_step = static_cast<float>(kInverseMilliseconds / (m_fadeTime * m_sampleRate));
        // A crossfade never lasts less than the latency.
        if (m_latency >= 1)
            m_step = std::min(m_step, 1.0f / static_cast<float>(m_latency));
    } else {
        m_step = 0.0f;
        m_steady = 1;
    }
    if (!m_engaged)
        m_step = -m_step;
    UpdateBlockFlags();
}

void CFilterBypassManagerBase::Setup(IFilter* filter, int32_t maxBlockSize, double sampleRate)
{
    m_filter = filter;
    m_routingOnly = m_filter != nullptr && m_filter->IsRoutingOnly();
    if (m_filter)
        m_filter->SetBypassed(!m_engaged);
    m_sampleRate = sampleRate;
    m_latency = m_filter ? m_filter->GetLatency() : 0;

    m_layout = m_filter ? ReadLayout(m_filter->GetCurrentIOConfiguration()) : CLayout{};

    const int32_t inputs = m_layout.inputs;
    const int32_t outputs = m_layout.outputs;
    const int32_t dryChannels = DryChannels(inputs, m_layout.firstInputBus, m_layout.firstOutputBus);
    // A router runs as it is: it never needs the wet streams, nor a dry path. A filter whose
    // bypassed output is silence never reads its delay lines, nor does one without latency that
    // can have none before its next set-up.
    auto* leaf = dynamic_cast<CBaseCoreDSPFilter*>(m_filter);
    const bool fixedLatency = leaf != nullptr && leaf->HasSetUpOnlyLatency();
    // Nor does a filter whose output is silence keep its output (a mute: most managers of a
    // mixer).
    m_silentOutput = leaf != nullptr && leaf->HasSilentOutput();
    // A leaf resting on silence, without latency and with no MIDI to route around it (it answers
    // that for its kind), leaves a bypassed block that is the dry signal as it comes.
    const bool rests = leaf != nullptr && !m_routingOnly && fixedLatency && m_latency == 0 && leaf->RestsOnSilence() &&
                       !leaf->IsMIDIThruWhenBypassed();
    m_restingFilter = rests ? leaf : nullptr;
    auto* parallelizer = leaf == nullptr ? dynamic_cast<CFilterParallelizer*>(m_filter) : nullptr;
    m_restingParallelizer =
        parallelizer != nullptr && !m_routingOnly && !parallelizer->IsMIDIThruWhenBypassed() ? parallelizer : nullptr;
    m_inPlaceDryChannels = InPlaceDryChannels(m_layout);
    const int32_t widest = m_routingOnly ? 0 : std::max(inputs, outputs);
    const bool delaysDry = !m_routingOnly && !m_silentWhenBypassed && !(fixedLatency && m_latency <= 0);
    // A crossfade fades the input into the wet streams and runs the filter there in place: a
    // filter whose outputs come from their own channels (a parallelizer's idle pass-through of
    // sixteen inputs to a stereo output) reads only the first outputs' worth of them.
    m_fadedInputs = leaf != nullptr && leaf->HasOutputsFromOwnChannels() ? std::min(widest, outputs) : widest;
    m_wetStreams->GetVector().SetCount(m_silentOutput ? 0 : m_fadedInputs, false);
    // Only the input channels the dry signal is built from are delayed (a sub-mixer's sixteen
    // inputs give a stereo dry signal).
    m_delayLines.GetVector().SetCount(delaysDry ? dryChannels : 0, false);
    m_dryMap.SetCount(widest);
    const int32_t latency = std::max(m_latency, 0);
    if (maxBlockSize > 0) {
        m_wetRoom->LayOut(m_wetStreams->GetVector(), maxBlockSize);
        // The room for a latency that grows is held, not written: nearly no filter ever uses it.
        // A line is written up front only when it is fed from the first block on (a latency
        // now); at latency 0 it holds no history, and nothing touches its room until a latency
        // comes.
        const int32_t room = maxBlockSize + (fixedLatency ? latency : std::max(latency, kLatencyRoom));
        m_delayRoom.LayOut(m_delayLines.GetVector(), latency > 0 ? maxBlockSize + latency : 0, room);
    } else {
        for (CDynamicAudioStream& line : m_delayLines.GetVector())
            line.Resize(latency);
    }
    SetStreamsSilent(m_delayLines);

    ComputeStep();
    m_gain = m_engaged ? 1.0f : 0.0f;
    m_steady = 1;
    m_seenAudio = false;
    m_filterRan = false;
    UpdateBlockFlags();
}

void CFilterBypassManagerBase::SetFadeTime(double milliseconds)
{
    m_fadeTime = milliseconds;
    ComputeStep();
}

void CFilterBypassManagerBase::Reset()
{
    m_steady = 1;
    m_gain = m_engaged ? 1.0f : 0.0f;
    m_seenAudio = false;
    m_filterRan = false;
    UpdateBlockFlags();
}

void CFilterBypassManagerBase::SetBypassed(bool bypassed)
{
    if (m_filter)
        m_filter->SetBypassed(bypassed);
    if (m_engaged == !bypassed)
        return;
    m_engaged = !bypassed;
    m_step = -m_step;
    UpdateBlockFlags();
    // Without a fade time or before any audio the switch is immediate; a running crossfade
    // simply turns round from where it is.
    if (m_step == 0.0f || m_steady == 0 || !m_seenAudio)
        return;
    m_steady = 0;
    UpdateBlockFlags();
    if (bypassed) {
        m_gain = 1.0f;
        m_step = -std::fabs(m_step);
    } else {
        m_gain = 0.0f;
        m_step = std::fabs(m_step);
    }
}

bool CFilterBypassManagerBase::IsSpilloverEnabled() const
{
    if (m_forceSpillover)
        return true;
    return m_filter ? m_filter->IsSpilloverEnabled() : false;
}

bool CFilterBypassManagerBase::IsIdle() const
{
    if (m_engaged || m_steady == 0)
        return false;
    if (m_forceSpillover)
        return !m_filterRan;
    return !IsSpilloverEnabled() || !m_filterRan;
}

void CFilterBypassManagerBase::PrepareFilterData(const CProcessData& data, CProcessData& filterData)
{
    filterData = data;
    if (data.midiOutput && !m_engaged && m_filter->IsMIDIThruWhenBypassed()) {
        if (data.midiInput)
            data.midiOutput->ReceiveEvents(*data.midiInput);
        filterData.midiInput = &m_noMIDIEvents;
        filterData.midiOutput = &m_dummyMIDITarget;
    }
}

void CFilterBypassManagerBase::FeedDelayLines(const IAudioStreams* source, int32_t n)
{
    const int32_t count = n > 0 ? n : 0;
    for (int32_t i = 0; i < m_delayLines.GetCount(); ++i) {
        CDynamicAudioStream& line = m_delayLines.GetVector()[i];
        // The delay stays within the room set-up gave the line (the audio thread allocates
        // nothing); a latency beyond it is delayed in full from the next set-up on.
        const int32_t latency = std::clamp(m_latency, 0, std::max(line.GetCapacity() - count, 0));
        const int32_t length = line.GetSamplesCount();
        float* p = line.GetSamplesForWriting();
        // Keep the last `latency` samples: they are the history the next block starts with.
        if (latency < length)
            std::memmove(p, p + (length - latency), sizeof(float) * static_cast<size_t>(latency));
        line.Resize(count + latency);
        p = line.GetSamplesForWriting();
        if (length < latency) {
            // Fewer samples than the latency (right after Setup, or the latency grew): the
            // existing ones end the history and zeros come before them.
            std::memmove(p + (latency - length), p, sizeof(float) * static_cast<size_t>(length));
            std::memset(p, 0, sizeof(float) * static_cast<size_t>(latency - length));
        }
        float* dst = p + latency;
        const IAudioStream* s = StreamAt(source, i);
        if (!s || s->IsSilent()) {
            std::memset(dst, 0, sizeof(float) * static_cast<size_t>(count));
            continue;
        }
        Reader r(s);
        for (int32_t k = 0; k < count; ++k)
            dst[k] = r.Get(k);
    }
}

IAudioStreams* CFilterBypassManagerBase::BuildDry(IAudioStreams* source, int32_t n)
{
    IAudioStreams* dry;
    if (m_silentWhenBypassed) {
        dry = &m_silentInputs;
    } else if (m_latency > 0) {
        FeedDelayLines(source, n);
        dry = &m_delayLines;
    } else {
        dry = source ? source : &m_silentInputs;
    }

    // Fit the dry signal to the filter's main layout (its first busses when it declares busses).
    const int32_t dryCount = dry->GetCount();
    int32_t a = dryCount;
    const int32_t b = m_layout.firstInputBus;
    a = std::min(a, b);
    const int32_t c = m_layout.firstOutputBus;
    a = std::min(a, c);
    if (b == 1 && c > 1 && dryCount > 0) {
        // A mono input feeds every output.
        m_dryMap.SetCount(c);
        for (int32_t j = 0; j < c; ++j)
            m_dryMap.SetItem(j, dry, 0);
        return &m_dryMap;
    }
    if (a == dryCount)
        return dry;
    a = std::max(a, 0);
    m_dryMap.SetCount(a);
    for (int32_t j = 0; j < a; ++j)
        m_dryMap.SetItem(j, dry, j);
    return &m_dryMap;
}

IAudioStreams* CFilterBypassManagerBase::SizeWetStreams(int32_t count, int32_t n, bool clear)
{
    if (m_silentOutput) {
        m_silentWet.SetCount(count);
        m_silentWet.SetSamplesCount(n);
        m_silentWet.GetAt(0).SetSilent(true);
        return &m_silentWet;
    }
    m_wetStreams->GetVector().SetCount(count, false);
    for (CDynamicAudioStream& stream : m_wetStreams->GetVector()) {
        stream.Resize(n);
        if (clear)
            ClearStream(stream, n);
    }
    return m_wetStreams;
}

const IAudioStreams* CFilterBypassManagerBase::WetOutput() const
{
    return m_silentOutput ? nullptr : m_wetStreams;
}

void CFilterBypassManagerBase::ProcessBypassed(const CProcessData& data, CProcessData& filterData, IAudioStreams* dry,
                                               int32_t outputs, bool spillover)
{
    filterData.inputs = nullptr;
    filterData.outputs = SizeWetStreams(outputs, data.samplesCount, false);
    m_filterRan = m_filter->ProcessIfNeeded(filterData);
    if (!data.outputs)
        return;
    CopyStreamsOrClear(dry, data.outputs, data.samplesCount);
    if (spillover && WetOutput() != nullptr)
        MixStreams(WetOutput(), data.outputs, data.samplesCount);
}

void CFilterBypassManagerBase::MixCrossfade(const CProcessData& data, IAudioStreams* dry, bool spillover)
{
    bool fading;
    const IAudioStreams* wet = WetOutput();
    if (!data.outputs) {
        // Nothing to write, but the crossfade still moves on with time.
        CEmptyStreams none(0, 0);
        fading =
            RampChannels(nullptr, nullptr, none, data.samplesCount, m_gain, m_step, [](float, float, float) { return 0.0f; });
    } else if (spillover) {
        // The dry signal fades out linearly while the filter's output (its tail) is added.
        fading = RampChannels(dry, nullptr, *data.outputs, data.samplesCount, m_gain, m_step,
                              [](float d, float, float g) { return d * (1.0f - g); });
        if (wet != nullptr)
            MixStreams(wet, data.outputs, data.samplesCount);
    } else {
        // wet.g + dry.(1 - g^2): a unity filter keeps the level constant through the switch.
        fading = RampChannels(wet, dry, *data.outputs, data.samplesCount, m_gain, m_step,
                              [](float w, float d, float g) { return w * g + d * (1.0f - g * g); });
    }
    if (!fading) {
        m_steady = 1;
        UpdateBlockFlags();
    }
}

IAudioStreams* CFilterBypassManagerBase::PrepareSwitchBlock(const CProcessData& data, IAudioStreams* drySource,
                                                            CProcessData& filterData)
{
    const int32_t n = data.samplesCount;
    PrepareFilterData(data, filterData);
    m_silentInputs.SetCount(m_layout.inputs);
    m_silentInputs.SetSamplesCount(n);
    return BuildDry(drySource, n);
}

bool CFilterBypassManagerBase::ParallelizerRests(const CProcessData& data) noexcept
{
    ReadLatency();
    return m_latency == 0 && m_restingParallelizer->RestsThroughSilence(data);
}

void CFilterBypassManagerBase::RestBlock(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    if (n > 0)
        m_seenAudio = true;
    m_filterRan = false;
    if (m_restingFilter != nullptr)
        m_restingFilter->SkipRestingBlock(n);
    if (data.inputs == data.outputs ? data.outputs->GetCount() > m_inPlaceDryChannels : !DryNamesOutputs(data))
        CopyStreamsOrClear(BuildDry(data.inputs, n), data.outputs, n);
}

bool CFilterBypassManagerBase::DryNamesOutputs(const CProcessData& data) const noexcept
{
    // BuildDry's dry signal at latency 0 is the first entries of the inputs, up to both main
    // busses (a mono input feeding several outputs names none of them).
    if (m_layout.firstInputBus == 1 && m_layout.firstOutputBus > 1)
        return false;
    const int32_t outputs = data.outputs->GetCount();
    if (outputs > std::min(m_layout.firstInputBus, m_layout.firstOutputBus) || outputs > data.inputs->GetCount())
        return false;
    for (int32_t j = 0; j < outputs; ++j)
        if (&data.inputs->GetAt(j) != &data.outputs->GetAt(j))
            return false;
    return true;
}

void CFilterBypassManagerBase::ProcessSwitching(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    if (n > 0)
        m_seenAudio = true;
    if (!m_filter)
        return;
    m_filterRan = true;
    if (m_routingOnly) {
        m_filter->Process(data);
        return;
    }
    ReadLatency();
    if (m_steady != 0 && m_engaged) {
        // Engaged and steady (nearly every block): the output is the filter's alone, so the dry
        // signal is not built; only the delay lines take the block, for the history a later
        // switch needs. The filter's MIDI is its own while engaged, so it gets the block as is.
        if (!m_silentWhenBypassed && m_latency > 0)
            FeedDelayLines(data.inputs, n);
        m_filter->Process(data);
        return;
    }
    const bool spillover = IsSpilloverEnabled();
    CProcessData filterData;
    IAudioStreams* dry = PrepareSwitchBlock(data, data.inputs, filterData);

    if (m_steady != 0) {
        ProcessBypassed(data, filterData, dry, m_layout.outputs, spillover);
        return;
    }

    // Crossfading: the filter's input fades with the crossfade (on a copy of the gain, which
    // the output mix below advances), and the filter works in place on the wet streams.
    IAudioStreams* wet = SizeWetStreams(m_fadedInputs, n, true);
    if (!m_silentOutput) {
        float gain = m_gain;
        RampChannels(data.inputs, nullptr, *wet, n, gain, m_step, [](float in, float, float g) { return in * g; });
    }
    filterData.inputs = wet;
    filterData.outputs = wet;
    m_filter->Process(filterData);
    MixCrossfade(data, dry, spillover);
}

bool CFilterBypassManagerBase::ProcessSwitchingIfNeeded(const CProcessData& data) noexcept
{
    if (!m_filter)
        return false;
    if (m_routingOnly) {
        m_filterRan = m_filter->ProcessIfNeeded(data);
        return m_filterRan;
    }
    const int32_t n = data.samplesCount;
    ReadLatency();
    if (m_steady != 0 && m_engaged) {
        // As in Process: no dry signal to build; the delay lines take silence.
        if (!m_silentWhenBypassed && m_latency > 0)
            FeedDelayLines(nullptr, n);
        m_filterRan = m_filter->ProcessIfNeeded(data);
        return m_filterRan;
    }
    const bool spillover = IsSpilloverEnabled();
    CProcessData filterData;
    // The delay lines take silence: what comes out is the delayed rest of earlier input.
    IAudioStreams* dry = PrepareSwitchBlock(data, &m_silentInputs, filterData);

    if (m_steady != 0) {
        ProcessBypassed(data, filterData, dry, m_layout.outputs, spillover);
        return m_filterRan;
    }

    filterData.outputs = SizeWetStreams(m_layout.outputs, n, false);
    m_filterRan = m_filter->ProcessIfNeeded(filterData);
    MixCrossfade(data, dry, spillover);
    return m_filterRan;
}

} // namespace Vesk::Audio::DSP
