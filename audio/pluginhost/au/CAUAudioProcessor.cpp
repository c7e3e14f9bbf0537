/*
 * Sets up a hosted Audio Unit and keeps its state in step with the host: it installs the
 * callbacks, applies sample rate, block size and bus formats, sizes the buffers, and tracks bypass
 * and latency. The constructor readies the object for the main configuration; Prepare then takes
 * the unit out of its initialised state, writes the settings, initialises it again and reads the
 * latency that sizes the bypass delay. Changes made by the unit itself arrive through property
 * listeners, which store them in atomics shared with other threads.
 */
#include "audio/pluginhost/au/CAUAudioProcessor.h"

#include <cmath>
#include <limits>

#include "platform/hosttime/HostTime.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

namespace {

constexpr uint32_t kBytesPerSample = 4;
// Bytes per buffer while no block size is known: 1024 frames of 4 bytes, the same length as
// kSliceFrames.
constexpr uint32_t kUnknownBlockBytes = 4096;

// Rounds to the nearest sample and clamps to the int32_t range: 0.5 s at 48000 Hz gives 24000.5,
// cut to 24000.
int32_t SecondsToSamples(double seconds, double sampleRate)
{
    double samples = seconds * sampleRate + 0.5;
    // Written as a negated comparison so that NaN, which fails every ordering test, gives 0 here
    // instead of reaching the cast.
    if (!(samples >= 0))
        return 0;
    if (samples >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(samples);
}

} // namespace

// Makes a zeroed list of one-channel buffers whose data pointers are still null. With no buffers
// the storage stays empty, so Get must not be dereferenced then; Count checks for that.
void CAUAudioProcessor::CBufferList::Allocate(uint32_t buffers, uint32_t bytes)
{
    storage.clear();
    if (buffers == 0)
        return;
    // AudioBufferList already contains one AudioBuffer, hence buffers - 1; the early return above
    // keeps that from wrapping. The size is rounded up to whole 64-bit words, which also align the
    // list: 56 bytes take 7 words, 60 would take 8.
    size_t size = sizeof(AU::AudioBufferList) + (buffers - 1) * sizeof(AU::AudioBuffer);
    storage.assign((size + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
    AU::AudioBufferList* list = Get();
    list->mNumberBuffers = buffers;
    for (uint32_t i = 0; i < buffers; ++i)
        list->mBuffers[i] = AU::AudioBuffer{1, bytes, nullptr};
}

// The configurations are built first because AllocateBufferLists sizes its lists from them. The
// delay starts with one channel and no latency until Prepare sets it up.
CAUAudioProcessor::CAUAudioProcessor(AU::AudioUnit unit) : m_params(unit), m_unit(unit)
{
    m_delay.Setup(1, 0);
    m_timeStamp.mHostTime = AU::AudioGetCurrentHostTime();
    m_timeStamp.mFlags = AU::kAudioTimeStampSampleTimeValid | AU::kAudioTimeStampHostTimeValid;
    m_midiBuffer.SetGrowable(false);
    BuildIOConfigurations();
    ReadBypassProperty();
    AllocateBufferLists(false);
    InstallCallbacks();
}

// Parameters are unbound and listeners removed while the unit still exists, and disposal comes
// last, so that no listener is called with a destroyed processor. Removal matches on function and
// user data, so both must be the same as when the listener was added.
CAUAudioProcessor::~CAUAudioProcessor()
{
    m_params.UnbindAll();
    if (m_bypassListenerAdded)
        (void)AU::AudioUnitRemovePropertyListenerWithUserData(m_unit, AU::kAudioUnitProperty_BypassEffect, &BypassListener, this);
    if (m_latencyListenerAdded)
        (void)AU::AudioUnitRemovePropertyListenerWithUserData(m_unit, AU::kAudioUnitProperty_Latency, &LatencyListener, this);
    Stop();
    if (m_unit)
        (void)AU::AudioComponentInstanceDispose(m_unit);
}

// Decides for the life of the object who does the bypassing. A unit without the property is
// bypassed by the host, whose delay needs the latency, so only then is the latency listened to.
void CAUAudioProcessor::ReadBypassProperty()
{
    uint32_t size = 0;
    m_hasBypassProperty = AU::AudioUnitGetPropertyInfo(m_unit, AU::kAudioUnitProperty_BypassEffect, AU::kAudioUnitScope_Global, 0,
                                                       &size, nullptr) == AU::noErr &&
                          size != 0;
    if (!m_hasBypassProperty) {
        m_latencyListenerAdded =
            AU::AudioUnitAddPropertyListener(m_unit, AU::kAudioUnitProperty_Latency, &LatencyListener, this) == AU::noErr;
        return;
    }
    // The listener is added before the first read, so a change between the two is not missed;
    // StoreBypass ignores a value it already has.
    m_bypassListenerAdded =
        AU::AudioUnitAddPropertyListener(m_unit, AU::kAudioUnitProperty_BypassEffect, &BypassListener, this) == AU::noErr;
    uint32_t value = 0;
    size = sizeof value;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_BypassEffect, AU::kAudioUnitScope_Global, 0, &value, &size) ==
            AU::noErr &&
        size != 0)
        StoreBypass(value != 0);
}

// Gives each input element its own render callback, then offers MIDI output and host transport
// callbacks. Results are ignored, so a unit that refuses one of them is still used. Each callback
// gets this as user data, so the processor must stay at one address.
void CAUAudioProcessor::InstallCallbacks()
{
    for (uint32_t k = 0; k < m_inputElements; ++k) {
        AU::AURenderCallbackStruct callback{&InputCallback, this};
        (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_SetRenderCallback, AU::kAudioUnitScope_Input, k, &callback,
                                       sizeof callback);
    }
    AU::AUMIDIOutputCallbackStruct midi{&MIDIOutputCallback, this};
    (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_MIDIOutputCallback, AU::kAudioUnitScope_Global, 0, &midi,
                                   sizeof midi);
    AU::HostCallbackInfo host{this, &BeatAndTempo, &MusicalTimeLocation, &TransportState, &TransportState2};
    (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_HostCallbacks, AU::kAudioUnitScope_Global, 0, &host,
                                   sizeof host);
}

// A negative selection means the main configuration. The reference points into m_configurations
// otherwise, so that vector must not change while it is in use.
const DSP::IIOConfiguration& CAUAudioProcessor::GetIOConfiguration() const
{
    if (m_selected >= 0)
        return m_configurations[static_cast<size_t>(m_selected)];
    return m_processInfo;
}

int32_t CAUAudioProcessor::GetTailSize() const
{
    double seconds = 0;
    uint32_t size = sizeof seconds;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_TailTime, AU::kAudioUnitScope_Global, 0, &seconds, &size) !=
        AU::noErr)
        return 0;
    // -1 stands for an endless tail. It is tested before the conversion, which would turn infinity
    // into the largest int32_t.
    if (std::isinf(seconds) || seconds < 0)
        return -1;
    return SecondsToSamples(seconds, m_sampleRate);
}

// Converts the unit's seconds at the current sample rate. A failed read, an infinite value and a
// negative one all give 0, so the result can be used as a delay length.
int32_t CAUAudioProcessor::GetLatency() const
{
    double seconds = 0;
    uint32_t size = sizeof seconds;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_Latency, AU::kAudioUnitScope_Global, 0, &seconds, &size) !=
        AU::noErr)
        return 0;
    if (std::isinf(seconds))
        return 0;
    return SecondsToSamples(seconds, m_sampleRate);
}

// Writes the rate just to elements that report another one or cannot be read, which spares the
// unit needless property changes.
void CAUAudioProcessor::UpdateSampleRates(AU::AudioUnitScope scope, uint32_t elements)
{
    for (uint32_t k = 0; k < elements; ++k) {
        double rate = 0;
        uint32_t size = sizeof rate;
        if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_SampleRate, scope, k, &rate, &size) == AU::noErr &&
            rate == m_sampleRate)
            continue;
        (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_SampleRate, scope, k, &m_sampleRate, sizeof m_sampleRate);
    }
}

void CAUAudioProcessor::WriteBusFormats()
{
    const DSP::IIOConfiguration& configuration = GetIOConfiguration();
    const AU::AudioUnitScope scopes[2] = {AU::kAudioUnitScope_Input, AU::kAudioUnitScope_Output};
    const Containers::IVector<DSP::IBusInfo>* busses[2] = {&configuration.GetInputBusses(), &configuration.GetOutputBusses()};
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < busses[side]->GetCount(); ++k) {
            // Non-interleaved data gives each channel its own buffer, so the byte counts describe
            // one channel: a stereo bus still has 4 bytes per frame, with 2 as its channel count.
            AU::AudioStreamBasicDescription format{m_sampleRate,
                                                   AU::kAudioFormatLinearPCM,
                                                   AU::kAudioFormatFlagsNativeFloatNonInterleaved,
                                                   4,
                                                   1,
                                                   4,
                                                   static_cast<uint32_t>(busses[side]->GetAt(k).GetChannelsCount()),
                                                   32,
                                                   0};
            if (AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_StreamFormat, scopes[side], static_cast<uint32_t>(k),
                                         &format, sizeof format) == AU::kAudioUnitErr_FormatNotSupported)
                m_initialised = false;
        }
    }
}

// The order matters: the rate is stored before the calls that write it, the configuration is
// selected before buffers and formats are derived from it, and the unit is initialised after all
// of them.
void CAUAudioProcessor::Prepare(const Plugin::ProcessSetup& setup, double sampleRate)
{
    // Stream formats and the maximum slice size cannot be changed on an initialised unit, so it is
    // uninitialised first.
    if (m_initialised)
        (void)AU::AudioUnitUninitialize(m_unit);
    // m_lastOffline starts as false, so the property is first written when an offline set-up
    // arrives.
    if (setup.offline != m_lastOffline) {
        m_lastOffline = setup.offline;
        uint32_t flag = setup.offline ? 1 : 0;
        (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_OfflineRender, AU::kAudioUnitScope_Global, 0, &flag,
                                       sizeof flag);
    }
    m_initialised = true;
    m_sampleRate = sampleRate;
    const ::Platform::HostTime::Timebase timebase = ::Platform::HostTime::GetTimebase();
    // Nanoseconds per sample divided by nanoseconds per tick. At 48000 Hz with a 125/3 timebase
    // that is 20833.33 * 3 / 125 = 500 ticks. An unusable timebase or rate gives 0 instead of a
    // division by zero.
    m_hostTicksPerSample = timebase.numer > 0 && sampleRate > 0
                               ? 1e9 / sampleRate * static_cast<double>(timebase.denom) / static_cast<double>(timebase.numer)
                               : 0.0;
    m_blocksToClockRead = 0;
    UpdateSampleRates(AU::kAudioUnitScope_Input, m_inputElements);
    UpdateSampleRates(AU::kAudioUnitScope_Output, m_outputElements);
    // An unknown block size is kept as 0, while the unit is told kSliceFrames; AllocateBufferLists
    // makes the same substitution.
    m_maxBlockSize = setup.maxBlockSize < 1 ? 0 : setup.maxBlockSize;
    uint32_t frames = static_cast<uint32_t>(setup.maxBlockSize < 1 ? kSliceFrames : setup.maxBlockSize);
    (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_MaximumFramesPerSlice, AU::kAudioUnitScope_Global, 0, &frames,
                                   sizeof frames);
    bool valid = setup.ioConfigurationIndex >= 0 && setup.ioConfigurationIndex < static_cast<int32_t>(m_configurations.size());
    // An index out of range falls back to the main configuration.
    m_selected = valid ? setup.ioConfigurationIndex : -1;
    AllocateBufferLists(false);
    for (DSP::CDynamicAudioStream& stream : m_work)
        stream.Resize(static_cast<int32_t>(frames));
    WriteBusFormats();
    if (AU::AudioUnitInitialize(m_unit) != AU::noErr)
        m_initialised = false;
    Start();
    Reset();
    // Repeated now that the unit is initialised, because its latency may depend on the rate and
    // formats just set; this pass also sizes the delay line.
    AllocateBufferLists(true);
}

// Rebuilds what depends on the selected configuration and block size, and reads the latency again.
// It allocates, so it belongs to set-up and not to the audio thread.
void CAUAudioProcessor::AllocateBufferLists(bool withDelay)
{
    const DSP::IIOConfiguration& configuration = GetIOConfiguration();
    uint32_t bytes = m_maxBlockSize > 0 ? static_cast<uint32_t>(m_maxBlockSize) * kBytesPerSample : kUnknownBlockBytes;
    int32_t inputs = configuration.GetInputs().GetCount();
    int32_t outputs = configuration.GetOutputs().GetCount();
    m_inputList.Allocate(static_cast<uint32_t>(inputs), bytes);
    const auto& inputBusses = configuration.GetInputBusses();
    m_inputFirstChannels.clear();
    for (int k = 0; k < inputBusses.GetCount(); ++k)
        m_inputFirstChannels.push_back(static_cast<uint32_t>(inputBusses.GetAt(k).GetFirstChannel()));
    const auto& busses = configuration.GetOutputBusses();
    m_outputLists.assign(static_cast<size_t>(busses.GetCount()), CBufferList{});
    for (int k = 0; k < busses.GetCount(); ++k)
        m_outputLists[static_cast<size_t>(k)].Allocate(static_cast<uint32_t>(busses.GetAt(k).GetChannelsCount()), bytes);
    int32_t frames = m_maxBlockSize > 0 ? m_maxBlockSize : kSliceFrames;
    // One work stream per channel of the wider side, while the delay below covers channels present
    // on both sides: 1 input and 2 outputs give 2 streams and 1 delay channel.
    m_work.resize(static_cast<size_t>(std::max(inputs, outputs)));
    for (DSP::CDynamicAudioStream& stream : m_work)
        stream.Resize(frames);
    m_latency.store(GetLatency(), std::memory_order_release);
    if (withDelay)
        m_delay.Setup(std::min(inputs, outputs), m_latency.load(std::memory_order_relaxed));
}

// Clears the unit's global state and then each input and output element, since a reset applies to
// one scope and element at a time.
void CAUAudioProcessor::Reset()
{
    m_blocksToClockRead = 0;
    (void)AU::AudioUnitReset(m_unit, AU::kAudioUnitScope_Global, 0);
    for (uint32_t k = 0; k < m_inputElements; ++k)
        (void)AU::AudioUnitReset(m_unit, AU::kAudioUnitScope_Input, k);
    for (uint32_t k = 0; k < m_outputElements; ++k)
        (void)AU::AudioUnitReset(m_unit, AU::kAudioUnitScope_Output, k);
}

// The exchange returns the old value in one atomic step, so when two threads store the same
// change, one of them sends the event.
void CAUAudioProcessor::StoreBypass(bool bypass)
{
    if (m_bypassed.exchange(bypass, std::memory_order_acq_rel) != bypass)
        m_bypassEvents.Notify();
}

void CAUAudioProcessor::SetBypass(bool bypass)
{
    if (m_hasBypassProperty) {
        uint32_t value = bypass ? 1 : 0;
        // Stored before the property is written: if the write makes BypassListener report the same
        // value, StoreBypass sees no change and sends no second event. The event below follows
        // once the unit has been told.
        bool was = m_bypassed.exchange(bypass, std::memory_order_acq_rel);
        (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_BypassEffect, AU::kAudioUnitScope_Global, 0, &value,
                                       sizeof value);
        if (was != bypass)
            m_bypassEvents.Notify();
        return;
    }
    StoreBypass(bypass);
}

// Publishes the new latency only; the delay line itself is set up in AllocateBufferLists.
void CAUAudioProcessor::LatencyListener(void* refCon, AU::AudioUnit, AU::AudioUnitPropertyID id, AU::AudioUnitScope,
                                        AU::AudioUnitElement)
{
    auto* self = static_cast<CAUAudioProcessor*>(refCon);
    if (id == AU::kAudioUnitProperty_Latency)
        self->m_latency.store(self->GetLatency(), std::memory_order_release);
}

// Picks up a bypass switched by the unit itself, for example from its own editor. The value is
// read back because the notification carries just the property's id, scope and element.
void CAUAudioProcessor::BypassListener(void* refCon, AU::AudioUnit, AU::AudioUnitPropertyID id, AU::AudioUnitScope scope,
                                       AU::AudioUnitElement)
{
    auto* self = static_cast<CAUAudioProcessor*>(refCon);
    if (id != AU::kAudioUnitProperty_BypassEffect || scope != AU::kAudioUnitScope_Global || !self->m_hasBypassProperty)
        return;
    uint32_t value = 0;
    uint32_t size = sizeof value;
    if (AU::AudioUnitGetProperty(self->m_unit, id, scope, 0, &value, &size) == AU::noErr && size != 0)
        self->StoreBypass(value != 0);
}

// An index outside the parameter list is ignored without an error.
void CAUAudioProcessor::SetParamValue(int32_t index, double value)
{
    if (index >= 0 && index < m_params.GetCount())
        m_params.GetAdapter(index).SetValue(value);
}

} // namespace Vesk::Audio::AUHost
