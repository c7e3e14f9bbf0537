// Construction, buses and formats, configuration matching, set-up, version, latency and tail of
// the plug; parameters are in CAUPlugParams.cpp, rendering and MIDI in CAUPlugRender.cpp,
// properties, presets and state in CAUPlugProperties.cpp.
#include "plugins/au/CAUPlug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "framework/core/system/CModulePath.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "platform/audiounit/CAUError.h"
#include "plugins/au/AUVersionNumber.h"
#include "plugins/au/CAUPlugLayoutElement.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;
using AU::AudioUnitPropertyID;
using AU::OSStatus;
namespace CF = Vesk::Platform::CF;
namespace DSP = Vesk::Audio::DSP;
namespace Plugin = Vesk::Audio::Plugin;

namespace {

// A result of 0 stands for "no such bus". NormaliseChannelPair then fills that side from the other
// one, and SetDefaultFormats leaves the element's format alone.
int BusChannels(const Vesk::Containers::IVector<DSP::IBusInfo>& buses, int index)
{
    return index < buses.GetCount() ? buses.GetAt(index).GetChannelsCount() : 0;
}

// A side that declares no buses is treated as one bus holding all its channels: a total of 2 gives
// {2}, a total of 0 an empty list.
std::vector<int> BusList(const Vesk::Containers::IVector<DSP::IBusInfo>& buses, int total)
{
    std::vector<int> counts;
    for (int i = 0; i < buses.GetCount(); ++i)
        counts.push_back(buses.GetAt(i).GetChannelsCount());
    if (counts.empty() && total > 0)
        counts.push_back(total);
    return counts;
}

} // namespace

// The order of the steps matters. The bus counts, formats and channel table are read from the
// core, so the plug-in is made first, and the default formats need the buses to exist. The
// listeners and the timer are added last, once the members they work on are set up.
CAUPlug::CAUPlug(AU::AudioComponentInstance instance, const AU::AudioComponentDescription& description,
                 const CAUProductEntry& entry)
    : CAUMIDIEffectBase(instance, description, false), m_hostLive(IsHostLive(Vesk::System::CModulePath().GetFileName())),
      m_midiProcessor(description.componentType == AU::FourCC("aumi")), m_shortEvent(), m_sysexEvent()
{
    const Plugin::CAudioPluginCreationRecord record = entry.makeRecord();
    m_plugin =
        std::make_unique<Plugin::CAudioPluginFromCore>(new Plugin::CAudioPluginInternals(record, kFormatName, entry.services));
    // Filled before CreateBuses, because CreateElement passes these lists to the elements it
    // makes.
    if (m_hostLive) {
        m_inputLayoutTags.assign(1, 0);
        m_outputLayoutTags.assign(1, 0);
    }
    m_blockMIDI.SetCapacity(kMIDIEventsCapacity);
    AU::AudioTimeStamp start{};
    // NaN compares equal to no number, so no real sample time can be taken for this starting
    // value.
    start.mSampleTime = std::nan("");
    SetCurrentRenderTime(start);
    CreateBuses();
    SetDefaultFormats();
    const DSP::IIOConfiguration& main = GetInternals().GetDSPCore()->GetProcessInfo();
    // Input and output can share buffers just when there is one bus on either side and the channel
    // counts agree.
    SetProcessesInPlace(GetBusCount(AU::kAudioUnitScope_Input) == 1 && GetBusCount(AU::kAudioUnitScope_Output) == 1 &&
                        main.GetInputs().GetCount() == main.GetOutputs().GetCount());
    BindParameters();
    // First sizes, from the process info; OnIOConfigurationChanged sets them again for the
    // configuration in use.
    m_inputStreams.resize(static_cast<size_t>(main.GetInputs().GetCount()));
    m_outputStreams.resize(static_cast<size_t>(main.GetOutputs().GetCount()));
    BuildChannelTable();
    m_timers = &GetInternals().GetTimerProvider();
    // Adapter 0 is the bypass parameter, the one OnBypassParamChanged reads and SetBypassEffect
    // writes.
    GetCoreProcessor().GetAdapter(0).GetWrapped()->GetValueChangedEventProvider().AddListenerRef(m_bypassCommand);
    GetInternals().GetIOChangedEvents().AddListenerRef(m_ioChangedCommand);
    m_timers->AddTimer(kParamInfoTimerMs, &m_timerCommand);
}

CAUPlug::~CAUPlug()
{
    // The timer and the listeners are removed while the internals they are registered with still
    // exist. The plug-in itself is released at the very end.
    m_timers->RemoveTimer(&m_timerCommand, false);
    GetInternals().GetIOChangedEvents().RemoveListenerRef(m_ioChangedCommand);
    GetCoreProcessor().GetAdapter(0).GetWrapped()->GetValueChangedEventProvider().RemoveListenerRef(m_bypassCommand);
    // Notifications the timer posted and the invoker has not run yet do nothing now.
    m_posts.Revoke();
    // The adapters hold references to the core's parameters, so they go before the plug-in does,
    // and after the relay that brings them notices has been stopped.
    m_paramRelay.Stop();
    m_adapters.clear();
    // The core processor disconnects the internals as the core goes.
    m_plugin.reset();
}

// Compares just the first four characters, in two spellings: "live" or "Live" with any ending
// matches, "LIVE" does not, and a null name gives false.
bool CAUPlug::IsHostLive(const char* executableName)
{
    return executableName != nullptr &&
           (std::strncmp(executableName, "live", 4) == 0 || std::strncmp(executableName, "Live", 4) == 0);
}

// In the live host, input and output elements get the layout-aware type, and the elements of one
// scope are given the same tag list. Other scopes and other hosts take the base class's element.
AU::CAUElement* CAUPlug::CreateElement(AudioUnitScope scope, AudioUnitElement element)
{
    if (m_hostLive && (scope == AU::kAudioUnitScope_Input || scope == AU::kAudioUnitScope_Output))
        return new CAUPlugLayoutElement(AU::MakeFloatFormat(kDefaultSampleRate, 2),
                                        scope == AU::kAudioUnitScope_Input ? m_inputLayoutTags : m_outputLayoutTags);
    return CAUMIDIEffectBase::CreateElement(scope, element);
}

// A core that lists no configurations still counts as having one. Config(0) then falls back to the
// process info, so loops over the count need no special case.
int CAUPlug::ConfigCount() const
{
    return std::max(1, m_plugin->GetInternals().GetDSPCore()->GetProcessInfo().GetIOConfigurations().GetCount());
}

const DSP::IIOConfiguration& CAUPlug::Config(int index) const
{
    const DSP::IProcessInfo& info = m_plugin->GetInternals().GetDSPCore()->GetProcessInfo();
    const auto& configurations = info.GetIOConfigurations();
    // The process info is itself a configuration and stands in for an index outside the list. The
    // caller gets a reference into the core, not a copy.
    if (index < 0 || index >= configurations.GetCount())
        return info;
    return configurations.GetAt(index);
}

void CAUPlug::CreateBuses()
{
    CreateElements();
    // The unit gets the largest bus count found in the configurations, so that each of them fits
    // without adding elements later: configurations with 1 and 3 input buses give 3 input
    // elements. The minimum of 1 guarantees the element 0 that SetDefaultFormats and the matching
    // rely on.
    int inputs = 0, outputs = 0;
    for (int i = 0; i < ConfigCount(); ++i) {
        inputs = std::max(inputs, Config(i).GetInputBusses().GetCount());
        outputs = std::max(outputs, Config(i).GetOutputBusses().GetCount());
    }
    SetBusCount(AU::kAudioUnitScope_Input, static_cast<uint32_t>(std::max(1, inputs)));
    SetBusCount(AU::kAudioUnitScope_Output, static_cast<uint32_t>(std::max(1, outputs)));
}

void CAUPlug::SetDefaultFormats()
{
    // A core that names a default configuration starts in it, not in its widest main one (which
    // no entry of the channel table need match): a new unit then initialises as it is.
    const DSP::IFilter& core = *GetInternals().GetDSPCore();
    const int32_t defaultIndex = core.GetProcessInfo().GetDefaultIOConfigurationIndex();
    const DSP::IIOConfiguration& current = defaultIndex >= 0 ? Config(defaultIndex) : core.GetCurrentIOConfiguration();
    int inputs = current.GetInputs().GetCount();
    int outputs = current.GetOutputs().GetCount();
    NormaliseChannelPair(inputs, outputs);
    // Declared buses overrule the totals, as element 0 carries bus 0 alone. Input buses of 2 and 1
    // channels total 3, yet element 0 gets 2. A side without buses gives 0 here and is filled by
    // the second normalising.
    if (current.GetInputBusses().GetCount() > 0 || current.GetOutputBusses().GetCount() > 0) {
        inputs = BusChannels(current.GetInputBusses(), 0);
        outputs = BusChannels(current.GetOutputBusses(), 0);
        NormaliseChannelPair(inputs, outputs);
    }
    AU::CAUElement& input0 = Input(0);
    AU::CAUElement& output0 = Output(0);
    input0.SetStreamFormat(AU::WithChannels(input0.GetStreamFormat(), static_cast<uint32_t>(inputs)));
    output0.SetStreamFormat(AU::WithChannels(output0.GetStreamFormat(), static_cast<uint32_t>(outputs)));
    const AU::AudioUnitScope scopes[2] = {AU::kAudioUnitScope_Input, AU::kAudioUnitScope_Output};
    const Vesk::Containers::IVector<DSP::IBusInfo>* buses[2] = {&current.GetInputBusses(), &current.GetOutputBusses()};
    for (int side = 0; side < 2; ++side) {
        // Element 0 was set above. A further element whose bus this configuration lacks keeps the
        // format it has.
        for (uint32_t e = 1; e < GetBusCount(scopes[side]); ++e) {
            const int channels = BusChannels(*buses[side], static_cast<int>(e));
            AU::CAUElement* element = GetElement(scopes[side], e);
            if (channels > 0)
                element->SetStreamFormat(AU::WithChannels(element->GetStreamFormat(), static_cast<uint32_t>(channels)));
        }
    }
}

void CAUPlug::BuildChannelTable()
{
    // An instrument with a single configuration keeps an empty table, and that changes the rules
    // elsewhere: ChangeStreamFormat compares with the core's current buses, Initialize skips the
    // pair test, and FindBestIOConfiguration accepts nothing but an exact fit.
    if (ConfigCount() <= 1 && GetComponentDescription().componentType == AU::FourCC("aumu"))
        return;
    for (int i = 0; i < ConfigCount(); ++i) {
        const DSP::IIOConfiguration& configuration = Config(i);
        int inputs = configuration.GetInputs().GetCount();
        int outputs = configuration.GetOutputs().GetCount();
        // Follows the bus 0 rule of SetDefaultFormats, so the default format of a listed
        // configuration has its pair in the table. A configuration with no input and a stereo
        // output is entered as 2 and 2. Equal pairs are not merged, so entry i belongs to
        // configuration i.
        if (configuration.GetInputBusses().GetCount() > 0 || configuration.GetOutputBusses().GetCount() > 0) {
            inputs = BusChannels(configuration.GetInputBusses(), 0);
            outputs = BusChannels(configuration.GetOutputBusses(), 0);
        }
        NormaliseChannelPair(inputs, outputs);
        m_channelTable.push_back(AU::AUChannelInfo{static_cast<int16_t>(inputs), static_cast<int16_t>(outputs)});
    }
}

uint32_t CAUPlug::SupportedNumChannels(const AU::AUChannelInfo** table)
{
    // A caller that wants just the count may pass null. The table handed out remains the plug's
    // own storage, so the caller must not free it.
    if (table != nullptr)
        *table = m_channelTable.empty() ? nullptr : m_channelTable.data();
    return static_cast<uint32_t>(m_channelTable.size());
}

OSStatus CAUPlug::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                     const AU::AudioStreamBasicDescription& previous,
                                     const AU::AudioStreamBasicDescription& format)
{
    if (scope == AU::kAudioUnitScope_Input || scope == AU::kAudioUnitScope_Output) {
        const bool input = scope == AU::kAudioUnitScope_Input;
        const auto channels = static_cast<int>(format.mChannelsPerFrame);
        // The host sets the two sides one after the other, so one side is tested by itself here.
        // With the pairs 1-1 and 2-2, 1 in with 2 out passes this step, and Initialize refuses the
        // combination.
        const bool listed = std::any_of(m_channelTable.begin(), m_channelTable.end(), [&](const AU::AUChannelInfo& pair) {
            return (input ? pair.inChannels : pair.outChannels) == channels;
        });
        if (!listed) {
            const DSP::IIOConfiguration& current = GetInternals().GetDSPCore()->GetCurrentIOConfiguration();
            const auto& buses = input ? current.GetInputBusses() : current.GetOutputBusses();
            // A filled table has the last word. With an empty one, the count must equal that of
            // the bus with the same number in the core's current configuration; an element beyond
            // its buses is refused.
            if (!m_channelTable.empty() || static_cast<int>(element) >= buses.GetCount() ||
                buses.GetAt(static_cast<int>(element)).GetChannelsCount() != channels)
                return AU::kAudioUnitErr_FormatNotSupported;
        }
        // A channel layout describes a fixed number of channels, so the old one cannot stay once
        // the count changes.
        if (format.mChannelsPerFrame != previous.mChannelsPerFrame)
            (void)GetElement(scope, element)->RemoveAudioChannelLayout();
    }
    return CAUMIDIEffectBase::ChangeStreamFormat(scope, element, previous, format);
}

// The shapes keep the order of the configurations, because the index that the matching returns is
// used with Config. They are read anew on each call.
std::vector<CAUConfigShape> CAUPlug::Shapes() const
{
    std::vector<CAUConfigShape> shapes;
    for (int i = 0; i < ConfigCount(); ++i) {
        const DSP::IIOConfiguration& configuration = Config(i);
        CAUConfigShape shape;
        shape.inputs = configuration.GetInputs().GetCount();
        shape.outputs = configuration.GetOutputs().GetCount();
        for (int b = 0; b < configuration.GetInputBusses().GetCount(); ++b)
            shape.inputBuses.push_back(configuration.GetInputBusses().GetAt(b).GetChannelsCount());
        for (int b = 0; b < configuration.GetOutputBusses().GetCount(); ++b)
            shape.outputBuses.push_back(configuration.GetOutputBusses().GetAt(b).GetChannelsCount());
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

std::vector<int> CAUPlug::ElementChannels(AudioUnitScope scope) const
{
    std::vector<int> channels;
    for (uint32_t e = 0; e < GetBusCount(scope); ++e)
        channels.push_back(static_cast<int>(GetElement(scope, e)->GetChannels()));
    return channels;
}

int CAUPlug::FindIOConfiguration() const
{
    // The empty-table flag makes the matching strict for a unit that publishes no channel pairs.
    // The result is -1 without a fit, and a missing element 0 raises an exception.
    return FindBestIOConfiguration(Shapes(), ElementChannels(AU::kAudioUnitScope_Input),
                                   ElementChannels(AU::kAudioUnitScope_Output), m_channelTable.empty());
}

void CAUPlug::GetIOConfigurationChannels(int index, int& inputs, int& outputs) const
{
    inputs = outputs = 0;
    if (index < 0 || index >= ConfigCount())
        return;
    const DSP::IIOConfiguration& configuration = Config(index);
    const std::vector<int> inBuses = BusList(configuration.GetInputBusses(), configuration.GetInputs().GetCount());
    const std::vector<int> outBuses = BusList(configuration.GetOutputBusses(), configuration.GetOutputs().GetCount());
    // Just the buses that have an element on the unit are counted. With input buses of 2 and 1
    // channels and a single input element the result is 2, not 3. The limits below keep the sums
    // within the configuration's own totals.
    for (size_t b = 0; b < inBuses.size() && b < GetBusCount(AU::kAudioUnitScope_Input); ++b)
        inputs += inBuses[b];
    for (size_t b = 0; b < outBuses.size() && b < GetBusCount(AU::kAudioUnitScope_Output); ++b)
        outputs += outBuses[b];
    inputs = std::min(inputs, configuration.GetInputs().GetCount());
    outputs = std::min(outputs, configuration.GetOutputs().GetCount());
}

OSStatus CAUPlug::Initialize()
{
    bool listed = true;
    // The pair test is needed beside the matching, which also accepts partial fits. With 2-2 as
    // the sole configuration, elements of 1 in and 2 out still score on the output side, but the
    // pair 1-2 is not in the table and the format is refused.
    if (!m_channelTable.empty()) {
        const int inputs = GetBusCount(AU::kAudioUnitScope_Input) > 0 ? static_cast<int>(Input(0).GetChannels()) : 0;
        const int outputs = GetBusCount(AU::kAudioUnitScope_Output) > 0 ? static_cast<int>(Output(0).GetChannels()) : 0;
        listed = std::any_of(m_channelTable.begin(), m_channelTable.end(), [&](const AU::AUChannelInfo& pair) {
            return pair.inChannels == inputs && pair.outChannels == outputs;
        });
    }
    const int configuration = FindIOConfiguration();
    if (configuration < 0 || !listed)
        return AU::kAudioUnitErr_FormatNotSupported;
    Prepare(configuration);
    NameElements(configuration);
    return AU::noErr;
}

void CAUPlug::Prepare(int configuration)
{
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = static_cast<int32_t>(GetMaxFramesPerSlice());
    setup.mode = Plugin::kSlotProcessMode;
    setup.ioConfigurationIndex = configuration;
    // These counts can be smaller than the configuration's totals when the unit has fewer elements
    // than the configuration has buses.
    GetIOConfigurationChannels(configuration, setup.inputsCount, setup.outputsCount);
    setup.offline = m_offline;
    m_selected = configuration;
    m_sampleRate = GetSampleRate();
    GetCoreProcessor().Prepare(setup, m_sampleRate);
    // Must follow the core's Prepare, since it sizes the buffers from the configuration the core
    // is in by then. Latency and tail are read after that too, so that they belong to this set-up;
    // both are in samples.
    OnIOConfigurationChanged();
    m_latency = GetCoreProcessor().GetLatency();
    m_tail = GetCoreProcessor().GetTailSize();
}

void CAUPlug::NameElements(int configuration)
{
    const DSP::IIOConfiguration& chosen = Config(configuration);
    const AU::AudioUnitScope scopes[2] = {AU::kAudioUnitScope_Input, AU::kAudioUnitScope_Output};
    const Vesk::Containers::IVector<DSP::IBusInfo>* buses[2] = {&chosen.GetInputBusses(), &chosen.GetOutputBusses()};
    for (int side = 0; side < 2; ++side) {
        for (uint32_t e = 0; e < GetBusCount(scopes[side]); ++e) {
            const char* name =
                static_cast<int>(e) < buses[side]->GetCount() ? buses[side]->GetAt(static_cast<int>(e)).GetName() : nullptr;
            // The unit can have more elements than the chosen configuration has buses, as
            // CreateBuses took the largest count. Those spare ones are shown as not used, while an
            // unnamed element 0 is the main one.
            if (name == nullptr)
                name = e == 0 ? "Main" : "Not Used";
            AU::CFStringRef text = CF::StringCreateWithUTF8(name);
            GetElement(scopes[side], e)->SetName(text);
            // The create call gave this function a reference of its own, which it gives back here.
            CF::Release(text);
        }
    }
}

void CAUPlug::OnIOConfigurationChanged()
{
    const DSP::IIOConfiguration& configuration = GetInternals().GetDSPCore()->GetCurrentIOConfiguration();
    m_inputStreams.resize(static_cast<size_t>(configuration.GetInputs().GetCount()));
    m_outputStreams.resize(static_cast<size_t>(configuration.GetOutputs().GetCount()));
    // One scratch buffer for each output channel, as long as the largest slice. Resizing alone
    // would leave the buffers already there at their old length, so all are assigned again and
    // cleared: after a change from 512 to 1024 frames, each holds 1024 zeros.
    m_scratch.resize(m_outputStreams.size());
    for (auto& buffer : m_scratch)
        buffer.assign(GetMaxFramesPerSlice(), 0.0f);
    // A side without declared buses becomes a single bus with all its channels, so code reading
    // these lists sees a bus wherever there are channels.
    m_inputBusChannels = BusList(configuration.GetInputBusses(), configuration.GetInputs().GetCount());
    m_outputBusChannels = BusList(configuration.GetOutputBusses(), configuration.GetOutputs().GetCount());
}

OSStatus CAUPlug::Reset(AudioUnitScope scope, AudioUnitElement element)
{
    // Resetting a single input or output element leaves the core's signal state alone; just the
    // global scope clears it.
    if (scope == AU::kAudioUnitScope_Global)
        GetInternals().GetDSPCore()->Reset();
    return CAUMIDIEffectBase::Reset(scope, element);
}

uint32_t CAUPlug::Version()
{
    // The first call parses the text and later calls return the stored number, whichever instance
    // asks.
    static const uint32_t version = AUVersionFromString(m_plugin->GetProductInfo().GetVersion());
    return version;
}

double CAUPlug::GetLatency()
{
    const double rate = GetSampleRate();
    // Turns samples into seconds: 480 samples at 48000 Hz give 0.01. Without a usable rate the
    // answer is 0 instead of a division by zero.
    return rate > 0.0 ? m_latency / rate : 0.0;
}

double CAUPlug::GetTailTime()
{
    const double rate = GetSampleRate();
    // A negative tail means that it does not end. The negated comparison also catches a NaN rate.
    // Otherwise 96000 samples at 48000 Hz give 2 seconds.
    if (m_tail < 0 || !(rate > 0.0))
        return kEndlessTail;
    return m_tail / rate;
}

void CAUPlug::OnBypassParamChanged()
{
    const bool bypass = GetCoreProcessor().GetAdapter(0).GetValue() > 0.5;
    // This test ends the round trip: SetBypassEffect stores the state before it moves the
    // parameter, so the change that comes back here finds both equal and sends no second notice.
    if (bypass == ShouldBypassEffect())
        return;
    // Calls the base class by name, because the plug's own SetBypassEffect would write the
    // parameter again.
    CAUMIDIEffectBase::SetBypassEffect(bypass);
    PropertyChanged(AU::kAudioUnitProperty_BypassEffect, AU::kAudioUnitScope_Global, 0);
}

void CAUPlug::SetBypassEffect(bool bypass)
{
    // The base state must be set ahead of the parameter, or OnBypassParamChanged would take the
    // host's own request for a change made in the core.
    CAUMIDIEffectBase::SetBypassEffect(bypass);
    GetCoreProcessor().GetAdapter(0).SetValue(bypass ? 1.0 : 0.0);
}

void CAUPlug::OnParamInfoTimer()
{
    if (!GetInternals().TakeDisplayNameChanged())
        return;
    Vesk::System::IThreadInvoker* invoker = GetInternals().GetMainThreadInvoker();
    // Without an invoker, or when the post is refused, the notices go out from the calling thread,
    // so that the change still reaches the host.
    if (invoker == nullptr || !m_posts.Post(*invoker, *this, &CAUPlug::NotifyParamInfo))
        NotifyParamInfo();
}

void CAUPlug::NotifyParamInfo()
{
    // Parameter 0 is the bypass and has no display-name item, so input parameter i belongs to item
    // i - 1. Outputs are numbered after the inputs: with m_inputCount at 5, output 0 is parameter
    // 5.
    for (int i = 1; i < m_inputCount; ++i)
        if (GetInternals().GetDisplayNameItem(false, i - 1) != nullptr)
            PropertyChanged(AU::kAudioUnitProperty_ParameterInfo, AU::kAudioUnitScope_Global, static_cast<uint32_t>(i));
    for (int i = 0; i < m_outputCount; ++i)
        if (GetInternals().GetDisplayNameItem(true, i) != nullptr)
            PropertyChanged(AU::kAudioUnitProperty_ParameterInfo, AU::kAudioUnitScope_Global,
                            static_cast<uint32_t>(m_inputCount + i));
}

} // namespace VeskExt::AUPlugin
