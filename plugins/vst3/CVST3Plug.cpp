// Construction, the component faces, set-up, state and the timer of the plug; buses are in
// CVST3PlugBuses.cpp and processing in CVST3PlugProcess.cpp.
#include "plugins/vst3/CVST3Plug.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "plugins/vst3/CVST3Controller.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Plugin = Vesk::Audio::Plugin;

namespace {

constexpr const char* kStateRoot = "Preset";
constexpr const char* kFormatName = "VST3";

// The set-up before the host has announced anything. Both records start from it: m_setup takes the
// host's values as they come, m_preparedSetup keeps what the core was last prepared with.
Plugin::ProcessSetup InitialSetup()
{
    Plugin::ProcessSetup setup;
    setup.leading = true;
    setup.maxBlockSize = -1;
    setup.mode = 2;
    setup.ioConfigurationIndex = -1;
    setup.inputsCount = -1;
    setup.outputsCount = -1;
    setup.offline = false;
    return setup;
}

// ApplyPreparationRule relies on this to skip a needless preparation, so a field left out here
// could change without the core being prepared for it.
bool SameSetup(const Plugin::ProcessSetup& a, const Plugin::ProcessSetup& b)
{
    return a.leading == b.leading && a.maxBlockSize == b.maxBlockSize && a.mode == b.mode &&
           a.ioConfigurationIndex == b.ioConfigurationIndex && a.inputsCount == b.inputsCount &&
           a.outputsCount == b.outputsCount && a.offline == b.offline;
}

// Reads exactly size bytes, in as many reads as the stream needs.
bool ReadFully(IBStream& stream, void* buffer, int32 size)
{
    auto* bytes = static_cast<char*>(buffer);
    int32 done = 0;
    while (done < size) {
        int32 got = 0;
        // A read that succeeds with 0 bytes counts as a failure, or the loop would never end at
        // the end of the stream. A count above the rest asked for is refused too, as it would push
        // done past size. With size 4, reads of 3 and then 1 succeed.
        if (stream.read(bytes + done, size - done, &got) != kResultOk || got <= 0 || got > size - done)
            return false;
        done += got;
    }
    return true;
}

bool WriteFully(IBStream& stream, const void* buffer, int32 size)
{
    const auto* bytes = static_cast<const char*>(buffer);
    int32 done = 0;
    while (done < size) {
        int32 put = 0;
        // The same checks as in ReadFully, with progress needed on every pass. The cast is there
        // because IBStream::write takes a non-const buffer.
        if (stream.write(const_cast<char*>(bytes + done), size - done, &put) != kResultOk || put <= 0 || put > size - done)
            return false;
        done += put;
    }
    return true;
}

// Bus after bus, the channels of each in turn meet the core's streams; streams past them, and
// those of a bus the plug has no record of or the host did not activate, meet no bus. Written in
// place: the table keeps the size the stream array gave it.
void FillStreamSources(const std::vector<int>& busChannels, const std::vector<CVST3Plug::CBusRecord>& records,
                       std::vector<CVST3Plug::CStreamSource>& sources)
{
    // For bus channels {2, 1} with bus 1 inactive and four streams, the sources become {0, 0}, {0,
    // 1}, {kNoBus, 0}, {kNoBus, 0}.
    size_t slot = 0;
    for (size_t bus = 0; bus < busChannels.size(); ++bus) {
        const int meets = bus < records.size() && records[bus].active ? static_cast<int>(bus) : CVST3Plug::kNoBus;
        // The slot moves on for an inactive bus as well, so switching one bus off does not shift
        // the streams of the buses after it.
        for (int k = 0; k < busChannels[bus] && slot < sources.size(); ++k, ++slot)
            sources[slot] = {meets, k};
    }
    for (; slot < sources.size(); ++slot)
        sources[slot] = {CVST3Plug::kNoBus, 0};
}

} // namespace

CVST3Plug* CVST3Plug::Create(const CVST3ProductEntry& entry) noexcept
{
    // The function is noexcept, so an exception from the construction has to end here and reach
    // the caller as null.
    try {
        return new CVST3Plug(entry);
    } catch (...) {
        return nullptr;
    }
}

CVST3Plug::CVST3Plug(const CVST3ProductEntry& entry) : m_setup(InitialSetup()), m_preparedSetup(InitialSetup())
{
    // The core comes first: the bus records, the controller, the timer and the listeners below are
    // all made from it.
    const Plugin::CAudioPluginCreationRecord record = entry.makeRecord();
    m_plugin =
        std::make_unique<Plugin::CAudioPluginFromCore>(new Plugin::CAudioPluginInternals(record, kFormatName, entry.services));
    SizeBusArrays();
    const int defaultIndex = GetInternals().GetDSPCore()->GetProcessInfo().GetDefaultIOConfigurationIndex();
    FillBuses(defaultIndex);
    // The index goes with the bus records just filled, so a host that never proposes an
    // arrangement gets the core prepared for the configuration those records were filled from.
    m_setup.ioConfigurationIndex = defaultIndex;
    // An insert passes on the host's MIDI that it does not take (a synth after it plays).
    GetCoreProcessor().SetMIDIThrough(true);
    m_controller = new CVST3Controller(*this, GetInternals(), GetCoreProcessor(), *this);
    m_blockMIDI.SetCapacity(kMIDIEventsCapacity);
    m_sliceMIDI.SetCapacity(kMIDIEventsCapacity);
    // The two set-ups are now equal, default configuration included. The first preparation still
    // goes through because the rates differ: m_preparedRate is 0 while the host's might be 48000.
    m_preparedSetup = m_setup;
    m_timers = &GetInternals().GetTimerProvider();
    // It ticks while the internals are awake, and after a request or a change of latency.
    m_timers->AddSignalledTimer(kTimerPeriodMs, &m_timerCommand);
    GetInternals().GetIOChangedEvents().AddListenerRef(m_ioChangedCommand);
    GetInternals().GetStateChangedEventProvider().AddListenerRef(m_stateChangedCommand);
}

CVST3Plug::~CVST3Plug()
{
    // Tear-down runs from the sources of calls to what they use: listeners and timer first, then
    // waiting posts, the controller and last the core. The timer provider belongs to the
    // internals, so RemoveTimer has to come before the core goes.
    GetInternals().GetStateChangedEventProvider().RemoveListenerRef(m_stateChangedCommand);
    GetInternals().GetIOChangedEvents().RemoveListenerRef(m_ioChangedCommand);
    m_timers->RemoveTimer(&m_timerCommand, false);
    // Notifications the timer posted and the invoker has not run yet do nothing now.
    m_posts.Revoke();
    // The host may still hold a reference to the controller from queryInterface, so the release
    // below need not destroy it. Its adapters refer to the core's parameters and must therefore be
    // detached while the core still exists.
    m_controller->DetachAdapters();
    m_controller->release();
    m_controller = nullptr;
    // The core processor disconnects the internals as the core goes.
    m_plugin.reset();
}

tresult CVST3Plug::queryInterface(const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    // FUnknown, IComponent and IPluginBase share one pointer, so the identity a host compares
    // stays the same. The casts matter in every branch, as each base class may sit at its own
    // address within the object.
    if (IidEquals(iidWanted, FUnknown::iid.bytes) || IidEquals(iidWanted, IComponent::iid.bytes) ||
        IidEquals(iidWanted, IPluginBase::iid.bytes)) {
        *obj = static_cast<IComponent*>(this);
    } else if (IidEquals(iidWanted, IAudioProcessor::iid.bytes)) {
        *obj = static_cast<IAudioProcessor*>(this);
    } else if (IidEquals(iidWanted, IProcessContextRequirements::iid.bytes)) {
        *obj = static_cast<IProcessContextRequirements*>(this);
    } else if (IidEquals(iidWanted, ChannelContext::IInfoListener::iid.bytes)) {
        *obj = static_cast<ChannelContext::IInfoListener*>(this);
    } else if (IidEquals(iidWanted, IQVAExtensionInterface::iid.bytes)) {
        *obj = static_cast<IQVAExtensionInterface*>(this);
    } else if (IidEquals(iidWanted, IEditController::iid.bytes)) {
        // The controller counts its own references, so the reference is added there and the plug's
        // own count stays as it was. The early return skips the addRef below.
        m_controller->addRef();
        *obj = static_cast<IEditController*>(m_controller);
        return kResultOk;
    } else {
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32 CVST3Plug::addRef()
{
    return m_refs.fetch_add(1) + 1;
}

uint32 CVST3Plug::release()
{
    // fetch_sub gives the count before the subtraction, hence the extra 1. The result is kept in a
    // local because no member may be read after the delete.
    const uint32 left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

tresult CVST3Plug::initialize(FUnknown*)
{
    return kResultOk;
}

tresult CVST3Plug::terminate()
{
    // Nothing is freed here: the core and the controller live until the last release.
    return kResultOk;
}

tresult CVST3Plug::getControllerClassId(TUID)
{
    // The controller comes from queryInterface on this same object, so there is no separate class
    // to name.
    return kNotImplemented;
}

tresult CVST3Plug::setIoMode(int32)
{
    return kNotImplemented;
}

tresult CVST3Plug::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult CVST3Plug::setActive(TBool state)
{
    try {
        m_active = state != 0;
        // Deactivation leaves the preparation in place, so switching off and on with an unchanged
        // set-up does not prepare the core again.
        if (m_active)
            ApplyPreparationRule();
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVST3Plug::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 CVST3Plug::getLatencySamples()
{
    const int32 latency = m_latency.load();
    // A negative latency from the core is told to the host as 0.
    return latency > 0 ? static_cast<uint32>(latency) : 0u;
}

uint32 CVST3Plug::getTailSamples()
{
    const int32 tail = m_tail.load();
    // A negative tail stands for one without end: -1 becomes kInfiniteTail, while 0 stays 0.
    return tail < 0 ? kInfiniteTail : static_cast<uint32>(tail);
}

tresult CVST3Plug::setupProcessing(ProcessSetup& setup)
{
    try {
        m_setup.maxBlockSize = setup.maxSamplesPerBlock;
        // Only offline mode sets the flag; realtime and prefetch both leave it false.
        m_setup.offline = setup.processMode == kOffline;
        m_sampleRate = setup.sampleRate;
        // The core is prepared here already, without waiting for setActive, which then finds the
        // same set-up and does nothing. A rate of 0 prepares nothing.
        if (m_sampleRate != 0.0)
            ApplyPreparationRule();
        return setup.symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVST3Plug::setProcessing(TBool state)
{
    try {
        // The suspension is lifted before the reset, and stopping suspends without a reset.
        GetInternals().SetDSPSuspended(state == 0);
        if (state != 0)
            GetCoreProcessor().Reset();
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

void CVST3Plug::ApplyPreparationRule()
{
    // Called from set-up and from activation, in whichever order the host uses them. After
    // setupProcessing with 48000 Hz and 512 samples, setActive(true) returns here; a change to
    // 44100 Hz gets through.
    if (m_sampleRate == 0.0 || (m_sampleRate == m_preparedRate && SameSetup(m_setup, m_preparedSetup)))
        return;
    // The reload flag goes with the first preparation; the record kept for the comparison is the
    // one without it, so that the same set-up again prepares nothing.
    m_setup.leading = false;
    m_preparedSetup = m_setup;
    m_preparedRate = m_sampleRate;
    m_maxBlock = m_setup.maxBlockSize > 0 ? m_setup.maxBlockSize : kDefaultMaxBlockSize;
    // The replacement block size goes into a copy, so the record keeps the host's own figure. If
    // the host gave 0, the core gets 4096 while m_preparedSetup holds 0, and a second 0 compares
    // equal.
    Plugin::ProcessSetup prepared = m_setup;
    prepared.maxBlockSize = m_maxBlock;
    GetCoreProcessor().Prepare(prepared, m_sampleRate);
    ++m_preparations;
    m_tail.store(GetCoreProcessor().GetTailSize());
    m_tailCountdown = kTailRefreshSamples;
    // Stored without raising m_latencyChanged, so a preparation does not by itself lead to a
    // restart request. OnDSPChanged compares later blocks with this value.
    m_latency.store(GetCoreProcessor().GetLatency());
    // Comes after m_maxBlock and Prepare, because the scratch buffers take their length from the
    // one and the stream counts from the core's current configuration.
    OnIOConfigurationChanged();
}

void CVST3Plug::OnIOConfigurationChanged()
{
    const auto& configuration = GetInternals().GetDSPCore()->GetCurrentIOConfiguration();
    // Also runs as the listener for IO changes, so the arrays follow the core's current
    // configuration even when no preparation started the change.
    m_inputStreams.resize(static_cast<size_t>(configuration.GetInputs().GetCount()));
    m_outputStreams.resize(static_cast<size_t>(configuration.GetOutputs().GetCount()));
    m_scratch.resize(m_outputStreams.size());
    for (auto& buffer : m_scratch)
        buffer.resize(static_cast<size_t>(m_maxBlock), 0.0f);
    // Buses as the blocks number their channels: a configuration without declared buses has
    // all its channels on bus 0.
    auto busChannels = [](const Vesk::Containers::IVector<Vesk::Audio::DSP::IBusInfo>& busses, int total) {
        std::vector<int> counts;
        for (int i = 0; i < busses.GetCount(); ++i)
            counts.push_back(busses.GetAt(i).GetChannelsCount());
        // With no declared buses, 2 channels give {2} and 0 channels give an empty list.
        if (counts.empty() && total > 0)
            counts.push_back(total);
        return counts;
    };
    m_inputBusChannels = busChannels(configuration.GetInputBusses(), configuration.GetInputs().GetCount());
    m_outputBusChannels = busChannels(configuration.GetOutputBusses(), configuration.GetOutputs().GetCount());
    // The sizes must be set before the refresh, which fills the sources in place and never grows
    // them.
    m_inputSources.resize(m_inputStreams.size());
    m_outputSources.resize(m_outputStreams.size());
    RefreshStreamSources();
}

void CVST3Plug::RefreshStreamSources() noexcept
{
    FillStreamSources(m_inputBusChannels, m_inputBuses, m_inputSources);
    FillStreamSources(m_outputBusChannels, m_outputBuses, m_outputSources);
}

tresult CVST3Plug::getState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    try {
        Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
        if (!m_plugin->Serialize(document))
            return kResultFalse;
        char* printed = nullptr;
        if (!document.SaveToText(printed) || printed == nullptr)
            return kResultFalse;
        const std::string text = printed;
        delete[] printed;
        // The same limit as in setState, so that a state too long to be read back is not written
        // at all.
        if (text.size() + 1 > static_cast<size_t>(kMaxStateSize))
            return kResultFalse;
        // The length counts the terminating zero: a text of 100 characters is stored as the number
        // 101 followed by 101 bytes. setState expects exactly this layout.
        const int32 length = static_cast<int32>(text.size() + 1);
        if (!WriteFully(*state, &length, sizeof length))
            return kResultFalse;
        return WriteFully(*state, text.c_str(), length) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVST3Plug::setState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    try {
        int32 length = 0;
        // The length is checked before it sizes the string, so a damaged project cannot ask for a
        // negative or huge buffer.
        if (!ReadFully(*state, &length, sizeof length) || length <= 0 || length > kMaxStateSize)
            return kInvalidArgument;
        std::string text(static_cast<size_t>(length), '\0');
        if (!ReadFully(*state, text.data(), length))
            return kInvalidArgument;
        // The last byte is where getState put the terminator; writing it again ends the text there
        // whatever the stream held.
        text.back() = '\0';
        Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
        if (!document.LoadFromText(text.c_str()))
            return kInvalidArgument;
        return m_plugin->DeSerialize(document) ? kResultOk : kInvalidArgument;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVST3Plug::setChannelContextInfos(IAttributeList* list)
{
    if (list == nullptr)
        return kResultOk;
    try {
        char16 name[128] = {};
        std::string text;
        // The size is passed in bytes, 256 for the 128 characters. If the host gives no name, text
        // stays empty and the core gets null below.
        if (list->getString(ChannelContext::kChannelNameKey, name, sizeof name) == kResultOk)
            text = Vesk::Audio::VST3Host::Utf16FieldToUtf8(name);
        GetInternals().SetHostTrackName(text.empty() ? nullptr : text.c_str());
    } catch (...) {
    }
    return kResultOk;
}

bool CVST3Plug::IsUpdateThread() const
{
    auto* invoker = const_cast<CVST3Plug*>(this)->GetInternals().GetMainThreadInvoker();
    // A core without an invoker treats every thread as the update thread, which matches Post
    // running the notification at once in that case.
    return invoker == nullptr || invoker->IsInvokerThread();
}

int32 CVST3Plug::Handle(int32 command, void* data, int32* size)
{
    try {
        return GetInternals().HandleExtension(command, data, size);
    } catch (...) {
        return 0;
    }
}

void CVST3Plug::OnTimer()
{
    if (m_controller == nullptr)
        return;
    // The flag is cleared before the post, so a change that arrives meanwhile raises it again for
    // the next tick. The update and dirty flags below work the same way.
    if (m_latencyChanged.exchange(0) != 0)
        Post(&CVST3Plug::NotifyLatencyChanged);
    if (GetInternals().TakeDisplayNameChanged())
        Post(&CVST3Plug::NotifyParamTitlesChanged);
    if (m_updateRequested.exchange(0) != 0)
        Post(&CVST3Plug::FlushParamNotifications);
    if (m_dirtyRequested.exchange(0) != 0)
        Post(&CVST3Plug::MarkDirty);
    // This flag is only read here and cleared by LoadRequestedProgram. Two ticks may thus post
    // twice before the invoker runs; the first call loads the program and the second finds 0.
    if (m_programRequested.load() != 0)
        Post(&CVST3Plug::LoadRequestedProgram);
    // The timer ticks on a signal, so it keeps itself going while the internals are awake and
    // rests afterwards until something wakes them.
    if (GetInternals().IsAwake())
        m_timers->Signal();
}

void CVST3Plug::LoadRequestedProgram()
{
    // The flag is cleared before the value is read, so a request raised during the load leads to
    // another one.
    if (m_programRequested.exchange(0) != 0)
        m_controller->SelectFactoryProgram(m_requestedProgram.load());
}

void CVST3Plug::Post(void (CVST3Plug::*notification)())
{
    Vesk::System::IThreadInvoker* invoker = GetInternals().GetMainThreadInvoker();
    if (invoker == nullptr || !m_posts.Post(*invoker, *this, notification))
        (this->*notification)();
}

void CVST3Plug::NotifyLatencyChanged()
{
    // OnDSPChanged has stored the new latency by now, so a host that answers by calling
    // getLatencySamples gets it.
    m_controller->RestartComponent(kLatencyChanged);
}

void CVST3Plug::NotifyParamTitlesChanged()
{
    m_controller->RestartComponent(kParamTitlesChanged);
}

void CVST3Plug::FlushParamNotifications()
{
    m_controller->FlushParamNotifications();
}

void CVST3Plug::MarkDirty()
{
    m_controller->MarkDirty();
}

void CVST3Plug::OnDSPChanged(int samples)
{
    // The latency the block's frame read from the core as it ended: no second walk of the core.
    const int32 latency = GetInternals().GetLatency();
    // With blocks of 256 samples the tail is due every fourth block. What goes below 0 is dropped:
    // two blocks of 1000 leave -976, and the count starts again at 1024.
    m_tailCountdown -= samples;
    if (m_tailCountdown <= 0) {
        m_tailCountdown = kTailRefreshSamples;
        // A core that slept through since the last reading has the tail it had then.
        if (!GetCoreProcessor().RestedSince(m_tailAwakenings))
            m_tail.store(GetCoreProcessor().GetTailSize());
    }
    if (latency != m_latency.load()) {
        // The value goes in before the flag, so whoever sees the flag also finds the new latency.
        // The host is not told from here: the wake gets the timer going, which passes the notice
        // on.
        m_latency.store(latency);
        m_latencyChanged.store(1);
        GetInternals().Wake();
    }
}

} // namespace VeskExt::VST3Plugin
