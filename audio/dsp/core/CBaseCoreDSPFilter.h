#pragma once

#include <cstdint>
#include <limits>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CWakeFlag.h"
#include "audio/dsp/core/IFilter.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"

namespace Vesk::Audio::DSP {

// The base of every leaf filter. It implements the filter interface once, with the silence and
// tail logic that lets a graph of filters skip work: after the last audible block a filter keeps
// running on silence for exactly its tail, then costs one NeedsProcessing and one output clear
// per block until input, MIDI or its own generation resumes. A concrete filter fills its infos
// and process info in its constructor and writes OnSetup, OnReset, ProcessAudio,
// OnInputParamsChanged and, with outputs, ComputeOutputParams. Takes no locks.
class CBaseCoreDSPFilter : public virtual IFilter {
public:
    template <class T, class I>
    using InfoCollection = CoreUtilities::TDynamicCollection<T, I, Containers::IConstVector<I>>;
    using ParamInfos = InfoCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using StringInfos = InfoCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CurveInfos = InfoCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using SurfaceInfos = InfoCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
    using CustomPropertyInfos =
        InfoCollection<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>;

    CBaseCoreDSPFilter() = default;
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
    ~CBaseCoreDSPFilter() override = default;

    void Setup(const CProcessSetup& setup, double sampleRate) override;

    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override
    {
        return m_sharedInputParams != nullptr ? *m_sharedInputParams : m_inputParams;
    }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateInputParamsInfo() const override
    {
        return m_inputPrivateParams;
    }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringsInfo() const override
    {
        return m_inputStrings;
    }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurvesInfo() const override
    {
        return m_inputCurves;
    }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfacesInfo() const override
    {
        return m_inputSurfaces;
    }
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>& GetInputCustomPropertiesInfo() const override
    {
        return m_inputCustomProperties;
    }

    // Reacts to parameter changes only: other kinds belong to filters that override this.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IIOConfiguration& GetCurrentIOConfiguration() const override;
    int32_t GetTailSize() const override { return m_tailSize; }
    int32_t GetLatency() const override { return m_latency; }
    bool NeedsProcessing(const CProcessData& data) const noexcept override;
    void SetSuspended(bool) override {}
    void Process(const CProcessData& data) noexcept override;
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;
    void Reset() noexcept override { OnReset(); }
    bool IsRoutingOnly() const override { return false; }
    void SetBypassed(bool bypassed) override { m_bypassed = bypassed; }
    bool IsSpilloverEnabled() const override { return false; }
    bool IsMIDIThruWhenBypassed() const override { return false; }
    void Resync(int32_t) override {}
    // A filter whose latency changes only at set-up (a trait of its kind): a bypass manager then
    // keeps no room for it to grow while processing. Any thread.
    bool HasSetUpOnlyLatency() const { return m_setUpOnlyLatency; }
    // A filter whose every output is silence, whatever its input and state (a trait of its kind):
    // a bypass manager then keeps no streams for its output and mixes silence in its place. Its
    // outputs may then be streams that keep no samples (stride 0), so it writes its silence with
    // ClearStreams (or SetSilent), never sample by sample. Any thread.
    bool HasSilentOutput() const { return m_silentOutput; }
    // A filter that never needs a block of silence, whatever its state (no tail, no generation,
    // no MIDI taken), and whose skipped block only counts its samples (no OnProcessSkipped): a
    // trait of its kind. A caller that reads nothing of its outputs may then skip such a block
    // through SkipRestingBlock. Any thread.
    bool RestsOnSilence() const noexcept { return m_restsOnSilence; }
    // ProcessIfNeeded of a filter that RestsOnSilence, for a block without property changes whose
    // outputs nobody reads: the same state changes, and the outputs are not touched.
    // Audio thread: no allocation, no lock.
    void SkipRestingBlock(int32_t samplesCount) noexcept
    {
        m_inputSilent = true;
        CountSkippedSamples(samplesCount);
    }
    // A filter whose every output is made from inputs of no higher channel than its own (a
    // pass-through; a trait of its kind): a bypass manager then fades only as many input
    // channels as there are outputs. Any thread.
    bool HasOutputsFromOwnChannels() const { return m_outputsFromOwnChannels; }
    // A filter that takes its channels from the block's resolved sample pointers when they come
    // (ResolvedChannels) and trusts no silent flag of a stream it writes (nor of an input that
    // shares one): a chain may then hand it the pointers it resolved once for the block instead
    // of letting it ask the streams, and marks the written streams audible itself. Any thread.
    bool ReadsChannelPointers() const { return m_readsChannelPointers; }
    // A filter whose block is its ProcessAudio alone (a trait of its kind): it overrides
    // neither Process nor OnBeforeProcessAudio, so a caller may run its block through
    // ProcessAudioOnly. Any thread.
    bool RunsProcessAudioOnly() const { return m_processAudioOnly; }
    // Process for a filter that RunsProcessAudioOnly: the same state changes, without the
    // virtual steps around ProcessAudio. Audio thread: no allocation, no lock.
    void ProcessAudioOnly(const CProcessData& data) noexcept
    {
        m_samplesSinceInput = 0;
        m_inputSilent = false;
        if (data.samplesCount > 0)
            m_hasProcessedInput = true;
        ProcessAudio(data);
    }
    // The steady form of a kind's ProcessAudio on plain channels: what ProcessAudio does with a
    // block that brings no property change, on pointers a caller resolved for the block (as
    // many channels on each side as the set-up has). It reads neither MIDI nor the transport and
    // writes the outputs through the pointers alone, never a stream or its silent flag. It may
    // decline a block (answers false, having written nothing): the caller then runs
    // ProcessAudio. Audio thread: no allocation, no lock.
    using PlainBlock = bool (*)(CBaseCoreDSPFilter& filter, const CChannelPointers& channels) noexcept;
    // The kind's plain block, or nullptr when it has none (DeclarePlainBlock). Any thread.
    PlainBlock GetPlainBlock() const noexcept { return m_plainBlock; }
    // ProcessAudioOnly through block (the kind's GetPlainBlock) on channels, for a block with
    // no property change: the same state changes, no virtual step at all; false when the block
    // declined it (nothing ran, nothing changed). Audio thread: no allocation, no lock.
    bool RunPlainBlock(PlainBlock block, const CChannelPointers& channels) noexcept
    {
        // Read before the block, which the compiler cannot tell leaves the record alone.
        const bool samples = channels.samplesCount > 0;
        if (!block(*this, channels))
            return false;
        m_samplesSinceInput = 0;
        m_inputSilent = false;
        m_hasProcessedInput = m_hasProcessedInput || samples;
        return true;
    }
    // Whether NeedsProcessing may answer true again while the filter is handed nothing (no
    // block, input, MIDI or property change), from state that others change (a hosted plug-in,
    // a worker, another thread): a sleeping aggregate above it then keeps asking it every block.
    // A filter whose answer changes only through what it is handed answers false (the default);
    // one whose answer a call from outside the block changes raises its owners' flags in that
    // call (WakeOwners). Audio thread: no allocation, no lock.
    virtual bool MayWakeOnItsOwn() const noexcept { return false; }
    // Whether a filter that may wake on its own tells of every change of its latency made outside
    // set-up and its property changes: NeedsProcessing answers true until a block read the new
    // latency, or the change raises its owners' flags (WakeOwners). A sleeping aggregate that
    // asks only such children keeps the latency it read of them. A trait of the kind
    // (DeclareTellsLatencyChanges); a latency that changes only at set-up tells by itself.
    // Audio thread: no allocation, no lock.
    bool TellsLatencyChanges() const noexcept { return m_setUpOnlyLatency || m_tellsLatencyChanges; }
    // Whether the filter's outputs may change outside its blocks (a worker's results, a status
    // another thread sets): an aggregate above it then updates its outputs at every sync, asleep
    // or not. A filter without outputs publishes nothing; one with outputs is taken to publish on
    // its own unless its kind declares that they change only in its blocks
    // (DeclareOutputsFromBlocksOnly) or answers otherwise here. Read at the owner's Setup, so the
    // answer depends on the kind and the set-up only.
    virtual bool MayPublishOnItsOwn() const noexcept { return !m_outputsFromBlocksOnly && HasOutputs(); }
    // Whether the filter has an output of any kind. Any thread.
    bool HasOutputs() const noexcept;
    // Whether it has output parameters, public or private (records or values): without them,
    // UpdateOutputParams changes nothing and answers false. Any thread.
    bool HasOutputParams() const noexcept;
    // Whether it has output strings, curves, surfaces or custom properties: without them,
    // UpdateOutputData changes nothing and answers false. Any thread.
    bool HasOutputData() const noexcept;
    // The flag of the aggregate that owns the filter. Set-up only (not while processing).
    void SetWakeOwner(CWakeFlag* owner) noexcept { m_wakeOwner.Set(owner); }
    // The flag of the owning aggregate that an output changed outside the blocks raises.
    // Set-up only (not while processing).
    void SetPublishOwner(CWakeFlag* owner) noexcept { m_publishOwner.Set(owner); }
    Serialization::ISerializable* GetPersistentState() override { return nullptr; }
    void UpdatePersistentState() override {}
    void ApplyPersistentState() override {}
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    bool UpdateOutputParams() override;
    bool UpdateOutputData() override { return false; }

    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override
    {
        return m_sharedOutputParams != nullptr ? *m_sharedOutputParams : m_outputParams;
    }
    const FilterValues::Params& GetOutputParamsValues() const override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamsInfo() const override
    {
        return m_sharedOutputPrivateParams != nullptr ? *m_sharedOutputPrivateParams : m_outputPrivateParams;
    }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override
    {
        return m_outputStrings;
    }
    const FilterValues::Strings& GetOutputStringsValues() const override;
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override
    {
        return m_sharedOutputCurves != nullptr ? *m_sharedOutputCurves : m_outputCurves;
    }
    const FilterValues::Curves& GetOutputCurvesValues() const override;
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override
    {
        return m_outputSurfaces;
    }
    const FilterValues::Surfaces& GetOutputSurfacesValues() const override;
    FilterValues::DirtyFlags& GetOutputSurfacesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>& GetOutputCustomPropertiesInfo() const override
    {
        return m_outputCustomProperties;
    }
    const FilterValues::CustomProperties& GetOutputCustomPropertiesValues() const override;
    FilterValues::DirtyFlags& GetOutputCustomPropertiesDirtyFlags() override;
    void* GetReservedObject() override { return nullptr; }
    int32_t GetReservedIndex() const override { return -1; }

    // Hooks, in this order after those of the filter interface. The per-block hooks
    // (OnBeforeProcessAudio, ProcessAudio, OnProcessSkipped) are noexcept.
    virtual void OnInputParamsChanged(const Containers::IConstValueVector<double>&) {}
    // The block was skipped: advance time-driven state without producing audio.
    // Audio thread: no allocation, no lock.
    virtual void OnProcessSkipped(int32_t) noexcept {}
    virtual void ComputeOutputParams() {}
    virtual void OnOutputParamsUpdated() {}
    virtual int32_t GetIOConfigurationIndex() const { return m_ioConfigurationIndex; }
    virtual bool IsInputSilent() const { return m_inputSilent; }
    // changed: rate, configuration, channel counts or maximum block size differ from before.
    virtual void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate)
    {
        OnSetup(setup, changed, newRate, oldRate);
    }
    virtual void OnSetup(const CProcessSetup&, bool, double, double) {}
    virtual void OnReset() {}
    // Audio thread: no allocation, no lock.
    virtual void ProcessAudio(const CProcessData&) noexcept {}
    virtual bool IsGenerating() const { return false; }
    virtual bool AcceptsMIDI() const { return false; }
    // Audio thread: no allocation, no lock.
    virtual void OnBeforeProcessAudio(IAudioStreamVector*, IAudioStreamVector*, int32_t,
                                      const IConstFilterPropertiesVariations*) noexcept
    {
    }

    double GetSampleRate() const { return m_sampleRate; }
    int32_t GetInputsCount() const { return m_inputsCount; }
    int32_t GetOutputsCount() const { return m_outputsCount; }
    int32_t GetMaxBlockSize() const { return m_maxBlockSize; }
    bool IsBypassed() const { return m_bypassed; }
    int64_t GetSamplesSinceInput() const { return m_samplesSinceInput; }
    bool HasProcessedInput() const { return m_hasProcessedInput; }

    // Copy every item of a source info list into one of the filter's collections.
    static void AssignParamInfos(ParamInfos& target, const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    static void AssignStringInfos(StringInfos& target,
                                  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& source);
    static void AssignCurveInfos(CurveInfos& target, const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source);

protected:
    // For the constructors of kinds whose descriptions are alike in every instance: the filter
    // answers with table itself instead of a copy of it in m_inputParams (m_outputCurves), so a
    // module holds those descriptions once however many instances it makes. table is a
    // function-local static const table, or one the filter and its copies hold (it outlives them
    // and never changes); the filter's own collection stays empty. Set-up only (not while
    // processing).
    void ShareInputParamInfos(const ParamInfos& table) { m_sharedInputParams = &table; }
    void ShareOutputCurveInfos(const CurveInfos& table) { m_sharedOutputCurves = &table; }
    // The same for the output parameters (m_outputParams), or the private ones.
    void ShareOutputParamInfos(const ParamInfos& table, bool privateOutputs)
    {
        (privateOutputs ? m_sharedOutputPrivateParams : m_sharedOutputParams) = &table;
    }
    // For the constructors of such filters.
    void DeclareSetUpOnlyLatency() { m_setUpOnlyLatency = true; }
    // For the constructors of kinds that may wake on their own and tell of every change of their
    // latency (see TellsLatencyChanges).
    void DeclareTellsLatencyChanges() { m_tellsLatencyChanges = true; }
    void DeclareSilentOutput() { m_silentOutput = true; }
    void DeclareRestsOnSilence() { m_restsOnSilence = true; }
    void DeclareOutputsFromOwnChannels() { m_outputsFromOwnChannels = true; }
    void DeclareChannelPointers() { m_readsChannelPointers = true; }
    void DeclareProcessAudioOnly() { m_processAudioOnly = true; }
    // For the constructors of kinds that run their ProcessAudio alone and take channel pointers
    // (see GetPlainBlock).
    void DeclarePlainBlock(PlainBlock block) { m_plainBlock = block; }
    // For the constructors of kinds whose outputs change only in their blocks and set-ups (the
    // sleeping aggregates above then leave them as they are).
    void DeclareOutputsFromBlocksOnly() { m_outputsFromBlocksOnly = true; }
    // The sleeping aggregates above may have to ask NeedsProcessing again (a tail or delay set
    // from outside the block). Any thread: no allocation, no lock.
    void WakeOwners() const noexcept { m_wakeOwner.Raise(); }
    // An output changed outside the blocks (a worker's result, a status): the sleeping aggregates
    // above update their outputs at the next sync. Call it after the change, once it can be read
    // (no lock held that the update only tries for). Any thread: no allocation, no lock.
    void PublishToOwners() const noexcept { m_publishOwner.Raise(); }
    // Counts the tail again from now (for a tail that got shorter).
    void RestartTail()
    {
        m_samplesSinceInput = 0;
        m_inputSilent = false;
    }

    double m_sampleRate = 0.0;
    int32_t m_tailSize = 0;
    int32_t m_latency = 0;
    bool m_setUpOnlyLatency = false;
    bool m_silentOutput = false;
    bool m_restsOnSilence = false;
    bool m_outputsFromOwnChannels = false;
    bool m_readsChannelPointers = false;
    bool m_processAudioOnly = false;
    bool m_tellsLatencyChanges = false;
    PlainBlock m_plainBlock = nullptr;
    bool m_outputsFromBlocksOnly = false;
    bool m_bypassed = false;
    int32_t m_inputsCount = 0;
    int32_t m_outputsCount = 0;
    ParamInfos m_inputParams;
    ParamInfos m_inputPrivateParams;
    StringInfos m_inputStrings;
    CurveInfos m_inputCurves;
    SurfaceInfos m_inputSurfaces;
    CustomPropertyInfos m_inputCustomProperties;
    ParamInfos m_outputParams;
    ParamInfos m_outputPrivateParams;
    StringInfos m_outputStrings;
    CurveInfos m_outputCurves;
    SurfaceInfos m_outputSurfaces;
    CustomPropertyInfos m_outputCustomProperties;
    int64_t m_samplesSinceInput = 0;
    bool m_inputSilent = false;
    bool m_hasProcessedInput = false;
    int32_t m_ioConfigurationIndex = -1;
    int32_t m_maxBlockSize = 0;

private:
    // The samples of a block that found nothing to do, counted since the last input (up to the
    // largest count).
    void CountSkippedSamples(int32_t samplesCount) noexcept
    {
        if (samplesCount > 0 && m_samplesSinceInput <= std::numeric_limits<int64_t>::max() - samplesCount)
            m_samplesSinceInput += samplesCount;
    }

    // The tables the Share... calls named (null: the own collections).
    const ParamInfos* m_sharedInputParams = nullptr;
    const CurveInfos* m_sharedOutputCurves = nullptr;
    const ParamInfos* m_sharedOutputParams = nullptr;
    const ParamInfos* m_sharedOutputPrivateParams = nullptr;
    CWakeOwnerLink m_wakeOwner;
    CWakeOwnerLink m_publishOwner;
};

} // namespace Vesk::Audio::DSP
