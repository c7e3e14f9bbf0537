#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/CWakeFlag.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/IRestingOutputs.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamInfoWithOwnMetadata.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/datamodel/objects/TRecordsAlike.h"

namespace Vesk::Audio::DSP {

class CBaseCoreDSPFilter;
class IAudioInitConfig;

// The filter made of filters: an ordered list of children, its own lists of input and output
// members and the ties between them. Every input value a child receives is one of the
// aggregate's inputs passed through a mapper (value x scale + offset for parameters) or a value
// fixed by the aggregate; every output it publishes is a child's output or one of its own.
// Derived classes (the chain, the parallelizers) process the blocks with the per-child
// operations of CFilterItem. Children live in stable storage: adding one never moves the others.
//
// Sleep: once NeedsProcessing found that no active child needs a silent block, the aggregate
// sleeps and answers the next blocks from what it found: it asks only the children that may wake
// on their own (CBaseCoreDSPFilter::MayWakeOnItsOwn, filters of other kinds, aggregates that ask
// such children), until a block brings inputs, MIDI or property changes, a property change,
// set-up, reset or processing reaches it, or its wake flag is raised (Wake, or a filter below
// that changed from outside the block: CBaseCoreDSPFilter::WakeOwners).
//
// Threads: children, mappers and the member lists are built on the main thread before set-up
// and never while processing. SetInputProperties, the blocks and the output updates run on the
// audio thread and allocate nothing; the member lists may be read from any thread once built.
class CAggregateFilter : public virtual IFilter, public IRestingOutputs {
public:
    using SharedMetadata = Runtime::IClonableNamedObjectsFactory;
    // Answers true when the child is to run, for the value of its bypass parameter.
    using BypassTest = bool (*)(double value);

    // The doubles first: 24 bytes a record, one for each parameter of every child.
    class CFilterParamMapper {
    public:
        double scale = 1.0;
        double offset = 0.0;
        int32_t source = -1;  // -1: not mapped, the child gets offset
        bool changed = false; // the next transfer marks the child's value changed
    };

    class CFilterStringMapper {
    public:
        int32_t source = -1; // -1: the fixed value
        bool changed = false;
    };

    // Where an output comes from: a child and the index in that child's list of the kind, or
    // (-1, -1) for an output the aggregate produces itself.
    struct MappedFilterItem {
        int32_t child = -1;
        int32_t index = -1;
    };

    // One child with its mappers, its fixed values and its optional bypass manager.
    class CFilterItem {
    public:
        CFilterItem() = default;
        // Deep copy: the child is cloned, the bypass manager copied.
        CFilterItem(const CFilterItem& other) { *this = other; }
        CFilterItem& operator=(const CFilterItem& other);
        // Deletes the bypass manager, then the child when owned.
        ~CFilterItem();

        void SetFilter(IFilter* filter, bool owned);
        // Writes the child's input values into target; true when any of them is marked changed.
        bool UpdateChildProperties(const IConstFilterProperties& source, CFilterProperties& target);
        // The same for the property changes of a block; true when the child must be given target.
        bool UpdateChildVariations(const IConstFilterPropertiesVariations& source, CFilterPropertiesVariations& target);
        void Process(const CProcessData& data) noexcept;
        bool ProcessIfNeeded(const CProcessData& data) noexcept;
        int32_t GetLatency() const;

        IFilter* GetFilter() const { return filter.Get(); }

        // The two members every block reads come first, on one cache line.
        Core::TOwnership<IFilter> filter;
        std::unique_ptr<CFilterBypassManager> bypassManager;
        int32_t bypassParam = -1;
        std::vector<CFilterParamMapper> paramMappers;
        std::vector<CFilterParamMapper> privateParamMappers;
        std::vector<int32_t> customPropertySources;
        std::vector<CFilterStringMapper> stringMappers;
        bool forceUpdate = true;
        bool bypassState = false;
        BypassTest bypassTest = nullptr;
        IAudioInitConfig* initConfig = nullptr;
        int32_t inputsCount = 0;
        int32_t outputsCount = 0;
        // The values an unmapped string, every curve and surface, and an unmapped custom
        // property take: the child's defaults (FixedValues). Its numbers and flags are never
        // read, and kept empty; a child none of whose values reads it (no such values, or all
        // of them mapped) has none.
        std::unique_ptr<CFilterProperties> fixedValues;
        const IIOConfiguration* currentIOConfiguration = nullptr;

    private:
        friend class CAggregateFilter;

        // Made at the child's defaults while a value of the child reads them (ReadsFixedValues),
        // dropped once none does: called whenever the child or a string or custom property
        // source changes. Set-up only (not while processing).
        void FitFixedValues();
        [[nodiscard]] bool ReadsFixedValues() const;
        // An empty set without them.
        const CFilterProperties& FixedValues() const;

        // No forced update and no mapper whose changed flag is set.
        bool HasNoPendingMark() const;
        // The bypass decision of one transfer (its first step).
        void ApplyBypass(const IConstFilterProperties& source);
        // True when a transfer of source could mark no value of the child changed: no forced
        // update, no changed mapper and no dirty source that this child reads.
        bool IsTransferIdle(const IConstFilterProperties& source) const;
        // True when no ramp rate the child would receive differs from 0.
        bool AreMappedRatesZero(const IConstFilterPropertiesVariations& source) const;
        void TransferParams(std::vector<CFilterParamMapper>& mappers, const Containers::IConstValueVector<double>& values,
                            const Containers::IConstVector<Core::IDirty>& flags, Containers::IValueVector<double>& targetValues,
                            Containers::IVector<Core::IDirty>& targetFlags, bool& changed);
        // The steps of UpdateChildProperties after the parameters, in this order.
        void TransferStrings(const IFilter* child, const IConstFilterProperties& source, CFilterProperties& target,
                             bool& changed);
        void TransferFixedFunctions(const IFilter* child, CFilterProperties& target, bool& changed);
        void TransferCustomProperties(const IFilter* child, const IConstFilterProperties& source, CFilterProperties& target,
                                      bool& changed);
    };

    // ---- IFilter ----
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        return m_productInfo ? *m_productInfo : DefaultProductInfo();
    }
    void Setup(const CProcessSetup& setup, double sampleRate) override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override
    {
        return m_inputParams;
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
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IProcessInfo& GetProcessInfo() const override;
    const IIOConfiguration& GetCurrentIOConfiguration() const override;
    VESK_HOT_PATH bool NeedsProcessing(const CProcessData& data) const noexcept override;
    void SetSuspended(bool suspended) override;
    void Reset() noexcept override;
    bool IsRoutingOnly() const override { return false; }
    // Stored only: the children are not told.
    void SetBypassed(bool bypassed) override { m_bypassed = bypassed; }
    bool IsSpilloverEnabled() const override;
    bool IsMIDIThruWhenBypassed() const override;
    void Resync(int32_t value) override;
    Serialization::ISerializable* GetPersistentState() override { return nullptr; }
    void UpdatePersistentState() override {}
    void ApplyPersistentState() override {}
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    bool UpdateOutputParams() override;
    bool UpdateOutputData() override;
    // Asleep since both updates ran, with no child that publishes without telling, nothing
    // published from outside the blocks and no wake raised since, and no output data of its own:
    // the updates would find every output as they left it. A kind whose updates write outputs of
    // its own from elsewhere answers for them too. Audio thread: no allocation, no lock.
    bool AreOutputsAtRest() const noexcept override
    {
        return m_asleep && !m_paramsStale && !m_dataStale && m_outputParamsReady && m_outputDataReady && !m_publishesOnItsOwn &&
               !m_published.IsRaised() && !m_wake.IsRaised() && !HasOwnOutputData();
    }

    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override
    {
        return m_outputParams;
    }
    const FilterValues::Params& GetOutputParamsValues() const override { return m_outputParamsValues; }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamsInfo() const override
    {
        return m_outputPrivateParams;
    }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputPrivateParamsValues; }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override
    {
        return m_outputStrings;
    }
    const FilterValues::Strings& GetOutputStringsValues() const override { return m_outputStringsValues; }
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_outputDirty[0]; }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override
    {
        return m_outputCurves;
    }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_outputCurvesValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_outputDirty[1]; }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override
    {
        return m_outputSurfaces;
    }
    const FilterValues::Surfaces& GetOutputSurfacesValues() const override { return m_outputSurfacesValues; }
    FilterValues::DirtyFlags& GetOutputSurfacesDirtyFlags() override { return m_outputDirty[2]; }
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>& GetOutputCustomPropertiesInfo() const override
    {
        return m_outputCustomProperties;
    }
    const FilterValues::CustomProperties& GetOutputCustomPropertiesValues() const override
    {
        return m_outputCustomPropertiesValues;
    }
    FilterValues::DirtyFlags& GetOutputCustomPropertiesDirtyFlags() override { return m_outputDirty[3]; }
    void* GetReservedObject() override { return nullptr; }
    int32_t GetReservedIndex() const override { return -1; }

    // ---- the aggregate's own virtual operations ----
    virtual void SetProductInfo(const IConstFilterProductInfo& info);
    // Fixes the channel layouts: later children no longer widen them.
    virtual void SetProcessInfo(const IProcessInfo& info);
    VESK_HOT_PATH virtual bool IsChildActive(int32_t index) const;
    virtual bool HasOwnOutputData() const { return false; }
    // Adapts the set-up record of child index (counts, init configuration, IO configuration).
    virtual void PrepareChildSetup(CProcessSetup& setup, int32_t index);
    virtual void OnInputPropertiesChanged(const IConstFilterProperties& properties);
    // A change made outside the blocks (an active count, a child's delay set by its owner) may
    // make a child need processing: the next NeedsProcessing asks the children again.
    // Any thread: no allocation, no lock.
    void Wake() noexcept { m_wake.Raise(); }
    // Whether the aggregate, asleep, still asks a child every block (one that may wake on its
    // own), or is awake: its owner, asleep, must then keep asking it.
    // Audio thread: no allocation, no lock.
    bool HasWakingChildren() const noexcept { return !m_asleep || m_wakingCount > 0; }
    // A count that moves whenever the aggregate is awake (it processes, asks its children, takes
    // properties, is set up, reset or suspended) and stays put while it sleeps through blocks:
    // equal counts bracket a stretch in which nothing reached it. Audio thread.
    uint32_t GetAwakenings() const noexcept { return m_awakenings; }
    // Whether the aggregate sleeps asking no child, so that nothing below it changes unless its
    // awakenings count moves or its wake flag is raised. Audio thread: no allocation, no lock.
    bool SleepsAskingNoChild() const noexcept { return m_asleep && m_wakingCount == 0; }
    // Whether the aggregate sleeps asking only children that tell of a change of their latency
    // (CBaseCoreDSPFilter::TellsLatencyChanges, or aggregates that sleep so): the latencies below
    // it then change only when its awakenings count moves or its wake flag is raised.
    // Audio thread: no allocation, no lock.
    bool SleepsWithLatenciesTold() const noexcept { return m_asleep && m_latenciesTold; }
    // Whether NeedsProcessing of the block, asked with its inputs absent, answers false from what
    // the aggregate found, asking only the children that may wake on their own: asleep, its last
    // block not processed, the block bringing nothing to judge and no wake raised. Changes
    // nothing, unless a child asked needs the block: then the aggregate woke, as NeedsProcessing
    // leaves it. Audio thread: no allocation, no lock.
    VESK_HOT_PATH bool SleepsThroughSilence(const CProcessData& data) const noexcept;
    // Whether something below raised the wake flag since the aggregate last looked at it.
    // Any thread: no allocation, no lock.
    bool IsWakeRaised() const noexcept { return m_wake.IsRaised(); }
    // Whether the aggregate slept through every block since mark was taken, asking no child, with
    // nothing reaching it since and no wake raised: what it reports of itself from its children
    // (its tail) is then as it was. When not, the mark is taken again, for a reading made now.
    // Audio thread: no allocation, no lock.
    bool RestedSince(uint32_t& mark) const noexcept
    {
        if (SleepsAskingNoChild() && !IsWakeRaised() && m_awakenings == mark)
            return true;
        mark = m_awakenings;
        return false;
    }

    // ---- declaring children and members (from the composites' constructors) ----
    // Every operation that names a child or a member answers -1 when it does not exist.
    int32_t AddFilter(IFilter* filter, bool owned);
    int32_t AddBypassParam(const char* name, bool onByDefault, const SharedMetadata* metadata = nullptr);
    void BindBypassParam(int32_t inputParamIndex, BypassTest test = nullptr);
    void SetLastFilterInitConfig(IAudioInitConfig* config);
    IFilter* GetChildFilter(int32_t index) const;
    int32_t GetChildrenCount() const { return static_cast<int32_t>(m_items.size()); }
    void ReserveParams(int32_t count);

    int32_t MapParam(int32_t item, int32_t childParam, const DataModel::Objects::IConstParamInfo* record = nullptr);
    int32_t MapPrivateParam(int32_t item, int32_t childParam, const DataModel::Objects::IConstParamInfo* record = nullptr);
    int32_t MapParamDecorated(int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                              const SharedMetadata* metadata);
    int32_t MapPrivateParamDecorated(int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                                     const SharedMetadata* metadata);
    int32_t MapLastFilterParamDecorated(int32_t childParam, const char* prefix, const char* suffix,
                                        const SharedMetadata* metadata);
    int32_t ExposeLastFilterParams(const char* prefix = nullptr, const char* suffix = nullptr,
                                   const SharedMetadata* metadata = nullptr);
    int32_t ExposeLastFilterPrivateParams(const char* prefix = nullptr, const char* suffix = nullptr,
                                          const SharedMetadata* metadata = nullptr);
    int32_t SetParamMapping(int32_t item, int32_t childParam, double scale, double offset);
    int32_t SetLastFilterParamMapping(int32_t childParam, int32_t source, double scale, double offset);
    int32_t SetLastFilterParamValue(int32_t childParam, double value);
    int32_t AddParam(const DataModel::Objects::IConstParamInfo& record);
    int32_t AddPrivateParam(const DataModel::Objects::IConstParamInfo& record);
    // The same declarations keeping a record made for them, instead of a copy of it (every copy
    // clones the record's metadata). A null record maps the child's own, and adds nothing.
    int32_t MapParam(int32_t item, int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record);
    int32_t AddParam(std::unique_ptr<DataModel::Objects::CParamInfo> record);

    int32_t MapString(int32_t item, int32_t childString, const DataModel::Objects::IConstStringInfo* record = nullptr);
    int32_t MapStringDecorated(int32_t item, int32_t childString, const char* prefix, const char* suffix,
                               const SharedMetadata* metadata);
    int32_t MapLastFilterString(int32_t childString, const DataModel::Objects::IConstStringInfo* record = nullptr);
    int32_t ExposeLastFilterStrings(const char* prefix = nullptr, const char* suffix = nullptr,
                                    const SharedMetadata* metadata = nullptr);
    int32_t SetStringSource(int32_t item, int32_t childString, int32_t inputString);
    int32_t SetLastFilterStringSource(int32_t childString, int32_t inputString);
    int32_t AddString(const DataModel::Objects::IConstStringInfo& record);
    int32_t MapLastFilterString(int32_t childString, std::unique_ptr<DataModel::Objects::CStringInfo> record);
    int32_t MapCustomProperty(int32_t item, int32_t childProperty,
                              const DataModel::Objects::IConstCustomPropertyInfo* record = nullptr);
    int32_t MapLastFilterCustomProperty(int32_t childProperty,
                                        const DataModel::Objects::IConstCustomPropertyInfo* record = nullptr);
    int32_t ExposeLastFilterCustomProperties(const char* prefix = nullptr, const char* suffix = nullptr,
                                             const SharedMetadata* metadata = nullptr);
    int32_t AddCustomProperty(const DataModel::Objects::IConstCustomPropertyInfo& record);

    int32_t MapLastFilterOutputParam(int32_t childParam, const DataModel::Objects::IConstParamInfo* record = nullptr);
    int32_t MapLastFilterPrivateOutputParam(int32_t childParam, const DataModel::Objects::IConstParamInfo* record = nullptr);
    int32_t MapLastFilterPrivateOutputParam(int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record);
    int32_t AddPrivateOutputParam(const DataModel::Objects::IConstParamInfo& record);
    int32_t ExposeLastFilterOutputParams(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t ExposeLastFilterPrivateOutputParams(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t MapLastFilterOutputString(int32_t childString, const DataModel::Objects::IConstStringInfo* record = nullptr);
    int32_t MapLastFilterOutputStringDecorated(int32_t childString, const char* prefix, const char* suffix);
    int32_t ExposeLastFilterOutputStrings(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t MapLastFilterOutputCurve(int32_t childCurve, const DataModel::Objects::IConstCurveInfo* record = nullptr);
    int32_t MapLastFilterOutputSurface(int32_t childSurface, const DataModel::Objects::IConstSurfaceInfo* record = nullptr);
    int32_t MapLastFilterOutputCustomProperty(int32_t childProperty,
                                              const DataModel::Objects::IConstCustomPropertyInfo* record = nullptr);
    int32_t ExposeLastFilterOutputCurves(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t ExposeLastFilterOutputSurfaces(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t ExposeLastFilterOutputCustomProperties(const char* prefix = nullptr, const char* suffix = nullptr);
    int32_t AddOutputCurve(const DataModel::Objects::IConstCurveInfo& record);
    // Points an own output curve (from AddOutputCurve) at a function the composite keeps alive
    // (not owned; null: the record's default curve). Nothing for a curve a child publishes.
    void SetOwnOutputCurveValue(int32_t index, const Math::IFunction* function);
    int32_t ExposeAllLastFilterProperties(const char* prefix = nullptr, const char* suffix = nullptr);

    // ---- inspection ----
    CFilterItem& GetItem(int32_t index) { return *m_items[static_cast<size_t>(index)]; }
    const CFilterItem& GetItem(int32_t index) const { return *m_items[static_cast<size_t>(index)]; }
    int32_t GetInputsCount() const { return m_inputsCount; }
    int32_t GetOutputsCount() const { return m_outputsCount; }
    double GetSampleRate() const { return m_sampleRate; }
    int32_t GetIOConfigurationIndex() const { return m_ioConfigurationIndex; }
    bool IsBypassed() const { return m_bypassed; }
    double GetBypassFadeTime() const { return m_bypassFadeTime; }

protected:
    // itemsCapacity: how many children the composite will add.
    explicit CAggregateFilter(int32_t itemsCapacity);
    // Clones every child and re-points every list to the copy's own records and children.
    CAggregateFilter(const CAggregateFilter& other);
    CAggregateFilter& operator=(const CAggregateFilter&) = delete;
    ~CAggregateFilter() override;

    CFilterPropertiesVariations& GetChildVariations() { return m_childVariations; }
    // True when a block's property changes carry no dirty flag in either set and no parameter
    // ramp: then only a forced update or a changed mapper can give a child anything.
    static bool CarriesNoChange(const IConstFilterPropertiesVariations& variations);
    // The item's UpdateChildVariations into the per-child property set, for a block whose
    // changes were found to carry nothing by CarriesNoChange (unchanged = true): the flags and
    // rates of the source are then not looked up child by child. The same answer and effects.
    bool UpdateChildVariations(int32_t index, const IConstFilterPropertiesVariations& source, bool unchanged);
    bool IsProcessed() const { return m_processed; }
    // Children run (or are made to start again): the aggregate wakes.
    void SetProcessed(bool processed)
    {
        m_processed = processed;
        NoteAwake();
    }
    CDynamicParamsValues& GetOutputParamsStore() { return m_outputParamsValues; }
    CDynamicParamsValues& GetPrivateOutputParamsStore() { return m_outputPrivateParamsValues; }

    // Own records the aggregate owns, published as a list of their interface. Records never move
    // and are never written once added: a parameter, string or custom property record whose
    // metadata cannot change (none, or no writable items) is kept with every record alike that
    // another aggregate of the module holds (see TRecordsAlike), while a record with writable
    // metadata stays the aggregate's own (its writable items, "locked" say, belong to this
    // instance); of a parameter record with writable metadata only the metadata is the
    // aggregate's own, the rest is kept alike (CParamInfoWithOwnMetadata).
    template <class T, class I>
    class TOwnedRecords : public Containers::IConstVector<I> {
        static constexpr bool kKeptAlike = requires(const T& a) { a.DescribesAlike(a); };
        static constexpr bool kOwnMetadataOnly = std::is_same_v<T, DataModel::Objects::CParamInfo>;
        using WithOwnMetadata = DataModel::Objects::CParamInfoWithOwnMetadata;
        // A parameter record is held as its interface (a record, or one with its own metadata).
        using Held = std::shared_ptr<const std::conditional_t<kOwnMetadataOnly, I, T>>;

    public:
        TOwnedRecords() = default;
        // A copy holds the records it may share as they are, and copies of the others.
        TOwnedRecords(const TOwnedRecords& other)
        {
            m_records.reserve(other.m_records.size());
            for (const auto& record : other.m_records)
                m_records.push_back(CopyOf(record));
        }
        TOwnedRecords& operator=(const TOwnedRecords&) = delete;
        int GetCount() const override { return static_cast<int>(m_records.size()); }
        const I& GetAt(int index) const override { return *m_records[static_cast<size_t>(index)]; }
        int32_t Add(std::unique_ptr<T> record)
        {
            m_records.push_back(Keep(std::move(record)));
            return static_cast<int32_t>(m_records.size()) - 1;
        }
        void Reserve(int32_t count) { m_records.reserve(static_cast<size_t>(count)); }

    private:
        // Whether record is kept with the records alike (and so never the aggregate's own).
        static bool IsShared(const T& record)
        {
            if constexpr (kKeptAlike)
                return DataModel::Objects::HasUnchangingMetadata(record);
            else
                return false;
        }
        static DataModel::Objects::TRecordsAlike<T>& Alike()
        {
            static DataModel::Objects::TRecordsAlike<T> alike;
            return alike;
        }
        static Held Keep(std::unique_ptr<T> record)
        {
            if constexpr (kKeptAlike) {
                if (record && IsShared(*record))
                    return Alike().Keep(std::move(record));
                if constexpr (kOwnMetadataOnly) {
                    if (record)
                        return KeepAllButMetadata(std::move(record));
                }
            }
            return Held(std::move(record));
        }
        // The record without its metadata kept alike, and a clone of the metadata its own.
        static std::shared_ptr<const I> KeepAllButMetadata(std::unique_ptr<T> record)
        {
            const Runtime::IClonableNamedObjectsFactory* metadata = record->GetFactory();
            std::unique_ptr<const Runtime::IClonableNamedObjectsFactory> own(metadata->Clone());
            record->SetFactory(nullptr);
            return std::make_shared<const WithOwnMetadata>(Alike().Keep(std::move(record)), std::move(own));
        }
        // A record of another aggregate: shared as it is when kept alike, else copied (the
        // metadata alone, for a record with its own metadata).
        static Held CopyOf(const Held& record)
        {
            if constexpr (kOwnMetadataOnly) {
                // Both kinds are final: their type records tell them apart without a cast through
                // the virtual bases.
                if (typeid(*record) == typeid(WithOwnMetadata))
                    return std::make_shared<const WithOwnMetadata>(AsExactly<WithOwnMetadata>(*record));
                const T& full = AsExactly<T>(*record);
                return IsShared(full) ? record : std::make_shared<const T>(full);
            } else {
                return IsShared(*record) ? record : std::make_shared<const T>(*record);
            }
        }
        template <class C>
        static const C& AsExactly(const I& record)
        {
            static_assert(std::is_final_v<C>);
            return *static_cast<const C*>(dynamic_cast<const void*>(&record));
        }

        std::vector<Held> m_records;
    };

    // A published member list: entry i names a source (-1: the aggregate's own records of the
    // kind, else a child's list of the kind on the list's side) and an index in it. Sources are
    // resolved when read, so a copied aggregate reads its own records and its own children.
    template <class I>
    class TConstVectorMapper : public Containers::IConstVector<I> {
    public:
        using Resolver = const Containers::IConstVector<I>& (*)(const CAggregateFilter& owner, int32_t child);
        TConstVectorMapper(const CAggregateFilter* owner, Resolver resolver) : m_owner(owner), m_resolver(resolver) {}
        TConstVectorMapper(const TConstVectorMapper&) = delete;
        TConstVectorMapper& operator=(const TConstVectorMapper&) = delete;
        int GetCount() const override { return static_cast<int>(m_entries.size()); }
        const I& GetAt(int index) const override
        {
            const MappedFilterItem& entry = m_entries[static_cast<size_t>(index)];
            return m_resolver(*m_owner, entry.child).GetAt(entry.index);
        }
        int32_t Append(int32_t child, int32_t index)
        {
            m_entries.push_back(MappedFilterItem{child, index});
            return static_cast<int32_t>(m_entries.size()) - 1;
        }
        void CopyEntries(const TConstVectorMapper& other) { m_entries = other.m_entries; }

    private:
        const CAggregateFilter* m_owner;
        Resolver m_resolver;
        std::vector<MappedFilterItem> m_entries;
    };

    // Values of a kind published as pointers into the children's values (never owned).
    template <class V>
    class TPointersValueVector : public Containers::IConstValueVector<V> {
    public:
        int GetCount() const override { return static_cast<int>(m_values.size()); }
        V GetAt(int index) const override { return m_values[static_cast<size_t>(index)]; }
        void Set(int32_t index, V value) { m_values[static_cast<size_t>(index)] = value; }
        void Grow(int32_t count)
        {
            if (static_cast<size_t>(count) > m_values.size())
                m_values.resize(static_cast<size_t>(count), V{});
        }

    private:
        std::vector<V> m_values;
    };

    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

private:
    // An own copy of record (of type T); null for no record.
    template <class T, class I>
    static std::unique_ptr<T> CopyOf(const I* record)
    {
        if (!record)
            return nullptr;
        auto copy = std::make_unique<T>();
        copy->CopyFrom(*record);
        return copy;
    }
    // Appends to list the own record, kept in own; without one, the child's member (child,
    // childIndex). Answers the index in list. A decorated copy is handed over as it is, so that
    // each published record is copied once.
    template <class T, class I>
    static int32_t AppendMember(TConstVectorMapper<I>& list, TOwnedRecords<T, I>& own, std::unique_ptr<T> record, int32_t child,
                                int32_t childIndex)
    {
        if (!record)
            return list.Append(child, childIndex);
        return list.Append(-1, own.Add(std::move(record)));
    }
    CFilterItem* GetLastItem() const;
    CFilterItem* GetItemWithChild(int32_t item) const;
    void GrowChildValues(const IFilter& child);
    void WidenProcessInfo(const IFilter& child);
    int32_t AppendInputParam(bool priv, int32_t item, int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record);
    int32_t MapStringImpl(int32_t item, int32_t childString, std::unique_ptr<DataModel::Objects::CStringInfo> record);
    int32_t MapCustomPropertyImpl(int32_t item, int32_t childProperty,
                                  std::unique_ptr<DataModel::Objects::CCustomPropertyInfo> record);
    int32_t MapParamDecoratedImpl(bool priv, int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                                  const SharedMetadata* metadata);
    int32_t ExposeParamsImpl(bool priv, const char* prefix, const char* suffix, const SharedMetadata* metadata);
    int32_t MapOutputParamImpl(bool priv, int32_t childParam, std::unique_ptr<DataModel::Objects::CParamInfo> record);
    int32_t ExposeOutputParamsImpl(bool priv, const char* prefix, const char* suffix);

    // One row of the table of the output kinds published as pointers (strings, curves,
    // surfaces, custom properties): where the aggregate keeps the kind, and how a child
    // publishes it.
    template <class I, class C, class V>
    struct TOutputKind {
        using IInfo = I;
        using CInfo = C;
        using Value = V;
        int dirtyIndex; // into m_outputDirty
        TConstVectorMapper<I> CAggregateFilter::*list;
        std::vector<MappedFilterItem> CAggregateFilter::*sources;
        TPointersValueVector<V> CAggregateFilter::*values;
        TOwnedRecords<C, I> CAggregateFilter::*own;
        const Containers::IConstVector<I>& (IFilter::*childList)() const;
        const Containers::IConstValueVector<V>& (IFilter::*childValues)() const;
        FilterValues::DirtyFlags& (IFilter::*childDirty)();
    };
    using StringsKind = TOutputKind<DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo, const char*>;
    using CurvesKind = TOutputKind<DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo, const Math::IFunction*>;
    using SurfacesKind =
        TOutputKind<DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo, const Math::IBinaryFunction*>;
    using CustomPropertiesKind =
        TOutputKind<DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CCustomPropertyInfo,
                    const DataModel::Objects::IDynamicPropertyValue*>;
    static const StringsKind kOutputStrings;
    static const CurvesKind kOutputCurves;
    static const SurfacesKind kOutputSurfaces;
    static const CustomPropertiesKind kOutputCustomProperties;

    template <class Kind>
    int32_t MapOutputImpl(const Kind& kind, int32_t childIndex, std::unique_ptr<typename Kind::CInfo> record);
    template <class Kind>
    int32_t ExposeOutputsImpl(const Kind& kind, const char* prefix, const char* suffix);
    template <class Kind>
    bool CopyOutputData(const Kind& kind, bool changed);
    template <class Kind>
    void RefreshChildOutputValues(const Kind& kind);
    void RefreshChildOutputValues();
    // Calls Update on the children the kind's plan lists (children), or on every child until a
    // Setup planned them: all of them before the first gathering, then the active ones; true
    // when any answered true. With answers, each child's answer is written there (the ones not
    // asked are left as they are).
    template <bool (IFilter::*Update)()>
    bool UpdateChildrenOutputs(const std::vector<int32_t>& children, bool ready, uint8_t* answers = nullptr);
    // The same for the children listed, in the list's order. At rest: the children that
    // publish on their own only.
    template <bool (IFilter::*Update)()>
    bool UpdateListedChildren(const std::vector<int32_t>& children, bool ready, uint8_t* answers);
    // The update of child i, when it is there and, once ready, active; false when not asked.
    template <bool (IFilter::*Update)()>
    bool UpdateChildOutputs(size_t i, bool ready, uint8_t* answers);
    // Copies every mapped output parameter from its child.
    bool CopyAllOutputParams();
    // Copies the mapped output parameters of the children whose update answered true: a child
    // that answered false holds the values it held at its last copy. Audio thread: no allocation.
    void CopyChangedChildrenOutputParams() noexcept;
    // Groups the mapped output parameters by child, at Setup.
    void PlanOutputParamsCopies();
    // Whether the plan still matches the children and the mapped outputs.
    bool IsOutputParamsCopyPlanned() const noexcept;
    // The child an output is copied from, or null for an own output or, once ready, an
    // inactive child.
    IFilter* GetOutputSourceChild(const MappedFilterItem& source, bool ready) const;

    static const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& ResolveInputParams(const CAggregateFilter& owner,
                                                                                                   int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstParamInfo>&
    ResolveInputPrivateParams(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstStringInfo>&
    ResolveInputStrings(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& ResolveInputCurves(const CAggregateFilter& owner,
                                                                                                   int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>&
    ResolveInputSurfaces(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    ResolveInputCustomProperties(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& ResolveOutputParams(const CAggregateFilter& owner,
                                                                                                    int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstParamInfo>&
    ResolveOutputPrivateParams(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstStringInfo>&
    ResolveOutputStrings(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& ResolveOutputCurves(const CAggregateFilter& owner,
                                                                                                    int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>&
    ResolveOutputSurfaces(const CAggregateFilter& owner, int32_t child);
    static const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    ResolveOutputCustomProperties(const CAggregateFilter& owner, int32_t child);

    // The blank description every aggregate without one of its own answers with (first read by
    // the constructor). Any thread.
    static const CFilterProductInfo& DefaultProductInfo();

    // What a block must bring for a sleeping aggregate to answer it without asking its children.
    VESK_HOT_PATH bool SleepsThrough(const CProcessData& data) const noexcept;
    // Asks every active child; sleeps when none needs a silent block and the block allows it.
    bool AskChildren(const CProcessData& data) const noexcept;
    // Asleep: asks only the children that may wake on their own.
    VESK_HOT_PATH bool AskWakingChildren(const CProcessData& data) const noexcept;
    // Whether child i, having answered false, may answer true again on its own.
    bool MayChildWake(size_t i) const noexcept;
    bool MayChildPublish(size_t i) const noexcept;
    // Whether an update of child i's output parameters (params) or output data may change or
    // answer anything: false only for a leaf without outputs of that kind (a leaf's output
    // lists are made with it).
    bool MayChildUpdateOutputs(size_t i, bool params) const noexcept;
    // The children the output updates of each kind call, read at Setup.
    void PlanOutputUpdates();
    // Whether every child the sleeping aggregate asks tells of a change of its latency.
    bool WakingChildrenTellLatencies() const noexcept;
    // The aggregate may be asked for its children's work again: it is no longer asleep and its
    // outputs are to be updated. Audio thread or set-up: no allocation, no lock.
    void NoteAwake() const noexcept
    {
        ++m_awakenings;
        m_asleep = false;
        m_paramsStale = true;
        m_dataStale = true;
    }
    // Whether an update of the output values would find those of every child but the ones that
    // publish on their own as they are: asleep since the last update of that kind, and no output
    // published from outside the blocks since.
    bool OutputsAtRest(const bool& stale, bool ready) noexcept
    {
        if (m_published.Take()) {
            m_paramsStale = true;
            m_dataStale = true;
        }
        return ready && m_asleep && !stale;
    }
    // Each child as a leaf or an aggregate (or neither), read at Setup, when each is handed the
    // wake flag; and the children to ask while asleep.
    void PlanSleep();

    struct CChildSleep {
        CBaseCoreDSPFilter* leaf = nullptr;
        CAggregateFilter* aggregate = nullptr;
    };

    std::vector<std::unique_ptr<CFilterItem>> m_items;
    // One record per child from the last Setup (none after a child was added since).
    std::vector<CChildSleep> m_childSleep;
    // A child a sleeping aggregate asks, by its filter as it was when the aggregate fell asleep
    // (an item's filter is set once, when it is added, and an added child wakes the aggregate):
    // the question reaches the child without going through the item list and the child's item,
    // lines that a resting block which follows other work on the processor would fetch again.
    struct CWakingChild {
        const IFilter* filter = nullptr;
        int32_t index = 0;
    };
    // The children a sleeping aggregate asks, side by side, sized at Setup.
    mutable std::vector<CWakingChild> m_wakingChildren;
    mutable int32_t m_wakingCount = 0;
    mutable bool m_asleep = false;
    // Asleep, it asks only children that tell of a change of their latency (read as it fell
    // asleep).
    mutable bool m_latenciesTold = false;
    mutable uint32_t m_awakenings = 0;
    // Whether something below may have changed an output since the last update of the output
    // values (parameters, data): set whenever the aggregate is awake. While it sleeps with none
    // set and no child that publishes on its own, an update leaves the values as they are.
    mutable bool m_paramsStale = true;
    mutable bool m_dataStale = true;
    // A child may change its outputs outside the blocks (read at Setup), and which ones.
    bool m_publishesOnItsOwn = true;
    std::vector<int32_t> m_publishingChildren;
    // The children the updates of the output parameters and of the output data call, read at
    // Setup: every one but the leaves without outputs of the kind, whose updates of it change
    // nothing and answer false. Until a Setup read the children (m_childSleep), every child is
    // called.
    std::vector<int32_t> m_paramsUpdatedChildren;
    std::vector<int32_t> m_dataUpdatedChildren;
    // The offline flag of the block that put the aggregate to sleep.
    mutable bool m_sleptOffline = false;
    mutable CWakeFlag m_wake;
    // Raised by a filter below whose outputs changed outside the blocks (PublishToOwners).
    mutable CWakeFlag m_published;
    // Where a set of its own for the calls between blocks stood: the room is kept so that the
    // members every block reads after it stay where they are (moved up by its size, the tone
    // block of the plug-ins runs some 3 % slower); it holds nothing and is never read.
    alignas(CFilterProperties) std::array<std::byte, sizeof(CFilterProperties)> m_keptLayoutRoom;
    // The values handed to each child: its block's start and end sets; a call between blocks
    // (SetInputProperties) hands its values through the end set, which the next block that
    // gives the child anything writes again whole.
    CFilterPropertiesVariations m_childVariations;
    bool m_bypassed = false;
    double m_bypassFadeTime = 20.0;
    bool m_processed = false;
    TOwnedRecords<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_ownParams;
    TOwnedRecords<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_ownStrings;
    TOwnedRecords<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_ownCurves;
    TOwnedRecords<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_ownSurfaces;
    TOwnedRecords<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo> m_ownCustomProperties;
    int32_t m_ioConfigurationIndex = -1;
    // Made by the first SetProductInfo: until then the aggregate answers with the blank
    // description (DefaultProductInfo), which few aggregates ever replace.
    std::unique_ptr<CFilterProductInfo> m_productInfo;
    TConstVectorMapper<DataModel::Objects::IConstParamInfo> m_inputParams{this, &ResolveInputParams};
    TConstVectorMapper<DataModel::Objects::IConstParamInfo> m_inputPrivateParams{this, &ResolveInputPrivateParams};
    TConstVectorMapper<DataModel::Objects::IConstStringInfo> m_inputStrings{this, &ResolveInputStrings};
    TConstVectorMapper<DataModel::Objects::IConstCurveInfo> m_inputCurves{this, &ResolveInputCurves};
    TConstVectorMapper<DataModel::Objects::IConstSurfaceInfo> m_inputSurfaces{this, &ResolveInputSurfaces};
    TConstVectorMapper<DataModel::Objects::IConstCustomPropertyInfo> m_inputCustomProperties{this, &ResolveInputCustomProperties};
    TConstVectorMapper<DataModel::Objects::IConstParamInfo> m_outputParams{this, &ResolveOutputParams};
    std::vector<MappedFilterItem> m_outputParamsSources;
    TConstVectorMapper<DataModel::Objects::IConstParamInfo> m_outputPrivateParams{this, &ResolveOutputPrivateParams};
    std::vector<MappedFilterItem> m_outputPrivateParamsSources;
    TConstVectorMapper<DataModel::Objects::IConstStringInfo> m_outputStrings{this, &ResolveOutputStrings};
    std::vector<MappedFilterItem> m_outputStringsSources;
    TConstVectorMapper<DataModel::Objects::IConstCurveInfo> m_outputCurves{this, &ResolveOutputCurves};
    std::vector<MappedFilterItem> m_outputCurvesSources;
    TConstVectorMapper<DataModel::Objects::IConstSurfaceInfo> m_outputSurfaces{this, &ResolveOutputSurfaces};
    std::vector<MappedFilterItem> m_outputSurfacesSources;
    TConstVectorMapper<DataModel::Objects::IConstCustomPropertyInfo> m_outputCustomProperties{this,
                                                                                              &ResolveOutputCustomProperties};
    std::vector<MappedFilterItem> m_outputCustomPropertiesSources;
    // The mapped output parameters grouped by child (PlanOutputParamsCopies): child i's are
    // m_paramsCopies[m_paramsCopiesStart[i]] up to m_paramsCopiesStart[i + 1]; and each child's
    // answer to the last update of its output parameters.
    struct CParamsCopy {
        int32_t target = -1;
        int32_t index = -1;
        bool priv = false;
    };
    std::vector<CParamsCopy> m_paramsCopies;
    std::vector<uint32_t> m_paramsCopiesStart;
    // The children with at least one copy, in order.
    std::vector<int32_t> m_paramsCopiedChildren;
    std::vector<uint8_t> m_paramsAnswers;
    size_t m_plannedParamsSources = 0;
    size_t m_plannedPrivateParamsSources = 0;
    // Replaced whole when it widens or is set, so that only its documented constructors are used.
    std::unique_ptr<CProcessInfo> m_processInfo;
    bool m_widenInputs = true;
    bool m_widenOutputs = true;
    CDynamicParamsValues m_outputPrivateParamsValues;
    CDynamicParamsValues m_outputParamsValues;
    TPointersValueVector<const char*> m_outputStringsValues;
    TPointersValueVector<const Math::IFunction*> m_outputCurvesValues;
    TPointersValueVector<const Math::IBinaryFunction*> m_outputSurfacesValues;
    TPointersValueVector<const DataModel::Objects::IDynamicPropertyValue*> m_outputCustomPropertiesValues;
    // Strings, curves, surfaces, custom properties.
    DirtyFlags m_outputDirty[4];
    int32_t m_inputsCount = 0;
    int32_t m_outputsCount = 0;
    double m_sampleRate = 0.0;
    bool m_outputParamsReady = false;
    bool m_outputDataReady = false;
};

} // namespace Vesk::Audio::DSP
