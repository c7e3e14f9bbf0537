#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/dsp/core/CAudioStreamsRoom.h"
#include "audio/dsp/core/CAutoAudioIOMapper.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDelayLines.h"
#include "audio/dsp/core/CDelayLinesRoom.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/core/Array.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::MIDI {
class CMIDIRouterClient;
}

namespace Vesk::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Vesk::Runtime {
class IClonableNamedObjectsFactory;
}

namespace Vesk::Core {
class ICommand;
}

namespace Vesk::Audio::DSP::Filters {

// A fixed number of hosted plug-in slots run in series. Each slot's plug-in arrives as the value
// of one custom property; each slot may have a bypass switch, whose state lives in the hosted
// processor. The chain reports the sum of its slots' latencies and delays every output channel so
// that all of them leave with exactly that latency, whichever slots processed them.
// Takes no lock: set-up, property changes and processing come from the owner's processing
// context, and slots are attached only from SetInputProperties.
//
// The delay lines hold rings only while some channel needs a delay: the longer rings a block
// asks for are made off the audio thread (PrepareLatencyRoom, which the latency room agent has
// run), and until they are taken over the channels keep the delays they had.
class CPluginsChainFilter : public CBaseCoreDSPFilter {
public:
    // The descriptions of a chain's slots ("Plugin n") and bypass switches ("Bypass n"): alike in
    // every chain of one configuration and never written once made. Any thread but the audio
    // thread (making them allocates); reading them, any thread.
    struct CSlotRecords {
        CustomPropertyInfos slots;
        ParamInfos bypassSwitches;
    };
    struct Config {
        int32_t slotsCount = 0;
        // Slots and bypass switches get the "locked" metadata item (off by default).
        bool locked = false;
        // Slots get the "read_only" item.
        bool readOnly = false;
        // Slots get the "is_reference" item.
        bool isReference = false;
        // One bypass switch per slot.
        bool bypassParams = false;
        // Copied as every slot's default value when given.
        const DataModel::Objects::IDynamicPropertyValue* defaultSlotValue = nullptr;
        // Published to the slots as "AudioInitConfig" and copied into the chain's own adapter.
        const CAutoAudioIOMapper* ioMapper = nullptr;
        // Added to the slots' metadata when given.
        const Runtime::IClonableNamedObjectsFactory* objectsFactory = nullptr;
        // The slot and bypass switch descriptions, when the caller shares one set among chains of
        // this configuration: what MakeSlotRecords made of it, without the "locked" item (its
        // value is each chain's own). Made for the chain alone when null.
        std::shared_ptr<const CSlotRecords> records;
    };
    [[nodiscard]] static std::shared_ptr<const CSlotRecords> MakeSlotRecords(const Config& config);

    CPluginsChainFilter(const IProcessInfo& processInfo, const Config& config);
    // Same slots count, infos, buffers, MIDI routing and IO adapter; the slots are empty and the
    // delay lines and latencies fresh.
    CPluginsChainFilter(const CPluginsChainFilter& other);
    CPluginsChainFilter& operator=(const CPluginsChainFilter&) = delete;
    // Unloads every slot.
    ~CPluginsChainFilter() override;

    IFilter* Clone() const override { return new CPluginsChainFilter(*this); }
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>& GetInputCustomPropertiesInfo() const override
    {
        return m_records->slots;
    }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Attaches changed slot values and applies changed bypass switches; ignored before the first
    // set-up.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // The sum of the loaded slots' tails; -1 as soon as one is endless.
    int32_t GetTailSize() const override;
    // Any thread: the sum of the loaded slots' latencies as the last block (processed or
    // skipped), set-up or property change found it; asks no slot.
    int32_t GetLatency() const override { return m_latency.load(std::memory_order_relaxed); }
    // Stops the hosted processors when suspending, starts them when resuming.
    void SetSuspended(bool suspended) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;
    void OnProcessSkipped(int32_t samples) noexcept override;
    bool IsGenerating() const override;
    bool AcceptsMIDI() const override;
    // Also while a loaded slot's plug-in reports a latency other than the one the chain last
    // read: a block reads it again.
    bool NeedsProcessing(const CProcessData& data) const noexcept override;
    // A loaded plug-in may start sounding, or change its tail or latency, on its own.
    bool MayWakeOnItsOwn() const noexcept override;

    // The owner's MIDI routing: the router client (not owned, may be null) and the number of the
    // chain's first slot in the owner's slot numbering.
    void SetMIDIRouterClient(MIDI::CMIDIRouterClient* client, int32_t firstSlotIndex);
    MIDI::CMIDIRouterClient* GetMIDIRouterClient() const { return m_midiRouter; }
    int32_t GetFirstSlotIndex() const { return m_firstSlotIndex; }
    int32_t GetSlotsCount() const { return m_slots.GetCount(); }
    // The owner's handle on one slot (for its slot list); lives as long as the chain.
    PluginHost::HostedPluginSlot* GetSlot(int32_t index) { return &m_slots[index]; }

    // Who has PrepareLatencyRoom run when the delay lines need longer rings: Execute is called on
    // the audio thread and must neither block nor allocate, except for an offline block. Without
    // one the delays wait for the owner's PrepareLatencyRoom. Not owned; not copied.
    // Main thread, not while processing.
    void SetLatencyRoomAgent(Core::ICommand* agent) { m_roomAgent = agent; }
    // Makes the rings the last block asked for; the next block takes them over.
    // Any thread but the audio thread.
    void PrepareLatencyRoom() { m_delayRoom.Prepare(); }

private:
    using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

    // Sizes delay lines, streams, latencies and the output map for the current configuration.
    void PrepareBuffers();
    void SetSlotBypass(int32_t slot, double value);
    // Audio thread (or set-up): every slot's latency (written only when it changed) and their
    // sum, kept for GetLatency; answers whether any slot holds a plug-in.
    bool RefreshLatency() noexcept;
    // A block no slot ran in: the inputs (silence without them) become the outputs. A chain with
    // every slot empty and its delay lines at rest takes only this, as the walk of the slots and
    // the alignment would leave the same. Audio thread: no allocation, no lock.
    static void PassInputs(const IAudioStreams* inputs, IAudioStreams& outputs, int32_t n) noexcept;
    // Audio thread: every output channel delayed by what its slots did not already delay it by,
    // once the lines' rings hold that (until then the delays stay as they were).
    void AlignOutputs(int32_t latency) noexcept;

    // Held by every copy of the chain; its bypass switches are the chain's input parameters.
    std::shared_ptr<const CSlotRecords> m_records;
    Core::Array<PluginHost::HostedPluginSlot> m_slots;
    std::atomic<int32_t> m_latency{0};
    CProcessInfo m_processInfo;
    // Lend the two stream sets below their samples.
    CAudioStreamsRoom m_intermediateRoom;
    CAudioStreamsRoom m_extraRoom;
    Streams m_intermediateStreams;
    Streams m_extraOutputs;
    Containers::TVectorMapper<IAudioStream> m_outputMap;
    CDelayLines m_delayLines;
    CDelayLinesRoom m_delayRoom;
    Core::ICommand* m_roomAgent = nullptr;
    Core::Array<int32_t> m_latencies;
    MIDI::CMIDIRouterClient* m_midiRouter = nullptr;
    int32_t m_firstSlotIndex = 0;
    CAutoAudioIOMapper m_ioAdapter;
    // Channel counts of the configuration in use, and how many outputs the block provides.
    int32_t m_ins = 0;
    int32_t m_outs = 0;
    int32_t m_blockOutputs = 0;
};

} // namespace Vesk::Audio::DSP::Filters
