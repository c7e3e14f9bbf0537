/*
 * Runs one hosted plug-in for a slot and answers which channels it touches, how late its signal is
 * and how long it rings on. Attach takes a reference on a property value and finds the plug-in, IO
 * map and options inside it; the other methods work through those pointers, which stay valid only
 * while that reference is held. Process sends a block either through an active IO map or straight
 * to the processor, then may spread a mono result. The stored latency changes only in Init, Attach
 * and UpdateLatency, so GetLatency is current only after UpdateLatency has run on the attached
 * value.
 */
#include "audio/pluginhost/common/HostedPluginSlot.h"

#include <algorithm>

#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::PluginHost {

using DSP::CProcessData;
using DSP::IAudioStream;
using DSP::IAudioStreams;

namespace {

int32_t Limited(int32_t count, int32_t limit)
{
    // A negative limit means none, while 0 is a real limit: Limited(8, 2) gives 2, Limited(2, 8)
    // gives 2, Limited(8, -1) gives 8 and Limited(8, 0) gives 0.
    return limit >= 0 && limit < count ? limit : count;
}

// The faces live in the value; the value is handed out const because readers must not replace
// it, but the plug-in and its IO map are driven through it.
template <class T>
T* Lookup(const DataModel::Objects::IDynamicPropertyValue& value, const char* id)
{
    // The cast from void* is unchecked, so id must be the identifier under which the value answers
    // exactly a T. A null answer stays null.
    return static_cast<T*>(const_cast<void*>(value.QueryInterfaceConst(id)));
}

} // namespace

// Overwrites the record without releasing anything, so it must not hold a value at this point or
// that reference is lost.
void HostedPluginSlot::Init()
{
    *this = HostedPluginSlot();
}

void HostedPluginSlot::Unload()
{
    // The faces point into the value, so they are cleared along with it. With value null, a second
    // call releases nothing.
    if (value != nullptr)
        value->Release();
    value = nullptr;
    plugin = nullptr;
    ioMap = nullptr;
    options = nullptr;
}

void HostedPluginSlot::Attach(DSP::PropertyValueItem* item)
{
    // The new reference is taken before the old one is dropped, so attaching the value already
    // held never lets its count reach zero in between.
    DSP::PropertyValueItem* previous = value;
    value = item;
    if (item != nullptr)
        item->AddRef();
    plugin = nullptr;
    ioMap = nullptr;
    options = nullptr;
    if (item != nullptr) {
        const DataModel::Objects::IDynamicPropertyValue& held = item->GetConst();
        plugin = Lookup<Plugin::IAudioPlugin>(held, Plugin::IAudioPlugin::InterfaceId);
        ioMap = Lookup<DSP::CProcessorIOMap>(held, kProcessorIOMapId);
        options = Lookup<const Plugin::IAudioProcessingOptions>(held, Plugin::IAudioProcessingOptions::InterfaceId);
    }
    // GetLatency reports 0 for the new plug-in until UpdateLatency is called.
    latency = 0;
    // Released last: the new value may share the plug-in with the old one.
    if (previous != nullptr)
        previous->Release();
}

Plugin::IAudioProcessor* HostedPluginSlot::GetProcessor() const noexcept
{
    return plugin != nullptr ? plugin->GetProcessor() : nullptr;
}

int32_t HostedPluginSlot::ReadLatency() const
{
    // An override of 0 counts: options 0 with a processor latency of 512 gives 0, while options -1
    // gives 512.
    if (options != nullptr && options->GetLatency() >= 0)
        return options->GetLatency();
    const Plugin::IAudioProcessor* processor = GetProcessor();
    // A negative latency cannot be compensated: it counts as none.
    return processor != nullptr ? std::max(processor->GetLatency(), int32_t(0)) : 0;
}

void HostedPluginSlot::UpdateLatency()
{
    const int32_t now = ReadLatency();
    // Written only when it changes: the chain asks every block, from whichever core runs it, and
    // an unchanged slot's line then stays shared instead of moving between cores.
    if (latency != now)
        latency = now;
}

int32_t HostedPluginSlot::GetTail() const
{
    // The infinite flag is tested first, so it wins over whatever tail size the processor reports.
    if (options != nullptr && options->IsInfiniteTail())
        return -1;
    const Plugin::IAudioProcessor* processor = GetProcessor();
    return processor != nullptr ? processor->GetTailSize() : 0;
}

bool HostedPluginSlot::IsGenerator() const
{
    if (plugin == nullptr)
        return false;
    const int32_t code = plugin->GetProductInfo().GetCode();
    return code == Plugin::kPluginCategoryInstrument || code == Plugin::kPluginCategoryMIDIProcessor ||
           code == Plugin::kPluginCategoryGenerator;
}

void HostedPluginSlot::SetChannelLimits(int32_t inputs, int32_t outputs)
{
    inputLimit = inputs;
    outputLimit = outputs;
}

void HostedPluginSlot::SetSpreadCount(int32_t count)
{
    spreadCount = count;
}

void HostedPluginSlot::Process(const CProcessData& data, IAudioStreams* scratch) const noexcept
{
    Plugin::IAudioProcessor* processor = GetProcessor();
    if (processor == nullptr)
        return;
    const int32_t n = data.samplesCount;
    const int32_t processorOutputs = processor->GetIOConfiguration().GetOutputs().GetCount();

    if (ioMap != nullptr && ioMap->IsActive()) {
        // The slot's limits are handed on, since the clamping below is done only on the direct
        // path.
        ioMap->Process(*processor, data, scratch, inputLimit, outputLimit);
    } else {
        int32_t inputs = Limited(processor->GetIOConfiguration().GetInputs().GetCount(), inputLimit);
        int32_t outputs = Limited(processorOutputs, outputLimit);
        // The views below must not reach past the streams the caller supplied, so the counts are
        // also held to the block's own channel counts.
        if (data.inputs != nullptr)
            inputs = std::min(inputs, data.inputs->GetCount());
        if (data.outputs != nullptr)
            outputs = std::min(outputs, data.outputs->GetCount());
        Containers::TVectorAdapter<IAudioStream, IAudioStream> inputsView(data.inputs, 0, std::max(inputs, 0));
        Containers::TVectorAdapter<IAudioStream, IAudioStream> outputsView(data.outputs, 0, std::max(outputs, 0));
        // Only the copy gets the narrowed stream lists; the caller's data stays whole for the dry
        // pass below. The views are locals, so they are valid only during this call. A missing
        // list stays null.
        CProcessData limited = data;
        limited.inputs = data.inputs != nullptr ? &inputsView : nullptr;
        limited.outputs = data.outputs != nullptr ? &outputsView : nullptr;
        processor->Process(limited);

        if (data.outputs != nullptr) {
            const bool mute = ioMap != nullptr && ioMap->GetMuteUnusedChannels();
            const int32_t slotInputs = data.inputs != nullptr ? data.inputs->GetCount() : 0;
            // Covers the outputs the plug-in was not given. With 2 processed outputs, 6 slot
            // outputs and 4 slot inputs, outputs 2 and 3 take inputs 2 and 3, and outputs 4 and 5
            // are cleared; with mute set all four are cleared.
            for (int32_t i = std::max(outputs, 0); i < data.outputs->GetCount(); ++i) {
                IAudioStream& output = data.outputs->GetAt(i);
                if (!mute && i < slotInputs)
                    CopyStream(data.inputs->GetAt(i), output, n); // unprocessed channels pass dry
                else
                    ClearStream(output, n);
            }
        }
    }

    // A mono plug-in's output is spread over the first spreadCount outputs.
    if (ioMap != nullptr && (ioMap->GetOutputsCount() >= 0 || ioMap->GetMuteUnusedChannels()))
        return;
    if (processorOutputs != 1 || data.outputs == nullptr || data.outputs->GetCount() == 0)
        return;
    // Output 0 is the source, so copying starts at 1: a spreadCount of 2 fills output 1 only, and
    // the default of 1 copies nothing. This has to follow the dry pass, because it overwrites the
    // dry or silent content put there.
    const int32_t spread = std::min(data.outputs->GetCount(), spreadCount);
    const IAudioStream& mono = data.outputs->GetAt(0);
    for (int32_t i = 1; i < spread; ++i)
        CopyStream(mono, data.outputs->GetAt(i), n);
}

bool HostedPluginSlot::UsesInput(int32_t c) const noexcept
{
    const Plugin::IAudioProcessor* processor = GetProcessor();
    if (processor == nullptr || c < 0)
        return false;
    // A map with an input count of 0 or more decides alone, and the slot's limit is not consulted.
    // With a negative count the plug-in reads the first channels: 2 inputs under a limit of 1 make
    // channel 0 used and channel 1 unused.
    if (ioMap != nullptr && ioMap->GetInputsCount() >= 0)
        return ioMap->FindInputMapping(c) >= 0;
    return c < Limited(processor->GetIOConfiguration().GetInputs().GetCount(), inputLimit);
}

bool HostedPluginSlot::UsesOutput(int32_t c) const noexcept
{
    const Plugin::IAudioProcessor* processor = GetProcessor();
    if (processor == nullptr || c < 0)
        return false;
    // Same order of decision as UsesInput, for the output side: the map's mapping first, then the
    // limited count.
    if (ioMap != nullptr && ioMap->GetOutputsCount() >= 0)
        return ioMap->FindOutputMapping(c) >= 0;
    return c < Limited(processor->GetIOConfiguration().GetOutputs().GetCount(), outputLimit);
}

bool HostedPluginSlot::FeedsOutput(int32_t c) const noexcept
{
    const Plugin::IAudioProcessor* processor = GetProcessor();
    if (processor == nullptr || c < 0)
        return false;
    if (ioMap != nullptr && ioMap->GetOutputsCount() >= 0)
        return ioMap->FindOutputMapping(c) >= 0;
    const int32_t outputs = Limited(processor->GetIOConfiguration().GetOutputs().GetCount(), outputLimit);
    // Output 0 of a mono plug-in carries its signal whatever the spread.
    return outputs == 1 ? c < std::max(spreadCount, int32_t(1)) : c < outputs;
}

} // namespace Vesk::Audio::PluginHost
