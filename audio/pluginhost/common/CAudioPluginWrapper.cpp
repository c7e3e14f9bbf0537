/*
 * Runs a plug-in's processor at a multiple of the slot's sample rate, converting audio, MIDI and
 * transport on the way in and out. Prepare sets up the wrapped processor first, then uses its
 * channel counts to build the resamplers and buffers. Process up-samples, passes MIDI in, runs the
 * wrapped processor, passes MIDI out and down-samples; the frame count returned by the first step
 * drives all the later ones. Without resamplers, as at a ratio of 1, blocks go straight to the
 * wrapped processor. Both directions share one set of scratch streams, so the input must be
 * consumed before the output is mapped.
 */
#include "audio/pluginhost/common/CAudioPluginWrapper.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/dsp/core/COversampledTransportInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::PluginHost {

using CAudioProcessorWrapper = CAudioPluginWrapper::CAudioProcessorWrapper;

namespace {

// Block size the streams are sized for when the set-up gives none.
constexpr int32_t kDefaultBlockSize = 512;
// The MIDI buffers hold at least this many events.
constexpr int32_t kMinMIDICapacity = 2048;

// Half away from zero, then truncated.
int32_t Rounded(double value)
{
    // The cast cuts toward zero, so 2.5 gives 3 and -2.5 gives -3. The value must fit int32_t,
    // because the cast is undefined beyond that range.
    return static_cast<int32_t>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// A ratio that can be divided by: NaN and values below 1 count as 1.
double UsableRatio(double ratio)
{
    return ratio >= 1.0 ? ratio : 1.0;
}

int32_t InputsCount(const Plugin::IAudioProcessor& processor)
{
    return processor.GetIOConfiguration().GetInputs().GetCount();
}

int32_t OutputsCount(const Plugin::IAudioProcessor& processor)
{
    return processor.GetIOConfiguration().GetOutputs().GetCount();
}

void SizeStreams(CoreUtilities::TDynamicCollection<DSP::CDynamicAudioStream, DSP::IAudioStream>& streams, int32_t count,
                 int32_t frames)
{
    streams.GetVector().SetCount(count, false);
    for (DSP::CDynamicAudioStream& stream : streams.GetVector())
        stream.Resize(frames);
}

} // namespace

// The plug-in must not be null. Its processor is fetched once, here, and that pointer is used for
// the wrapper's whole life. The cast leaves m_presets null when the plug-in has no presets of its
// own, which the preset getters test for.
CAudioPluginWrapper::CAudioPluginWrapper(Plugin::IAudioPlugin* plugin, int32_t quality, double ratio)
    : m_plugin(plugin), m_presets(dynamic_cast<IHostedPluginPresets*>(plugin)),
      m_processor(plugin->GetProcessor(), quality, ratio)
{
}

CAudioPluginWrapper::~CAudioPluginWrapper()
{
    // The wrapped plug-in goes first; the processor wrapper only points at its processor.
    delete m_plugin;
}

CAudioProcessorWrapper::CAudioProcessorWrapper(Plugin::IAudioProcessor* wrapped, int32_t quality, double ratio)
    : m_wrapped(wrapped), m_ratio(ratio), m_quality(quality)
{
    // Placeholders until Prepare stores a real set-up. A negative block size is one that Prepare
    // passes on unscaled and SizeBuffers replaces with its default.
    m_setup.leading = true;
    m_setup.maxBlockSize = -1;
    m_setup.mode = Plugin::kSlotProcessMode;
    m_setup.ioConfigurationIndex = -1;
    m_setup.inputsCount = -1;
    m_setup.outputsCount = -1;
    m_setup.offline = false;
}

CAudioProcessorWrapper::~CAudioProcessorWrapper()
{
    // The owning wrapper has already deleted the plug-in when this runs, so m_wrapped must not be
    // touched here.
    FreeResamplers();
}

void CAudioProcessorWrapper::SetOfflineOversampling(int32_t quality, double ratio)
{
    // Only stored: resamplers and buffers keep their sizes until the next Prepare, although
    // GetEffectiveRatio may answer with the new ratio at once.
    m_offlineQuality = quality;
    m_offlineRatio = ratio;
}

double CAudioProcessorWrapper::GetEffectiveRatio() const
{
    // With a realtime ratio of 2 and an offline ratio of 8, offline data runs at 8; with an
    // offline ratio of 0 it runs at 2 as well.
    const double ratio = m_offline && m_offlineRatio != 0.0 ? m_offlineRatio : m_ratio;
    return UsableRatio(ratio);
}

int32_t CAudioProcessorWrapper::GetEffectiveQuality() const
{
    const int32_t quality = m_offline && m_offlineQuality >= 0 ? m_offlineQuality : m_quality;
    return std::max(quality, int32_t(0));
}

int32_t CAudioProcessorWrapper::GetTailSize() const
{
    const int32_t tail = m_wrapped->GetTailSize();
    return tail < 0 ? tail : Rounded(tail / UsableRatio(m_ratio));
}

int32_t CAudioProcessorWrapper::GetLatency() const
{
    // The wrapped latency counts high-rate samples, the other two slot-rate samples. At ratio 4, a
    // wrapped latency of 256 with conversion delays of 10 and 12 reports 64 + 22 = 86.
    return Rounded(m_wrapped->GetLatency() / GetEffectiveRatio() + m_upLatency + m_downLatency);
}

void CAudioProcessorWrapper::Prepare(const Plugin::ProcessSetup& setup, double sampleRate)
{
    m_setup = setup;
    m_sampleRate = sampleRate;
    // Must be set before the ratio is asked for, because GetEffectiveRatio chooses between the
    // realtime and offline pair by it.
    m_offline = setup.offline;
    const double r = GetEffectiveRatio();
    // At ratio 4, a block of 512 at 48000 Hz becomes 2048 at 192000 Hz. Rounding up leaves room
    // for fractions: 1.5 times 333 is 499.5, so 500 is announced.
    Plugin::ProcessSetup wrapped = setup;
    if (setup.maxBlockSize >= 0)
        wrapped.maxBlockSize = Rounded(std::ceil(r * setup.maxBlockSize));
    m_wrapped->Prepare(wrapped, r * sampleRate);
    RebuildResamplers();
    SizeBuffers(setup.maxBlockSize);
}

void CAudioProcessorWrapper::FreeResamplers()
{
    // Walks over the addresses of the two members so that both are set to null, which makes a
    // second call harmless.
    for (DSP::CResampler** resampler : {&m_upSampler, &m_downSampler}) {
        if (*resampler != nullptr)
            DSP::FreeResampler(**resampler);
        delete *resampler;
        *resampler = nullptr;
    }
}

void CAudioProcessorWrapper::RebuildResamplers()
{
    FreeResamplers();
    m_upLatency = 0.0;
    m_downLatency = 0.0;
    const double r = GetEffectiveRatio();
    // Leaves both pointers null, which Process reads as the sign to skip conversion.
    if (r == 1.0)
        return;
    m_upSampler = new DSP::CResampler;
    m_downSampler = new DSP::CResampler;
    DSP::InitResampler(*m_upSampler, InputsCount(*m_wrapped), GetEffectiveQuality());
    DSP::InitResampler(*m_downSampler, OutputsCount(*m_wrapped), GetEffectiveQuality());
    // A converter error leaves no measurable latency: count none rather than a negative one.
    m_upLatency = std::max(DSP::MeasureResamplerLatency(*m_upSampler, r), 0.0) / r;
    // Already in slot samples, while the up-sampler's delay arises at the high rate and was
    // divided by r. Both members thus share one unit and can be added.
    m_downLatency = std::max(DSP::MeasureResamplerLatency(*m_downSampler, 1.0 / r), 0.0);
}

void CAudioProcessorWrapper::SizeBuffers(int32_t blockSize)
{
    const double r = GetEffectiveRatio();
    const int32_t base = blockSize >= 0 ? blockSize : kDefaultBlockSize;
    const int32_t high = Rounded(std::ceil(r * base));
    const int32_t inputs = InputsCount(*m_wrapped);
    const int32_t outputs = OutputsCount(*m_wrapped);
    SizeStreams(m_upInputs, inputs, high);
    SizeStreams(m_upOutputs, outputs, high);
    // Serves inputs and outputs in turn, hence the larger of the two counts, at the slot's block
    // size rather than the high one.
    SizeStreams(m_scratch, std::max(inputs, outputs), base);
    m_inputMap.SetCount(inputs);
    m_outputMap.SetCount(outputs);
    // A block of 1024 reserves 4096 events; 512 or less, or an unknown size, reserves 2048.
    const int32_t capacity = std::max(4 * std::max(blockSize, int32_t(0)), kMinMIDICapacity);
    for (MIDI::CBufferMIDITarget* buffer : {&m_midiIn, &m_midiOut}) {
        buffer->Clear();
        buffer->SetEndTime(-1.0);
        buffer->Reserve(capacity);
    }
}

bool CAudioProcessorWrapper::OfflineDiffers() const
{
    const bool quality = m_offlineQuality != -1 && m_offlineQuality != m_quality;
    const bool ratio = m_offlineRatio != 0.0 && m_offlineRatio != m_ratio;
    return quality || ratio;
}

void CAudioProcessorWrapper::Process(const DSP::CProcessData& data) noexcept
{
    if (data.offline != m_offline) {
        m_offline = data.offline;
        // Preparing again in the middle of processing is costly and resets the converters, so it
        // happens only when the two modes really use different settings.
        if (OfflineDiffers()) {
            Plugin::ProcessSetup setup = m_setup;
            setup.offline = data.offline;
            Prepare(setup, m_sampleRate);
        }
    }
    if (m_upSampler == nullptr || m_downSampler == nullptr) {
        m_wrapped->Process(data);
        return;
    }

    const double r = GetEffectiveRatio();
    DSP::CProcessData work = data;
    // Held on the stack, so no heap memory is needed, and declared at this level because
    // work.transport points to it until the wrapped processor has returned.
    std::optional<DSP::COversampledTransportInfo> transport;
    if (data.transport != nullptr)
        work.transport = &transport.emplace(*data.transport, r, m_upLatency, m_sampleRate);
    const int32_t high = Rounded(std::ceil(r * data.samplesCount));
    for (DSP::CDynamicAudioStream& stream : m_upInputs.GetVector())
        stream.Resize(high);
    for (DSP::CDynamicAudioStream& stream : m_upOutputs.GetVector())
        stream.Resize(high);

    work.samplesCount = UpSample(data);
    PassMIDIIn(data, work);
    if (data.midiOutput != nullptr)
        work.midiOutput = &m_midiOut;
    work.inputs = &m_upInputs;
    work.outputs = &m_upOutputs;
    m_wrapped->Process(work);

    PassMIDIOut(data, work.samplesCount);
    DownSample(data, work.samplesCount);
}

int32_t CAudioProcessorWrapper::UpSample(const DSP::CProcessData& data) noexcept
{
    const double r = GetEffectiveRatio();
    const int32_t inputs = m_inputMap.GetCount();
    // Nothing to convert, as for an instrument without audio inputs, but the wrapped processor
    // still needs a high-rate frame count.
    if (data.inputs == nullptr || inputs == 0)
        return Rounded(data.samplesCount * r);
    auto& scratch = m_scratch.GetVector();
    for (int32_t i = 0; i < inputs; ++i) {
        DSP::IAudioStream* source = i < data.inputs->GetCount() ? &data.inputs->GetAt(i) : nullptr;
        // Contiguous samples are read in place. A stream that is strided or has no sample pointer
        // is copied to scratch first, and an input the caller does not supply becomes silence.
        if (source != nullptr && source->GetSamples() != nullptr && source->GetStride() == 1) {
            m_inputMap.SetItem(i, data.inputs, i);
            continue;
        }
        scratch[i].Resize(data.samplesCount);
        if (source != nullptr)
            DSP::CopyStream(*source, scratch[i], data.samplesCount);
        else
            DSP::ClearStream(scratch[i], data.samplesCount);
        m_inputMap.SetItem(i, &m_scratch, i);
    }
    return DSP::ProcessResampler(*m_upSampler, &m_inputMap, &m_upInputs, data.samplesCount, r);
}

void CAudioProcessorWrapper::PassMIDIIn(const DSP::CProcessData& data, DSP::CProcessData& work) noexcept
{
    const bool incoming = data.midiInput != nullptr && data.midiInput->GetCount() > 0;
    // Events of an earlier block that fell beyond it are due now even when this block has none.
    if (!incoming && m_midiIn.GetCount() == 0)
        return;
    const double r = GetEffectiveRatio();
    if (incoming) {
        for (int32_t i = 0; i < data.midiInput->GetCount(); ++i) {
            MIDI::CMIDIEvent event(data.midiInput->GetAt(i));
            // Audio leaves the up-sampler late by m_upLatency, so events are delayed equally to
            // stay aligned. With a delay of 6 and ratio 4, time 10 becomes (10 + 6) * 4 = 64.
            event.SetTime((event.GetTime() + m_upLatency) * r);
            m_midiIn.ReceiveEvent(event);
        }
    }
    m_midiIn.SetEndTime(work.samplesCount);
    work.midiInput = &m_midiIn.GetEvents();
}

void CAudioProcessorWrapper::PassMIDIOut(const DSP::CProcessData& data, int32_t frames) noexcept
{
    const double r = GetEffectiveRatio();
    if (data.midiOutput != nullptr) {
        // An event at this time would land exactly on the end of the slot's block once the
        // down-sampler's delay is added. With 2048 frames, ratio 4 and a delay of 16, the limit is
        // 1984, since 1984 / 4 + 16 = 512.
        const double end = frames - m_downLatency * r;
        m_midiOut.SetEndTime(end);
        const auto& events = m_midiOut.GetEvents();
        for (int32_t i = 0; i < events.GetCount(); ++i) {
            MIDI::CMIDIEvent event(events.GetAt(i));
            event.SetTime(event.GetTime() / r + m_downLatency);
            data.midiOutput->ReceiveEvent(event);
        }
        m_midiOut.DropBeforeAndRebase(end);
        m_midiOut.SetEndTime(-1.0);
    }
    if (m_midiIn.GetCount() > 0) {
        // Events delayed past this block stay for the next one, with times counted from its start:
        // 2100 after 2048 frames becomes 52.
        m_midiIn.DropBeforeAndRebase(frames);
        m_midiIn.SetEndTime(-1.0);
    }
}

void CAudioProcessorWrapper::DownSample(const DSP::CProcessData& data, int32_t frames) noexcept
{
    if (data.outputs == nullptr)
        return;
    const int32_t outputs = m_outputMap.GetCount();
    const int32_t n = data.samplesCount;
    auto& scratch = m_scratch.GetVector();
    bool scratchUsed = false;
    for (int32_t i = 0; i < outputs; ++i) {
        DSP::IAudioStream* target = i < data.outputs->GetCount() ? &data.outputs->GetAt(i) : nullptr;
        if (target != nullptr && target->GetSamplesForWriting() != nullptr && target->GetStride() == 1) {
            m_outputMap.SetItem(i, data.outputs, i);
            continue;
        }
        // Every wrapped output needs a destination, even one the caller has no stream for. The
        // up-sampler has finished with the scratch streams by now, so they can be reused.
        scratch[i].Resize(n);
        m_outputMap.SetItem(i, &m_scratch, i);
        scratchUsed = true;
    }
    DSP::ProcessResampler(*m_downSampler, &m_upOutputs, &m_outputMap, frames, 1.0 / GetEffectiveRatio());
    if (!scratchUsed)
        return;
    const int32_t shared = std::min(outputs, data.outputs->GetCount());
    for (int32_t i = 0; i < shared; ++i)
        if (m_outputMap.GetItem(i).source != data.outputs)
            DSP::CopyStream(scratch[i], data.outputs->GetAt(i), n);
}

} // namespace Vesk::Audio::PluginHost
