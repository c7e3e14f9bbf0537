#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterProperties.h"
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
        return m_InputParams;
    }
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateInputParamsInfo() const override
    {
        return m_InputPrivateParams;
    }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringsInfo() const override
    {
        return m_InputStrings;
    }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurvesInfo() const override
    {
        return m_InputCurves;
    }
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfacesInfo() const override
    {
        return m_InputSurfaces;
    }
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    GetInputCustomPropertiesInfo() const override
    {
        return m_InputCustomProperties;
    }

    // Reacts to parameter changes only: other kinds belong to filters that override this.
    void SetInputProperties(const IConstFilterProperties& properties) override;
    const IIOConfiguration& GetCurrentIOConfiguration() const override;
    int32_t GetTailSize() const override { return m_TailSize; }
    int32_t GetLatency() const override { return m_Latency; }
    bool NeedsProcessing(const CProcessData& data) const override;
    void SetSuspended(bool) override {}
    void Process(const CProcessData& data) override;
    bool ProcessIfNeeded(const CProcessData& data) override;
    void Reset() override { OnReset(); }
    bool IsRoutingOnly() const override { return false; }
    void SetBypassed(bool bypassed) override { m_Bypassed = bypassed; }
    bool IsSpilloverEnabled() const override { return false; }
    bool IsMIDIThruWhenBypassed() const override { return false; }
    void Resync(int32_t) override {}
    Serialization::ISerializable* GetPersistentState() override { return nullptr; }
    void UpdatePersistentState() override {}
    void ApplyPersistentState() override {}
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    bool UpdateOutputParams() override;
    bool UpdateOutputData() override { return false; }

    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override
    {
        return m_OutputParams;
    }
    const FilterValues::Params& GetOutputParamsValues() const override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamsInfo() const override
    {
        return m_OutputPrivateParams;
    }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override
    {
        return m_OutputStrings;
    }
    const FilterValues::Strings& GetOutputStringsValues() const override;
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override
    {
        return m_OutputCurves;
    }
    const FilterValues::Curves& GetOutputCurvesValues() const override;
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override
    {
        return m_OutputSurfaces;
    }
    const FilterValues::Surfaces& GetOutputSurfacesValues() const override;
    FilterValues::DirtyFlags& GetOutputSurfacesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
    GetOutputCustomPropertiesInfo() const override
    {
        return m_OutputCustomProperties;
    }
    const FilterValues::CustomProperties& GetOutputCustomPropertiesValues() const override;
    FilterValues::DirtyFlags& GetOutputCustomPropertiesDirtyFlags() override;
    void* GetReservedObject() override { return nullptr; }
    int32_t GetReservedIndex() const override { return -1; }

    // Hooks, in this order after those of the filter interface.
    virtual void OnInputParamsChanged(const Containers::IConstValueVector<double>&) {}
    // The block was skipped: advance time-driven state without producing audio.
    virtual void OnProcessSkipped(int32_t) {}
    virtual void ComputeOutputParams() {}
    virtual void OnOutputParamsUpdated() {}
    virtual int32_t GetIOConfigurationIndex() const { return m_IOConfigurationIndex; }
    virtual bool IsInputSilent() const { return m_InputSilent; }
    // changed: rate, configuration, channel counts or maximum block size differ from before.
    virtual void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate)
    {
        OnSetup(setup, changed, newRate, oldRate);
    }
    virtual void OnSetup(const CProcessSetup&, bool, double, double) {}
    virtual void OnReset() {}
    virtual void ProcessAudio(const CProcessData&) {}
    virtual bool IsGenerating() const { return false; }
    virtual bool AcceptsMIDI() const { return false; }
    virtual void OnBeforeProcessAudio(IAudioStreamVector*, IAudioStreamVector*, int32_t,
                                      const IConstFilterPropertiesVariations*)
    {
    }

    double GetSampleRate() const { return m_SampleRate; }
    int32_t GetInputsCount() const { return m_InputsCount; }
    int32_t GetOutputsCount() const { return m_OutputsCount; }
    int32_t GetMaxBlockSize() const { return m_MaxBlockSize; }
    bool IsBypassed() const { return m_Bypassed; }
    int64_t GetSamplesSinceInput() const { return m_SamplesSinceInput; }
    bool HasProcessedInput() const { return m_HasProcessedInput; }

    // Copy every item of a source info list into one of the filter's collections.
    static void AssignParamInfos(ParamInfos& target,
                                 const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source);
    static void AssignStringInfos(StringInfos& target,
                                  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& source);
    static void AssignCurveInfos(CurveInfos& target,
                                 const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source);

protected:
    // Counts the tail again from now (for a tail that got shorter).
    void RestartTail()
    {
        m_SamplesSinceInput = 0;
        m_InputSilent = false;
    }

    double m_SampleRate = 0.0;
    int32_t m_TailSize = 0;
    int32_t m_Latency = 0;
    bool m_Bypassed = false;
    int32_t m_InputsCount = 0;
    int32_t m_OutputsCount = 0;
    ParamInfos m_InputParams;
    ParamInfos m_InputPrivateParams;
    StringInfos m_InputStrings;
    CurveInfos m_InputCurves;
    SurfaceInfos m_InputSurfaces;
    CustomPropertyInfos m_InputCustomProperties;
    ParamInfos m_OutputParams;
    ParamInfos m_OutputPrivateParams;
    StringInfos m_OutputStrings;
    CurveInfos m_OutputCurves;
    SurfaceInfos m_OutputSurfaces;
    CustomPropertyInfos m_OutputCustomProperties;
    int64_t m_SamplesSinceInput = 0;
    bool m_InputSilent = false;
    bool m_HasProcessedInput = false;
    int32_t m_IOConfigurationIndex = -1;
    int32_t m_MaxBlockSize = 0;
};

} // namespace Vesk::Audio::DSP
