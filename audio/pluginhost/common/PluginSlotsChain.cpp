/*
 * Runs plug-in slots in series over one audio block while a per-channel table adds up the latency
 * gone through so far. The caller's table is cleared at the start of each run, sets how far back a
 * slot's transport is shifted, and holds the totals on return. The slots work on a copy of the
 * process data, from which just the input pointer is carried back.
 */
#include "audio/pluginhost/common/PluginSlotsChain.h"

#include <algorithm>
#include <limits>

#include "audio/dsp/core/CTransportInfoAdapter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"

namespace Vesk::Audio::PluginHost {

namespace {

int32_t SaturatedAdd(int32_t a, int32_t b)
{
    // Summed in 64 bits so that it cannot overflow, then clamped: 100 + -300 gives 0.
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

void InitSlotChainContext(SlotChainContext& context, Core::Array<int32_t>* latencies, DSP::IAudioStreams* scratch,
                          MIDI::CMIDIRouterClient* midiRouter, int32_t firstSlotIndex)
{
    context.latencies = latencies;
    context.scratch = scratch;
    context.midiRouter = midiRouter;
    context.firstSlotIndex = firstSlotIndex;
}

void ProcessSlotChain(SlotChainContext& context, const HostedPluginSlot* slots, int32_t first, int32_t end,
                      DSP::CProcessData& data, const DSP::MIDIEventVector* midiInput, double sampleRate,
                      const SlotIndexMap* indexMap) noexcept
{
    if (slots == nullptr)
        return;
    Core::Array<int32_t>* latencies = context.latencies;
    const int32_t channels = latencies != nullptr ? latencies->GetCount() : 0;
    for (int32_t c = 0; c < channels; ++c)
        (*latencies)[c] = 0;

    DSP::CTransportInfoAdapter shifted(data.transport);
    DSP::CProcessData work = data;
    int32_t chainLatency = 0;
    for (int32_t p = first; p < end; ++p) {
        // With offset 1 and stride 2, positions 0, 1 and 2 use records 1, 3 and 5.
        const int32_t index = indexMap != nullptr ? indexMap->offset + indexMap->stride * p : p;
        const HostedPluginSlot& slot = slots[index];
        if (!slot.IsLoaded())
            continue;
        if (context.midiRouter != nullptr)
            context.midiRouter->PrepareSlot(context.firstSlotIndex + index, midiInput, work);

        // The slot hears the block as late as the most delayed of its channels.
        work.transport = data.transport;
        // Still 0 while no slot has reported a latency, which spares the channel scan.
        if (chainLatency != 0) {
            int32_t behind = 0;
            for (int32_t c = 0; c < channels; ++c)
                if (slot.UsesInput(c) || slot.UsesOutput(c))
                    behind = std::max(behind, (*latencies)[c]);
            if (behind != 0) {
                // Channels at 64 and 512, both used by the slot, give an offset of -512.
                shifted.SetOffset(-int64_t(behind), sampleRate);
                if (data.transport != nullptr)
                    work.transport = &shifted;
            }
        }

        slot.Process(work, context.scratch);

        // Added after Process, so a slot's own latency shifts just the slots behind it.
        const int32_t delay = slot.GetLatency();
        if (delay != 0) {
            chainLatency = SaturatedAdd(chainLatency, delay);
            for (int32_t c = 0; c < channels; ++c)
                if (slot.FeedsOutput(c))
                    (*latencies)[c] = SaturatedAdd((*latencies)[c], delay);
        }
        // Not reached for an empty slot, so the original inputs stay in place until a slot has
        // run.
        work.inputs = work.outputs;
    }
    data.inputs = work.inputs;
}

} // namespace Vesk::Audio::PluginHost
