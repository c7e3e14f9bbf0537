#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/IFilter.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::MIDI {
class CMIDIRouterClient;
}

namespace Vesk::Audio::PluginHost {

struct HostedPluginSlot;

// What a run of slots in series shares: the latency each channel has gone through, the scratch
// streams of the slots' IO maps, and the MIDI routing (absent without a router client; the
// router numbers slots from firstSlotIndex).
struct SlotChainContext {
    Core::Array<int32_t>* latencies = nullptr;
    DSP::IAudioStreams* scratch = nullptr;
    MIDI::CMIDIRouterClient* midiRouter = nullptr;
    int32_t firstSlotIndex = 0;
};

void InitSlotChainContext(SlotChainContext& context, Core::Array<int32_t>* latencies, DSP::IAudioStreams* scratch,
                          MIDI::CMIDIRouterClient* midiRouter, int32_t firstSlotIndex);

// Runs positions first to end - 1 (slots[p], or as indexMap places them) in series on data, skipping empty slots: each reads what
// the one before wrote (the first reads data.inputs) and writes data.outputs. Each slot sees the
// transport shifted back by the largest latency already gone through on its channels, and adds
// its own latency to the channels it feeds. On return data.inputs designates the result: still
// the original inputs when no slot ran, else data.outputs. Allocates nothing.
// Where position p of a chain finds its record when the records of several chains interleave in
// one array: slots[offset + stride x p].
struct SlotIndexMap {
    int32_t offset = 0;
    int32_t stride = 1;
};

// Audio thread: no allocation, no lock.
void ProcessSlotChain(SlotChainContext& context, const HostedPluginSlot* slots, int32_t first, int32_t end,
                      DSP::CProcessData& data, const DSP::MIDIEventVector* midiInput, double sampleRate,
                      const SlotIndexMap* indexMap = nullptr) noexcept;

} // namespace Vesk::Audio::PluginHost
