/*
 * Drives a filter's life around hooks such as OnSetupChanged, OnReset and ProcessAudio. Setup
 * settles the I/O configuration, channel counts, rate and block size, then resets the state that
 * tracks recent input. After that a block goes either to Process, when it has input, or to
 * ProcessIfNeeded, which runs the filter on silence while a tail, IsGenerating or MIDI calls for
 * it and clears the outputs otherwise. Both rely on the sample count since the last input, which
 * Process zeroes and NeedsProcessing compares with the tail. The output getters here return shared
 * empty objects.
 */
#include "audio/dsp/core/CBaseCoreDSPFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CDynamicStringsValues.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/core/CDirty.h"

namespace Vesk::Audio::DSP {

namespace {

// The empty output values of filters without outputs: created once on first use (thread-safe),
// never written.
template <class V>
class TEmptyValueVector : public Containers::IConstValueVector<V> {
public:
    int GetCount() const override { return 0; }
    V GetAt(int) const override { return V(); }
};

using EmptyDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

const CParamsValues& EmptyParams()
{
    static const CParamsValues values(0);
    return values;
}

// One mutable collection serves all four flag getters below, across filters, which works only
// while it stays empty; a caller must not resize it.
EmptyDirtyFlags& EmptyFlags()
{
    static EmptyDirtyFlags flags;
    return flags;
}

template <class I, class T>
void AssignInfos(T& target, const Containers::IConstVector<I>& source)
{
    auto& items = target.GetVector();
    items.SetCount(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        items[i].CopyFrom(source.GetAt(i));
}

} // namespace

void CBaseCoreDSPFilter::AssignParamInfos(ParamInfos& target,
                                          const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source)
{
    AssignInfos(target, source);
}

void CBaseCoreDSPFilter::AssignStringInfos(StringInfos& target,
                                           const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& source)
{
    AssignInfos(target, source);
}

void CBaseCoreDSPFilter::AssignCurveInfos(CurveInfos& target,
                                          const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& source)
{
    AssignInfos(target, source);
}

const IIOConfiguration& CBaseCoreDSPFilter::GetCurrentIOConfiguration() const
{
    const IProcessInfo& info = GetProcessInfo();
    const auto& list = info.GetIOConfigurations();
    const int32_t index = m_ioConfigurationIndex;
    // An index beyond the list falls back to the main configuration without error.
    if (index >= 0 && index < list.GetCount())
        return list.GetAt(index);
    return info;
}

void CBaseCoreDSPFilter::Setup(const CProcessSetup& setup, double sampleRate)
{
    const double oldRate = m_sampleRate;
    const int32_t oldIndex = m_ioConfigurationIndex;
    const int32_t oldInputs = m_inputsCount;
    const int32_t oldOutputs = m_outputsCount;
    const int32_t oldMaxBlockSize = m_maxBlockSize;

    // Stored before GetCurrentIOConfiguration runs, which reads this member to pick the
    // configuration that limits the channel counts below.
    m_ioConfigurationIndex = setup.ioConfigurationIndex;
    m_inputsCount = setup.connectedInputs;
    m_outputsCount = setup.connectedOutputs;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    const int32_t inputs = configuration.GetInputs().GetCount();
    const int32_t outputs = configuration.GetOutputs().GetCount();
    // A negative or too large count means every channel of the configuration: -1 or 5 connected
    // inputs on a stereo configuration become 2. The change test below compares these settled
    // counts, so going from -1 to 2 there is no change.
    if (m_inputsCount < 0 || m_inputsCount > inputs)
        m_inputsCount = inputs;
    if (m_outputsCount < 0 || m_outputsCount > outputs)
        m_outputsCount = outputs;
    m_sampleRate = sampleRate;
    m_maxBlockSize = setup.maxBlockSize;

    // A NaN rate counts as a change.
    const bool changed = !(sampleRate == oldRate) || m_ioConfigurationIndex != oldIndex || m_inputsCount != oldInputs ||
                         m_outputsCount != oldOutputs || m_maxBlockSize != oldMaxBlockSize;
    // Called on every Setup, with changed telling whether anything differs, and before the
    // defaults and OnReset, so that both come after the new configuration is known.
    OnSetupChanged(setup, changed, sampleRate, oldRate);

    if (setup.resetToDefaults) {
        CFilterProperties defaults;
        defaults.InitFromFilterDefaults(*this);
        SetInputProperties(defaults);
    }
    m_samplesSinceInput = 0;
    m_inputSilent = false;
    m_hasProcessedInput = false;
    OnReset();
}

// Looks at the parameter kind alone. The first dirty flag triggers one call with all the values,
// so several changes arrive together; the flags are left as they are.
void CBaseCoreDSPFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    for (int i = 0, n = flags.GetCount(); i < n; ++i) {
        if (flags.GetAt(i).IsDirty()) {
            OnInputParamsChanged(properties.GetParamsValues());
            return;
        }
    }
}

bool CBaseCoreDSPFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    const int32_t tail = GetTailSize();
    // A negative tail never ends. With a tail of 1000, a count of 512 still processes and 1024
    // does not; a filter that has had no input since Setup has no tail to play out.
    if (m_hasProcessedInput && (tail < 0 || m_samplesSinceInput < tail))
        return true;
    if (IsGenerating())
        return true;
    if (data.midiInput && AcceptsMIDI())
        return data.midiInput->GetCount() > 0;
    return false;
}

void CBaseCoreDSPFilter::Process(const CProcessData& data) noexcept
{
    m_samplesSinceInput = 0;
    m_inputSilent = false;
    // An empty block resets the count but doesn't start a tail, since no input has reached the
    // filter.
    if (data.samplesCount > 0)
        m_hasProcessedInput = true;
    if (data.inputs && data.outputs)
        OnBeforeProcessAudio(data.inputs, data.outputs, data.samplesCount, data.variations);
    ProcessAudio(data);
}

bool CBaseCoreDSPFilter::ProcessIfNeeded(const CProcessData& data) noexcept
{
    // Stays set on the early return below, where the block is neither processed nor passed to
    // CountSkippedSamples, and no properties are delivered.
    m_inputSilent = true;
    if (!data.outputs)
        return false;
    bool processed;
    if (NeedsProcessing(data)) {
        // Silent inputs of the configuration's shape, on the stack: no allocation per block.
        CEmptyStreams silence(GetCurrentIOConfiguration().GetInputs().GetCount(), data.samplesCount);
        OnBeforeProcessAudio(&silence, data.outputs, data.samplesCount, data.variations);
        // A copy, so the caller's data keeps its own inputs; silence lives only until this branch
        // ends, so ProcessAudio must not keep the pointer.
        CProcessData silent = data;
        silent.inputs = &silence;
        ProcessAudio(silent);
        processed = true;
    } else {
        // Changes made while skipped still arrive, in the order start, skip, end.
        if (data.variations)
            SetInputProperties(data.variations->GetStartProperties());
        OnProcessSkipped(data.samplesCount);
        ClearStreams(*data.outputs, data.samplesCount);
        if (data.variations)
            SetInputProperties(data.variations->GetEndProperties());
        processed = false;
    }
    // Comes after NeedsProcessing, so the tail test above judged the count as it stood before this
    // block.
    CountSkippedSamples(data.samplesCount);
    return processed;
}

bool CBaseCoreDSPFilter::HasOutputs() const noexcept
{
    return GetOutputParamsInfo().GetCount() > 0 || GetPrivateOutputParamsInfo().GetCount() > 0 || HasOutputData();
}

// Unlike HasOutputs, this also accepts values without matching infos, and it ignores strings,
// curves, surfaces and custom properties.
bool CBaseCoreDSPFilter::HasOutputParams() const noexcept
{
    return GetOutputParamsInfo().GetCount() > 0 || GetPrivateOutputParamsInfo().GetCount() > 0 ||
           GetOutputParamsValues().GetCount() > 0 || GetPrivateOutputParamsValues().GetCount() > 0;
}

bool CBaseCoreDSPFilter::HasOutputData() const noexcept
{
    return GetOutputStringsInfo().GetCount() > 0 || GetOutputCurvesInfo().GetCount() > 0 ||
           GetOutputSurfacesInfo().GetCount() > 0 || GetOutputCustomPropertiesInfo().GetCount() > 0;
}

// Returns whether there are output values, not whether they differ from the last ones; both hooks
// run even when there are none.
bool CBaseCoreDSPFilter::UpdateOutputParams()
{
    ComputeOutputParams();
    OnOutputParamsUpdated();
    // A filter with no output values has none that changed.
    return GetOutputParamsValues().GetCount() > 0 || GetPrivateOutputParamsValues().GetCount() > 0;
}

const FilterValues::Params& CBaseCoreDSPFilter::GetOutputParamsValues() const
{
    return EmptyParams();
}

const FilterValues::Params& CBaseCoreDSPFilter::GetPrivateOutputParamsValues() const
{
    return EmptyParams();
}

const FilterValues::Strings& CBaseCoreDSPFilter::GetOutputStringsValues() const
{
    // The static outlives any single filter, so the returned reference doesn't depend on this
    // object's lifetime.
    static const CDynamicStringsValues values(0);
    return values;
}

const FilterValues::Curves& CBaseCoreDSPFilter::GetOutputCurvesValues() const
{
    static const TEmptyValueVector<const Math::IFunction*> values;
    return values;
}

const FilterValues::Surfaces& CBaseCoreDSPFilter::GetOutputSurfacesValues() const
{
    static const TEmptyValueVector<const Math::IBinaryFunction*> values;
    return values;
}

const FilterValues::CustomProperties& CBaseCoreDSPFilter::GetOutputCustomPropertiesValues() const
{
    static const TEmptyValueVector<const DataModel::Objects::IDynamicPropertyValue*> values;
    return values;
}

FilterValues::DirtyFlags& CBaseCoreDSPFilter::GetOutputStringsDirtyFlags()
{
    return EmptyFlags();
}

FilterValues::DirtyFlags& CBaseCoreDSPFilter::GetOutputCurvesDirtyFlags()
{
    return EmptyFlags();
}

FilterValues::DirtyFlags& CBaseCoreDSPFilter::GetOutputSurfacesDirtyFlags()
{
    return EmptyFlags();
}

FilterValues::DirtyFlags& CBaseCoreDSPFilter::GetOutputCustomPropertiesDirtyFlags()
{
    return EmptyFlags();
}

} // namespace Vesk::Audio::DSP
