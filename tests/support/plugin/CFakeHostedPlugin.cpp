/*
 * Audio runs through Process, which applies gain and offset and then a ring buffer for each
 * output, as long as the latency. Prepare and Process both size those buffers through SizeLines,
 * and Reset silences them. The setters and gestures update their fields first and notify
 * afterwards, so a listener reads the new state. The plug-in saves and restores the processor's
 * gain, offset and parameters under the same keys.
 */
#include "tests/support/plugin/CFakeHostedPlugin.h"

#include <algorithm>
#include <cstdio>

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::TestSupport {

namespace {

// Shared by Serialize and DeSerialize so that the keys match: index 3 gives "param3".
std::string ParamName(int32_t index)
{
    return "param" + std::to_string(index);
}

} // namespace

// A negative paramsCount gives no parameters. The vector gets its final size here, as atomics can
// be neither copied nor moved.
CFakeAudioProcessor::CFakeAudioProcessor(int32_t inputs, int32_t outputs, int32_t paramsCount)
    : info(inputs, outputs), m_params(static_cast<size_t>(std::max(paramsCount, int32_t(0))))
{
    for (std::atomic<double>& param : m_params)
        param.store(0.0);
}

void CFakeAudioProcessor::Prepare(const Audio::Plugin::ProcessSetup& setup, double sampleRate)
{
    ++prepares;
    lastSetup = setup;
    lastSampleRate = sampleRate;
    // Takes the wider of the two output counts, so that a block of either width finds its lines
    // allocated.
    SizeLines(std::max(info.GetOutputs().GetCount(), setup.outputsCount));
}

void CFakeAudioProcessor::Reset()
{
    ++resets;
    for (std::vector<float>& line : m_lines)
        std::fill(line.begin(), line.end(), 0.0f);
}

void CFakeAudioProcessor::SetBypass(bool bypass)
{
    // Setting the current value again raises no event.
    if (bypass == bypassed)
        return;
    bypassed = bypass;
    bypassEvents.Notify();
}

void CFakeAudioProcessor::SetParamValue(int32_t index, double value)
{
    if (index >= 0 && index < GetParamsCount())
        m_params[static_cast<size_t>(index)].store(value);
}

double CFakeAudioProcessor::GetParamValue(int32_t index) const
{
    return index >= 0 && index < GetParamsCount() ? m_params[static_cast<size_t>(index)].load() : 0.0;
}

void CFakeAudioProcessor::BeginGesture(int32_t index)
{
    lastGestureParam.store(index);
    // Counts open gestures over all parameters together, so overlapping ones on different
    // parameters add up.
    openGestures.fetch_add(1);
    gestureEvents.Notify();
}

void CFakeAudioProcessor::EndGesture(int32_t index)
{
    lastGestureParam.store(index);
    // Lowered before the event, so a listener sees 0 when the last open gesture ends.
    openGestures.fetch_sub(1);
    gestureEvents.Notify();
}

void CFakeAudioProcessor::SizeLines(int32_t outputs)
{
    outputs = std::clamp(outputs, int32_t(0), kMaxChannels);
    const int32_t length = std::max(latency, int32_t(0));
    // Enough lines of the right length are kept with their contents, so calling this for every
    // block does not disturb the delay.
    if (static_cast<int32_t>(m_lines.size()) >= outputs && m_lineLength == length)
        return;
    // The line count never shrinks: going from 4 outputs to 2 keeps 4. Any change of length or
    // growth in width restarts every line from silence.
    m_lines.assign(static_cast<size_t>(std::max<size_t>(m_lines.size(), static_cast<size_t>(outputs))),
                   std::vector<float>(static_cast<size_t>(length), 0.0f));
    m_lineLength = length;
    m_linePosition = 0;
}

void CFakeAudioProcessor::Process(const Audio::DSP::CProcessData& data) noexcept
{
    ++blocks;
    // Everything seen is recorded before the early return below, so a block without outputs still
    // counts; -1 stands for a missing bus.
    seenInputs = data.inputs != nullptr ? data.inputs->GetCount() : -1;
    seenOutputs = data.outputs != nullptr ? data.outputs->GetCount() : -1;
    seenFrames = data.samplesCount;
    seenOffline = data.offline;
    seenPosition = data.transport != nullptr ? data.transport->GetSamplePosition() : std::numeric_limits<int64_t>::min();
    // Only the pointer is kept, so it is good for comparing, and for reading only while the
    // caller's vector lives.
    seenMIDI = data.midiInput;
    seenFirstMIDITime = data.midiInput != nullptr && data.midiInput->GetCount() > 0 ? data.midiInput->GetAt(0).GetTime() : -1.0;
    if (data.outputs == nullptr)
        return;
    const int32_t outs = std::min(data.outputs->GetCount(), kMaxChannels);
    // The latency is a public field that may change without a new Prepare, so the lines are
    // checked again here.
    SizeLines(outs);
    const int32_t ins = data.inputs != nullptr ? data.inputs->GetCount() : 0;
    // Every input of a frame is read before any output is written: safe in place.
    float frame[kMaxChannels];
    bool sounds = false;
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        for (int32_t o = 0; o < outs; ++o) {
            const Audio::DSP::IAudioStream* in = o < ins ? &data.inputs->GetAt(o) : nullptr;
            // An output with no matching input, or whose input has no samples, takes 0 and so
            // carries just the offset. The stride steps over the other channels of interleaved
            // data.
            frame[o] = in != nullptr && in->GetSamples() != nullptr ? in->GetSamples()[i * in->GetStride()] : 0.0f;
        }
        for (int32_t o = 0; o < outs; ++o) {
            float y = frame[o];
            // Bypass passes the input through undelayed and leaves the lines as they are; what
            // they held comes out once bypass ends.
            if (!bypassed) {
                const float wet = frame[o] * gain + offset;
                if (m_lineLength > 0) {
                    float& cell = m_lines[static_cast<size_t>(o)][static_cast<size_t>(m_linePosition)];
                    // Reading the cell before overwriting it gives the exact delay: with latency
                    // 3, the value stored at frame 0 comes out at frame 3, when the position is
                    // back at the same cell.
                    y = cell;
                    cell = wet;
                } else {
                    y = wet;
                }
            }
            Audio::DSP::IAudioStream& out = data.outputs->GetAt(o);
            out.GetSamplesForWriting()[i * out.GetStride()] = y;
            // Judged on what is written out, after the delay, so a block whose sound is still
            // inside the lines does not count.
            sounds = sounds || y != 0.0f;
        }
        // Moves once per frame, after all outputs, because the lines share one position.
        if (m_lineLength > 0 && !bypassed)
            m_linePosition = (m_linePosition + 1) % m_lineLength;
    }
    // The flag is cleared even when the samples written are all zero.
    for (int32_t o = 0; o < outs; ++o)
        data.outputs->GetAt(o).SetSilent(false);
    if (sounds && noteWhileSounding >= 0 && data.midiOutput != nullptr) {
        Audio::MIDI::CMIDIEvent note;
        note.SetSize(3);
        note.GetMutableData()[0] = 0x90;
        // The mask keeps the key within a MIDI data byte: 200 would become 72.
        note.GetMutableData()[1] = static_cast<unsigned char>(noteWhileSounding & 0x7f);
        note.GetMutableData()[2] = 100;
        (void)data.midiOutput->ReceiveEvent(note);
    }
}

char* CFakePresetsManager::GetCurrentPresetName() const
{
    // Allocated even though empty, so the caller can release it with delete[] like the path.
    char* text = new char[1];
    text[0] = '\0';
    return text;
}

char* CFakePresetsManager::GetCurrentPresetPath() const
{
    char* text = new char[currentPath.size() + 1];
    std::memcpy(text, currentPath.c_str(), currentPath.size() + 1);
    return text;
}

bool CFakePresetsManager::LoadPresetFile(const char* path, const char* applicativeContext)
{
    if (path == nullptr)
        return false;
    // The file is never opened: any path that is not null succeeds, and the fields are set before
    // the event so listeners can read them.
    currentPath = path;
    ++loads;
    lastContext = applicativeContext != nullptr ? applicativeContext : "Preset";
    presetEvents.Notify();
    return true;
}

CFakeAudioPlugin::CFakeAudioPlugin(int32_t inputs, int32_t outputs, int32_t category)
    : processor(inputs, outputs), info("Test Maker", "Fake Plug-in", "1", "", nullptr, category)
{
    s_live.fetch_add(1);
}

CFakeAudioPlugin::~CFakeAudioPlugin()
{
    s_live.fetch_sub(1);
}

bool CFakeAudioPlugin::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("gain", processor.gain);
    // The write stands before "&& ok" so that it still happens after an earlier failure; the other
    // order would skip it.
    ok = stream.WriteDouble("offset", processor.offset) && ok;
    for (int32_t i = 0; i < processor.GetParamsCount(); ++i)
        ok = stream.WriteDouble(ParamName(i).c_str(), processor.GetParamValue(i)) && ok;
    return ok;
}

bool CFakeAudioPlugin::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const char* locked = context != nullptr ? context->GetValue("host_controller_locked") : nullptr;
    // Noted before the state is read, so it is updated even when "gain" is missing.
    seenHostLock = locked != nullptr ? locked : "";
    double gain = 0.0;
    if (!stream.ReadDouble("gain", gain))
        return false;
    processor.gain = static_cast<float>(gain);
    double offset = 0.0;
    // The offset and parameters are optional: one that is missing keeps its present value.
    if (stream.ReadDouble("offset", offset))
        processor.offset = static_cast<float>(offset);
    for (int32_t i = 0; i < processor.GetParamsCount(); ++i) {
        double value = 0.0;
        if (stream.ReadDouble(ParamName(i).c_str(), value))
            processor.SetParamValue(i, value);
    }
    return true;
}

} // namespace Vesk::TestSupport
