#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/IFilterProperties.h"

namespace Vesk::Audio::DSP {
class CProcessorIOMap;
}

namespace Vesk::Audio::Plugin {
class IAudioPlugin;
class IAudioProcessor;
class IAudioProcessingOptions;
} // namespace Vesk::Audio::Plugin

namespace Vesk::Audio::PluginHost {

// The identifier under which a slot value answers its IO map.
inline constexpr const char* kProcessorIOMapId = "{9CBE95AB-0FFA-4D53-BDC3-E36467C9CCC0}";

// The audio side's record of one effect slot: one reference on the slot's property value and
// the three faces the audio side needs of it (plug-in, IO map, processing options), which live
// in the value and stay alive through the reference. A plain record: owners call Init once,
// Attach for every new value and Unload before discarding it; nothing is released implicitly.
// Not locked: the owner never processes a record while it attaches, unloads or reconfigures it.
struct HostedPluginSlot {
    DSP::PropertyValueItem* value = nullptr;
    Plugin::IAudioPlugin* plugin = nullptr;
    DSP::CProcessorIOMap* ioMap = nullptr;
    const Plugin::IAudioProcessingOptions* options = nullptr;
    // Samples, as UpdateLatency last computed it.
    int32_t latency = 0;
    // How many outputs a single-output plug-in's signal is copied to.
    int32_t spreadCount = 1;
    // The most input and output channels handed to the plug-in; -1 = no limit.
    int32_t inputLimit = -1;
    int32_t outputLimit = -1;

    void Init();
    // Releases the value and forgets the three faces.
    void Unload();
    bool IsLoaded() const { return plugin != nullptr; }
    // Takes one reference on item (may be null), looks the faces up in its value, then releases
    // the previous value; the latency starts at 0. A value that is no slot value, or holds no
    // plug-in, leaves the slot empty.
    void Attach(DSP::PropertyValueItem* item);
    // Null when empty.
    Plugin::IAudioProcessor* GetProcessor() const noexcept;
    // The options' latency override when it is 0 or more, else the processor's latency, else 0.
    void UpdateLatency();
    // What UpdateLatency would compute now.
    int32_t ReadLatency() const;
    int32_t GetLatency() const { return latency; }
    // -1 when the options ask for an infinite tail, else the processor's tail, 0 when empty.
    int32_t GetTail() const;
    // Instruments, MIDI processors and generators sound without input.
    bool IsGenerator() const;
    void SetChannelLimits(int32_t inputs, int32_t outputs);
    void SetSpreadCount(int32_t count);

    // Runs the plug-in on one block: through the IO map when it is active, else on the first
    // channels up to the plug-in's and the slot's limits. Slot outputs the plug-in does not feed
    // carry the input of the same number (silence with the map's mute option, or without such an
    // input); a mono plug-in's output is spread over the first spreadCount outputs. scratch
    // streams protect in-place processing through the map. Nothing without a plug-in.
    void Process(const DSP::CProcessData& data, DSP::IAudioStreams* scratch) const noexcept;

    // Whether the plug-in reads slot input channel c / writes slot output channel c.
    bool UsesInput(int32_t c) const noexcept;
    bool UsesOutput(int32_t c) const noexcept;
    // Whether slot output c carries the plug-in's signal (and so its latency), spread included.
    bool FeedsOutput(int32_t c) const noexcept;
};

} // namespace Vesk::Audio::PluginHost
