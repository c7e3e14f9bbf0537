#pragma once

#include <cstdint>

#include "audio/dsp/core/CChannelPointers.h"
#include "audio/dsp/core/IAudioStream.h"
#include "audio/dsp/core/IFilterProperties.h"
#include "audio/dsp/core/ITransportInfo.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::MIDI {
class IConstMIDIEvent;
class IMIDITarget;
} // namespace Vesk::Audio::MIDI

namespace Vesk::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
} // namespace Vesk::DataModel::Objects

namespace Vesk::Serialization {
class ISerializable;
}

namespace Vesk::Audio::DSP {

class IConstFilterProductInfo;
class IProcessInfo;
class IIOConfiguration;
class IOutputDataSync;

// What Setup receives.
struct CProcessSetup {
    // Put every input property back to its default value.
    bool resetToDefaults = false;
    // The largest sample count Process will ever be given.
    int32_t maxBlockSize = 0;
    // Pre-sizing hint of the plug-in core's property-change buffers; filters ignore it.
    int32_t reserveCount = 0;
    // Index into the supported IO configurations; -1 selects the main configuration.
    int32_t ioConfigurationIndex = -1;
    // Channels the caller feeds and reads; -1 means all of the selected configuration.
    int32_t connectedInputs = -1;
    int32_t connectedOutputs = -1;
    // Processing runs faster than real time.
    bool offline = false;
};

using IAudioStreamVector = Containers::IVector<IAudioStream>;
using MIDIEventVector = Containers::IConstVector<MIDI::IConstMIDIEvent>;

// One block. A filter that hands the record to children copies every field and replaces only
// those it changes (inputs, outputs, variations, MIDI fields). `CProcessBlock` of the product's
// design, the block record that the plug-in processor is handed and hands on, is this record.
struct CProcessData {
    IAudioStreamVector* inputs = nullptr;
    // A filter without outputs is not run.
    IAudioStreamVector* outputs = nullptr;
    int32_t samplesCount = 0;
    const IConstFilterPropertiesVariations* variations = nullptr;
    // Sorted by time (sample offset within the block).
    const MIDIEventVector* midiInput = nullptr;
    MIDI::IMIDITarget* midiOutput = nullptr;
    MIDI::IMIDITarget* midiReturn = nullptr;
    const ITransportInfo* transport = nullptr;
    // Passed on unchanged; the standalone engine sets -1, and 0 asks the meters to pause. A caller
    // that leaves it unset gets -1: not paused.
    int32_t reservedValue = -1;
    bool offline = false;
    // The inputs' and outputs' sample pointers, when the caller resolved them for the block;
    // read them through ResolvedChannels, which checks that they describe inputs and outputs.
    const CChannelPointers* channels = nullptr;
};

// The block's resolved sample pointers, or nullptr when the block brings none for its own
// inputs and outputs (the filter then reads the streams). Audio thread: no allocation, no lock.
[[nodiscard]] inline const CChannelPointers* ResolvedChannels(const CProcessData& data) noexcept
{
    if (data.channels == nullptr || !data.channels->Describes(data.inputs, data.outputs, data.samplesCount))
        return nullptr;
    return data.channels;
}

namespace FilterValues {
using Params = Containers::IConstValueVector<double>;
using Strings = Containers::IConstValueVector<const char*>;
using Curves = Containers::IConstValueVector<const Math::IFunction*>;
using Surfaces = Containers::IConstValueVector<const Math::IBinaryFunction*>;
using CustomProperties = Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue*>;
// The caller clears the flags of the values it copied.
using DirtyFlags = Containers::IVector<Core::IDirty>;
} // namespace FilterValues

// Every audio object of the system: mixer, strips, building-block filters, effects and hosted
// plug-ins. Each method states the thread it may be called from. The per-block methods
// (NeedsProcessing, Process, ProcessIfNeeded) are noexcept; with SetInputProperties and the
// output updates they run on the audio thread and must not allocate, block or log.
//
// Life cycle:
//   1. Set-up: Setup (IO configuration, channel counts, maxBlockSize, sample rate) allocates what
//      the blocks need. It may be called again at any time the filter is not processing.
//   2. Reset: clears the sounding state; the caller resets after set-up and after a discontinuity.
//   3. Blocks: SetInputProperties (values whose dirty flag is set), then Process or
//      ProcessIfNeeded, then UpdateOutputParams / UpdateOutputData, once per block on the audio
//      thread.
//   4. Suspend: SetSuspended(true) between runs (set-up only); SetSuspended(false) before the
//      next block. A suspended filter may be set up again.
//
// Edge cases every filter handles:
//   - a block of zero samples: nothing is read or written, no state moves;
//   - block sizes that change from block to block, anywhere from 0 to maxBlockSize;
//   - more outputs than inputs (and the reverse): extra outputs are written (silence or a copy,
//     as the filter documents), extra inputs are ignored;
//   - null input or output vectors: the block is skipped.
class IFilter {
public:
    // A filter of the same class with the same settings, infos and current values, not set up.
    // Main thread.
    virtual IFilter* Clone() const = 0;
    // Any thread.
    virtual const IConstFilterProductInfo& GetProductInfo() const = 0;
    // Selects the IO configuration, fixes channel counts and allocates per-channel state.
    // Set-up only (not while processing).
    virtual void Setup(const CProcessSetup& setup, double sampleRate) = 0;

    // The input member records. Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateInputParamsInfo() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringsInfo() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurvesInfo() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfacesInfo() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    GetInputCustomPropertiesInfo() const = 0;

    // Applies the values whose dirty flag is set.
    // Audio thread: no allocation, no lock.
    virtual void SetInputProperties(const IConstFilterProperties& properties) noexcept = 0;
    // Any thread.
    virtual const IProcessInfo& GetProcessInfo() const = 0;
    // Any thread.
    virtual const IIOConfiguration& GetCurrentIOConfiguration() const = 0;
    // Samples the output keeps sounding after silent input; negative = endless.
    // Any thread.
    virtual int32_t GetTailSize() const = 0;
    // Any thread.
    virtual int32_t GetLatency() const = 0;
    // Whether a block of silent inputs must still be processed.
    // Audio thread: no allocation, no lock.
    virtual bool NeedsProcessing(const CProcessData& data) const noexcept = 0;
    // Set-up only (not while processing).
    virtual void SetSuspended(bool suspended) = 0;
    // Audio thread: no allocation, no lock.
    virtual void Process(const CProcessData& data) noexcept = 0;
    // Processes a silent block only when needed; otherwise marks the outputs silent, false.
    // Audio thread: no allocation, no lock.
    virtual bool ProcessIfNeeded(const CProcessData& data) noexcept = 0;
    // Clears the sounding state (delay lines, envelopes).
    // Audio thread: no allocation, no lock.
    virtual void Reset() noexcept = 0;
    // Any thread.
    virtual bool IsRoutingOnly() const = 0;
    // Audio thread: no allocation, no lock.
    virtual void SetBypassed(bool bypassed) = 0;
    // Any thread.
    virtual bool IsSpilloverEnabled() const = 0;
    // Any thread.
    virtual bool IsMIDIThruWhenBypassed() const = 0;
    // Audio thread: no allocation, no lock.
    virtual void Resync(int32_t value) = 0;
    // Main thread.
    virtual Serialization::ISerializable* GetPersistentState() = 0;
    // Brings the persistent state object up to date with the processing state.
    // Audio thread (after a block) or set-up, under the persistent-state lock: no allocation.
    virtual void UpdatePersistentState() = 0;
    // Takes over a persistent state that was just read.
    // Audio thread (before a block) or set-up, under the persistent-state lock: no allocation.
    virtual void ApplyPersistentState() = 0;
    // Any thread.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Gathers the output parameters after a block; true when any changed.
    // Audio thread: no allocation, no lock.
    virtual bool UpdateOutputParams() = 0;
    // Gathers the output strings, curves, surfaces and custom properties; true when any changed.
    // Audio thread: no allocation, no lock.
    virtual bool UpdateOutputData() = 0;

    // The output records and values; UpdateOutputParams and UpdateOutputData write the values
    // and set their dirty flags.
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::Params& GetOutputParamsValues() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamsInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::Params& GetPrivateOutputParamsValues() const = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::Strings& GetOutputStringsValues() const = 0;
    // Audio thread: no allocation, no lock.
    virtual FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::Curves& GetOutputCurvesValues() const = 0;
    // Audio thread: no allocation, no lock.
    virtual FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::Surfaces& GetOutputSurfacesValues() const = 0;
    // Audio thread: no allocation, no lock.
    virtual FilterValues::DirtyFlags& GetOutputSurfacesDirtyFlags() = 0;
    // Any thread.
    virtual const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    GetOutputCustomPropertiesInfo() const = 0;
    // Audio thread: no allocation, no lock.
    virtual const FilterValues::CustomProperties& GetOutputCustomPropertiesValues() const = 0;
    // Audio thread: no allocation, no lock.
    virtual FilterValues::DirtyFlags& GetOutputCustomPropertiesDirtyFlags() = 0;

    // Unused extension points: null and -1. Any thread.
    virtual void* GetReservedObject() = 0;
    // Any thread.
    virtual int32_t GetReservedIndex() const = 0;
    // Main thread.
    virtual ~IFilter() = default;
};

} // namespace Vesk::Audio::DSP
