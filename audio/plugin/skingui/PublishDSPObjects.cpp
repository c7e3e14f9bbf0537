// The "dsp." objects: the DSP's facts, the engine and transport, and the core's parameters.
#include "audio/plugin/skingui/PublishDSPObjects.h"

#include <cstdio>
#include <memory>
#include <string>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/IAudioEngineControl.h"
#include "audio/plugin/ICpuMeter.h"
#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/ITransportControl.h"
#include "audio/plugin/skingui/PublishContext.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace DataModel::Objects;
using PublishDetail::CObjectId;
using PublishDetail::CPublishContext;
using PublishDetail::EnumText;
using PublishDetail::kLargestDouble;
using PublishDetail::kLargestInt;
using PublishDetail::MakeInfo;
using PublishDetail::WholeNumberText;

// Both aliases fix the information record and the converter, which leaves a publisher to name the
// object's class and its value type T.
template <class Object, class T>
using TConstParam = DataModel::TConstCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, T,
                                                         DataModel::DefaultGetValueConverter<T, double, double>>;
template <class Object, class T>
using TParam =
    DataModel::TCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, T, T, DataModel::DefaultGetValueConverter<T, double, T>>;

// A read-only parameter over an observable value of the core.
template <class T>
void AddValue(const CPublishContext& context, const char* id, const Core::TIConstValue<T>* value, CParamInfo info)
{
    // Tested before the wrapper is made, so a value the connections lack, or an id the filter
    // leaves out, adds nothing to the model.
    if (value == nullptr || !context.Wants(id))
        return;
    // The wrapper takes a pointer to a non-const object; only GetValue and the event provider are
    // used through it, so the value is not written.
    auto* object = const_cast<Core::TIConstValue<T>*>(value);
    // The value brings its own change event, which is why AddConstParam is called below without
    // forced polling.
    auto wrapper = std::make_unique<TConstParam<Core::TIConstValue<T>, T>>(object, &Core::TIConstValue<T>::GetValue,
                                                                           &object->GetValueChangedEventProvider(), nullptr);
    wrapper->GetInfoRecord().CopyFrom(info);
    (void)context.AddConstParam(id, std::move(wrapper), false);
}

// Callers name Object and T and let Getter be deduced. event may be null, but then alwaysPoll
// should be true, or a pass that does not poll has nothing to tell it of a change.
template <class Object, class T, class Getter>
void AddConst(const CPublishContext& context, const char* id, Object& object, Getter getter, Core::IEventProvider* event,
              CParamInfo info, bool alwaysPoll = false)
{
    if (!context.Wants(id))
        return;
    auto wrapper = std::make_unique<TConstParam<Object, T>>(&object, getter, event, nullptr);
    wrapper->GetInfoRecord().CopyFrom(info);
    (void)context.AddConstParam(id, std::move(wrapper), alwaysPoll);
}

// Works like AddConst with a setter added. No commands are passed to AddParam, so a change of an
// engine or transport object runs none of CDSPObjectCommands.
template <class Object, class T, class Getter, class Setter>
void AddWritable(const CPublishContext& context, const char* id, Object& object, Getter getter, Setter setter,
                 Core::IEventProvider* event, CParamInfo info, bool alwaysPoll = false)
{
    if (!context.Wants(id))
        return;
    auto wrapper = std::make_unique<TParam<Object, T>>(&object, getter, setter, event, nullptr);
    wrapper->GetInfoRecord().CopyFrom(info);
    (void)context.AddParam(id, std::move(wrapper), alwaysPoll);
}

// The selection value seen through plain members (its getter lives in a virtual base).
class CSelectionAccess {
public:
    explicit CSelectionAccess(Core::TIValue<int>& value) : m_value(value) {}
    int Get() const { return m_value.GetValue(); }
    void Set(int index) { m_value.SetValue(index); }

private:
    // Held by reference, so the selection must outlive this object, which the model keeps.
    Core::TIValue<int>& m_value;
};

// "Auto" for -1, then one item per configuration: "2 in-2 out", or "Name (2 in-2 out)".
std::string IOConfigurationItems(const DSP::IProcessInfo& process)
{
    // The order fixes the numbers: with "Auto" at -1, configuration i has the value i. An unnamed
    // 1-in, 2-out configuration followed by "Surround" with 6 and 6 gives "Auto;1 in-2
    // out;Surround (6 in-6 out)".
    std::string items = "Auto";
    const auto& configurations = process.GetIOConfigurations();
    for (int i = 0; i < configurations.GetCount(); ++i) {
        const DSP::IIOConfiguration& configuration = configurations.GetAt(i);
        // Two 32-bit counts of at most 11 characters and 8 fixed ones need 30 characters at most,
        // so the text is not cut.
        char text[64];
        std::snprintf(text, sizeof text, "%d in-%d out", configuration.GetInputs().GetCount(),
                      configuration.GetOutputs().GetCount());
        const char* name = configuration.GetName();
        // The separator goes before each item, so the list has no empty item at its end.
        items += ';';
        // Null is tested before the name is read, as neither *name nor std::string may be given a
        // null pointer. A null or empty name leaves the bare counts.
        items += name != nullptr && *name != '\0' ? std::string(name) + " (" + text + ")" : std::string(text);
    }
    return items;
}

void PublishIOObjects(const IPluginGUIConnections& connections, const CPublishContext& context,
                      const CDSPObjectCommands& commands)
{
    const DSP::IProcessInfo* process = connections.GetProcessInfo();
    Core::TIValue<int>* selection = connections.GetIOConfigurationSelection();
    // The choice needs both the value to set and the list that names its items; with either
    // missing only this object is left out, and the counts below are still offered.
    if (selection != nullptr && process != nullptr && context.Wants("dsp.audio_io_configuration")) {
        const int count = process->GetIOConfigurations().GetCount();
        // The wrapper calls through a plain pointer to access and does not own it. That is why
        // access goes to the model only after AddParam has taken the wrapper: the model destroys
        // in the order given, so the wrapper goes first.
        auto access = std::make_unique<CSelectionAccess>(*selection);
        auto wrapper = std::make_unique<TParam<CSelectionAccess, int>>(
            access.get(), &CSelectionAccess::Get, &CSelectionAccess::Set, &selection->GetValueChangedEventProvider(), nullptr);
        // Three configurations give the range -1 to 2; none at all gives -1 to -1, which leaves
        // "Auto" alone.
        wrapper->GetInfoRecord().CopyFrom(MakeInfo(kParamInteger, "DSP Audio I/O Config", -1.0, count - 1.0, -1.0, nullptr,
                                                   EnumText(IOConfigurationItems(*process).c_str(), -1)));
        (void)context.AddParam("dsp.audio_io_configuration", std::move(wrapper), false, commands.onPersistentChange,
                               commands.onPersistentNonTriggerChange);
        (void)context.Own(std::move(access));
    }
    // The process facts serve only as upper limits for the connected counts. Without them the
    // limit is the largest int, so that the parameters can still be published.
    const double inputs = process != nullptr ? process->GetInputs().GetCount() : kLargestInt;
    const double outputs = process != nullptr ? process->GetOutputs().GetCount() : kLargestInt;
    const double inputBusses = process != nullptr ? process->GetInputBusses().GetCount() : kLargestInt;
    const double outputBusses = process != nullptr ? process->GetOutputBusses().GetCount() : kLargestInt;
    AddValue(context, "dsp.connected_inputs_count", connections.GetConnectedInputsCount(),
             MakeInfo(kParamInteger, "Connected Audio Inputs", 0.0, inputs));
    AddValue(context, "dsp.connected_outputs_count", connections.GetConnectedOutputsCount(),
             MakeInfo(kParamInteger, "Connected Audio Outputs", 0.0, outputs));
    AddValue(context, "dsp.input_busses_count", connections.GetInputBussesCount(),
             MakeInfo(kParamInteger, "Audio Input Busses", 0.0, inputBusses));
    AddValue(context, "dsp.output_busses_count", connections.GetOutputBussesCount(),
             MakeInfo(kParamInteger, "Audio Output Busses", 0.0, outputBusses));
    AddValue(context, "dsp.latency", connections.GetLatency(),
             MakeInfo(kParamInteger, "Latency", 0.0, kLargestInt, 0.0, "spl", WholeNumberText()));
}

// Running state and sync switches come from the engine itself and are published even when it has
// no transport.
void PublishEngineObjects(IAudioEngineControl& engine, const CPublishContext& context)
{
    using E = IAudioEngineControl;
    AddConst<E, bool>(context, "dsp.running", engine, &E::IsRunning, engine.GetRunningEvent(),
                      MakeInfo(kParamBoolean, "DSP Running", 0.0, 1.0));
    // One event serves all four sync switches, so a change of one is also announced to the
    // wrappers of the other three.
    Core::IEventProvider* sync = engine.GetSyncSettingsEvent();
    AddWritable<E, bool>(context, "dsp.transport.mtc_sync", engine, &E::IsMTCSync, &E::SetMTCSync, sync,
                         MakeInfo(kParamBoolean, "MTC Sync", 0.0, 1.0));
    AddWritable<E, bool>(context, "dsp.transport.midiclock_sync", engine, &E::IsMIDIClockSync, &E::SetMIDIClockSync, sync,
                         MakeInfo(kParamBoolean, "MIDI Clock Sync", 0.0, 1.0));
    AddWritable<E, bool>(context, "dsp.transport.mtc_output", engine, &E::IsMTCSend, &E::SetMTCSend, sync,
                         MakeInfo(kParamBoolean, "MTC Output", 0.0, 1.0));
    AddWritable<E, bool>(context, "dsp.transport.midiclock_output", engine, &E::IsMIDIClockSend, &E::SetMIDIClockSend, sync,
                         MakeInfo(kParamBoolean, "MIDI Clock Output", 0.0, 1.0));
    // Everything from here on needs the transport, which an engine may lack.
    ITransportControl* transport = engine.GetTransportControl();
    if (transport == nullptr)
        return;
    using T = ITransportControl;
    // EnumText starts at 0 unless told otherwise, so false reads "Paused" and true "Playing"; the
    // two switches below pair their texts the same way.
    AddWritable<T, bool>(context, "dsp.transport.playing", *transport, &T::IsPlaying, &T::SetPlaying,
                         transport->GetPlayingEvent(),
                         MakeInfo(kParamBoolean, "Play", 0.0, 1.0, 0.0, nullptr, EnumText("Paused;Playing")));
    AddWritable<T, bool>(context, "dsp.transport.recording", *transport, &T::IsRecording, &T::SetRecording,
                         transport->GetRecordingEvent(),
                         MakeInfo(kParamBoolean, "Record", 0.0, 1.0, 0.0, nullptr, EnumText("Off;Recording")));
    AddWritable<T, bool>(context, "dsp.transport.record_on_play", *transport, &T::IsRecordArmed, &T::SetRecordArmed,
                         transport->GetRecordArmedEvent(),
                         MakeInfo(kParamBoolean, "Record On Play", 0.0, 1.0, 0.0, nullptr, EnumText("Off;On")));
    // The position has no event, hence the null and the final true: its timer proxy reads at every
    // tick even when the pass itself does not poll.
    AddWritable<T, std::int64_t>(context, "dsp.transport.position", *transport, &T::GetPosition, &T::SetPosition, nullptr,
                                 MakeInfo(kParamInteger, "Position", 0.0, kLargestDouble, 0.0, "spl"), true);
    AddWritable<T, double>(context, "dsp.transport.bpm", *transport, &T::GetTempo, &T::SetTempo, transport->GetTempoEvent(),
                           MakeInfo(kParamInteger, "BPM", 1.0, 400.0, 100.0, "bpm"));
    // Top and bottom hang on the same time signature event, so a change announced for one is
    // announced for both.
    AddWritable<T, std::int32_t>(context, "dsp.transport.timesig.top", *transport, &T::GetTimeSigTop, &T::SetTimeSigTop,
                                 transport->GetTimeSigEvent(), MakeInfo(kParamInteger, "Time Signature Top", 1.0, 32.0));
    AddWritable<T, std::int32_t>(context, "dsp.transport.timesig.bottom", *transport, &T::GetTimeSigBottom, &T::SetTimeSigBottom,
                                 transport->GetTimeSigEvent(), MakeInfo(kParamInteger, "Time Signature Bottom", 1.0, 32.0));
}

void PublishScalarObjects(const IPluginGUIConnections& connections, const CPublishContext& context,
                          const CDSPObjectCommands& commands)
{
    AddValue(context, "dsp.sample_rate", connections.GetSampleRate(),
             MakeInfo(kParamContinuous, "Sample Rate", 0.0, kLargestDouble, 0.0, "Hz"));
    AddValue(context, "dsp.max_block_size", connections.GetMaxBlockSize(),
             MakeInfo(kParamContinuous, "Max Block Size", 0.0, kLargestDouble, 0.0, "samples"));
    // The I/O selection is the one object of this function that takes the commands, since choosing
    // a configuration counts as a persistent change.
    PublishIOObjects(connections, context, commands);
    // The filter is asked before the factory, so the state property is not created for a skin that
    // does not use it.
    if (CAudioPluginInternalsBase* factory = connections.GetDSPStateFactory(); factory != nullptr && context.Wants("dsp.state")) {
        std::unique_ptr<CDSPStateProperty> state = factory->CreateDSPStateProperty();
        // The factory may answer null. The property goes straight to the model, with no timer
        // proxy and no commands, and the model takes it over.
        if (state != nullptr)
            (void)context.Model().AddCustomProperty("dsp.state", state.release(), context.Filter(), 1);
    }
    if (IAudioEngineControl* engine = connections.GetEngineControl(); engine != nullptr)
        PublishEngineObjects(*engine, context);
    if (ICpuMeter* meter = connections.GetCpuMeter(); meter != nullptr) {
        // Neither load value has an event, so both are always polled, like the transport position.
        AddConst<ICpuMeter, double>(context, "dsp.load", *meter, &ICpuMeter::GetCpuLoad, nullptr,
                                    MakeInfo(kParamContinuous, "DSP Load", 0.0, 4.0), true);
        AddConst<ICpuMeter, double>(context, "dsp.max_load", *meter, &ICpuMeter::GetMaxCpuLoad, nullptr,
                                    MakeInfo(kParamContinuous, "Max DSP Load", 0.0, 4.0), true);
    }
}

// The commands of an input parameter: both for a persistent one, the second not for a trigger.
void InputCommands(const IConstParamInfo& info, const CDSPObjectCommands& commands, Core::ICommand*& first,
                   Core::ICommand*& second)
{
    // Three outcomes: a parameter that is not persistent gets no command, a persistent trigger
    // gets just the first, and any other persistent parameter gets both. Either may still be null
    // if the caller gave none.
    const bool persistent = IsPersistent(info);
    first = persistent ? commands.onPersistentChange : nullptr;
    second = persistent && info.GetValueType() != kParamTrigger ? commands.onPersistentNonTriggerChange : nullptr;
}

// A template because the public and the private list may differ in type; it needs just GetCount
// and GetAt.
template <class Params>
void PublishInputParams(Params* params, const char* prefix, const CPublishContext& context, const CDSPObjectCommands& commands)
{
    if (params == nullptr)
        return;
    for (int i = 0; i < params->GetCount(); ++i) {
        DataModel::ICaptureParam& param = params->GetAt(i);
        Core::ICommand* first = nullptr;
        Core::ICommand* second = nullptr;
        InputCommands(param.GetInfo(), commands, first, second);
        // The index starts at 0 and follows the prefix directly, so the first public input is
        // "dsp.input0". A changed order in the core's list therefore changes which parameter an id
        // means.
        CObjectId id(prefix, i);
        // Null means the filter did not want the id, the model has no timers or it refused the
        // proxy; the metadata is then not watched either. The null pausedName lets the companion
        // take its own id as name, such as "dsp.input0.paused".
        if (context.AddCoreParam(id.Stem(), param, nullptr, first, second) != nullptr)
            context.WatchMetadata(param.GetObjectInfo(), commands);
    }
}

// Outputs are read-only for the skin and get neither commands nor metadata watchers.
template <class Params>
void PublishOutputParams(const Params* params, const char* prefix, const CPublishContext& context)
{
    if (params == nullptr)
        return;
    for (int i = 0; i < params->GetCount(); ++i) {
        CObjectId id(prefix, i);
        const char* name = id.Stem();
        // The id is passed as the companion's name too, so "dsp.output2.paused" is named
        // "dsp.output2", unlike the inputs. The companion builds its id in a CObjectId of its own,
        // so the name, which points into id's buffer, is not overwritten meanwhile.
        context.AddConstCoreParam(name, params->GetAt(i), name);
    }
}

} // namespace

void PublishDSPObjects(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                       const AppEngine::ISkinModelExposure* wanted, const CDSPObjectCommands& commands, bool poll)
{
    // Holds references to the model and the filter and lives for this call only; what must last is
    // handed to the model.
    const CPublishContext context(model, wanted, poll);
    PublishScalarObjects(connections, context, commands);
    // Each list counts from 0, so the separate prefixes keep "dsp.input0" and "dsp.private_input0"
    // apart. A null list is skipped.
    PublishInputParams(connections.GetInputParams(), "dsp.input", context, commands);
    PublishInputParams(connections.GetPrivateInputParams(), "dsp.private_input", context, commands);
    PublishOutputParams(connections.GetOutputParams(), "dsp.output", context);
    PublishOutputParams(connections.GetPrivateOutputParams(), "dsp.private_output", context);
    PublishDetail::PublishObjectFamilies(connections, context, commands);
    PublishDetail::PublishMIDIObjects(connections, context, commands);
}

} // namespace Vesk::Audio::Plugin
