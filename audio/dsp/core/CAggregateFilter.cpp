/*
 * Runs a list of child filters behind the single IFilter interface. Setup gives each child its
 * channel counts and block size, SetInputProperties and UpdateChildVariations carry values down to
 * the children, and UpdateOutputParams and UpdateOutputData bring their results back up through
 * source tables that name a child and an index for each output. Setup ends by planning which
 * children can wake or publish without being processed, and that plan lets NeedsProcessing and the
 * output updates ask fewer children per block. Because the plan holds child pointers and is
 * indexed by item position, a change to the items or their filters needs another Setup.
 */
#include "audio/dsp/core/CAggregateFilter.h"

// CAggregateFilter's construction, copy and processing (the filter interface). The child item
// is in CAggregateFilterItem.cpp, the declaration API in CAggregateFilterDeclarations.cpp and
// CAggregateFilterOutputDeclarations.cpp.

#include <algorithm>
#include <string>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/IAudioInitConfig.h"
#include "audio/dsp/core/IOConfigurationSelection.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::DSP {

using namespace DataModel::Objects;

namespace {

// Stops at the first dirty flag and clears nothing, so the children still find every mark
// afterwards. An empty vector counts as clean.
bool HasDirtyFlag(const Containers::IConstVector<Core::IDirty>& flags)
{
    for (int i = 0, n = flags.GetCount(); i < n; ++i) {
        if (flags.GetAt(i).IsDirty())
            return true;
    }
    return false;
}

bool HasAnyDirtyFlag(const IConstFilterProperties& properties)
{
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        if (HasDirtyFlag(properties.GetDirtyFlags(kind)))
            return true;
    }
    return false;
}

// Calls visit(child) for every item that holds a filter, in order.
template <class Items, class Visit>
void ForEachChild(const Items& items, Visit visit)
{
    // An item may hold no filter, which is why this walk and the handwritten ones below test the
    // pointer before using it.
    for (const auto& item : items) {
        if (IFilter* child = item->filter.Get())
            visit(*child);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The table of the output kinds published as pointers.

constinit const CAggregateFilter::StringsKind CAggregateFilter::kOutputStrings = {0,
                                                                                  &CAggregateFilter::m_outputStrings,
                                                                                  &CAggregateFilter::m_outputStringsSources,
                                                                                  &CAggregateFilter::m_outputStringsValues,
                                                                                  &CAggregateFilter::m_ownStrings,
                                                                                  &IFilter::GetOutputStringsInfo,
                                                                                  &IFilter::GetOutputStringsValues,
                                                                                  &IFilter::GetOutputStringsDirtyFlags};
// The leading number picks the entry of m_outputDirty that the kind marks, so the four tables have
// to keep distinct numbers from 0 to 3. The copy constructor copies exactly those four entries.
constinit const CAggregateFilter::CurvesKind CAggregateFilter::kOutputCurves = {1,
                                                                                &CAggregateFilter::m_outputCurves,
                                                                                &CAggregateFilter::m_outputCurvesSources,
                                                                                &CAggregateFilter::m_outputCurvesValues,
                                                                                &CAggregateFilter::m_ownCurves,
                                                                                &IFilter::GetOutputCurvesInfo,
                                                                                &IFilter::GetOutputCurvesValues,
                                                                                &IFilter::GetOutputCurvesDirtyFlags};
constinit const CAggregateFilter::SurfacesKind CAggregateFilter::kOutputSurfaces = {2,
                                                                                    &CAggregateFilter::m_outputSurfaces,
                                                                                    &CAggregateFilter::m_outputSurfacesSources,
                                                                                    &CAggregateFilter::m_outputSurfacesValues,
                                                                                    &CAggregateFilter::m_ownSurfaces,
                                                                                    &IFilter::GetOutputSurfacesInfo,
                                                                                    &IFilter::GetOutputSurfacesValues,
                                                                                    &IFilter::GetOutputSurfacesDirtyFlags};
// RefreshChildOutputValues and CopyOutputData reach the lists and the child's getters through
// these member pointers, so one template body serves all four kinds. A wrong pointer of a matching
// type would compile and publish the wrong list.
constinit const CAggregateFilter::CustomPropertiesKind CAggregateFilter::kOutputCustomProperties = {
    3,
    &CAggregateFilter::m_outputCustomProperties,
    &CAggregateFilter::m_outputCustomPropertiesSources,
    &CAggregateFilter::m_outputCustomPropertiesValues,
    &CAggregateFilter::m_ownCustomProperties,
    &IFilter::GetOutputCustomPropertiesInfo,
    &IFilter::GetOutputCustomPropertiesValues,
    &IFilter::GetOutputCustomPropertiesDirtyFlags};

// ---------------------------------------------------------------------------------------------
// List resolvers: -1 names the aggregate's own records of the kind, else a child's list.

#define LUMBRA_AGGREGATE_RESOLVER(Name, Info, Own, Getter)                                                                       \
    const Containers::IConstVector<Info>& CAggregateFilter::Name(const CAggregateFilter& owner, int32_t child)                   \
    {                                                                                                                            \
        if (child < 0)                                                                                                           \
            return owner.Own;                                                                                                    \
        return owner.m_items[static_cast<size_t>(child)]->filter.Get()->Getter();                                                \
    }

// Each resolver returns a reference into the aggregate or into a child, not a copy. A child index
// of 0 or more must name an existing item that holds a filter. For child -1 the public and private
// parameter resolvers give the same m_ownParams.
LUMBRA_AGGREGATE_RESOLVER(ResolveInputParams, IConstParamInfo, m_ownParams, GetInputParamsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveInputPrivateParams, IConstParamInfo, m_ownParams, GetPrivateInputParamsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveInputStrings, IConstStringInfo, m_ownStrings, GetInputStringsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveInputCurves, IConstCurveInfo, m_ownCurves, GetInputCurvesInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveInputSurfaces, IConstSurfaceInfo, m_ownSurfaces, GetInputSurfacesInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveInputCustomProperties, IConstCustomPropertyInfo, m_ownCustomProperties,
                          GetInputCustomPropertiesInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputParams, IConstParamInfo, m_ownParams, GetOutputParamsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputPrivateParams, IConstParamInfo, m_ownParams, GetPrivateOutputParamsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputStrings, IConstStringInfo, m_ownStrings, GetOutputStringsInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputCurves, IConstCurveInfo, m_ownCurves, GetOutputCurvesInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputSurfaces, IConstSurfaceInfo, m_ownSurfaces, GetOutputSurfacesInfo)
LUMBRA_AGGREGATE_RESOLVER(ResolveOutputCustomProperties, IConstCustomPropertyInfo, m_ownCustomProperties,
                          GetOutputCustomPropertiesInfo)

#undef LUMBRA_AGGREGATE_RESOLVER

// ---------------------------------------------------------------------------------------------
// Construction and copy

CAggregateFilter::CAggregateFilter(int32_t itemsCapacity) : m_processInfo(std::make_unique<CProcessInfo>())
{
    (void)DefaultProductInfo();
    // A negative capacity cast to size_t would become an enormous request, so only positive values
    // reach reserve.
    if (itemsCapacity > 0)
        m_items.reserve(static_cast<size_t>(itemsCapacity));
}

// The copy gets its own clones of the children, but sample rate 0 and m_processed false, so it
// needs its own Setup before it runs. The sleep plan is not taken over, since its records point at
// the source's children. The output value lists are first copied as they are, still pointing into
// the source's children, and are redirected by the last statement of the body.
CAggregateFilter::CAggregateFilter(const CAggregateFilter& other)
    : IFilter(other), m_bypassed(other.m_bypassed), m_bypassFadeTime(other.m_bypassFadeTime), m_processed(false),
      m_ownParams(other.m_ownParams), m_ownStrings(other.m_ownStrings), m_ownCurves(other.m_ownCurves),
      m_ownSurfaces(other.m_ownSurfaces), m_ownCustomProperties(other.m_ownCustomProperties),
      m_ioConfigurationIndex(other.m_ioConfigurationIndex),
      m_productInfo(other.m_productInfo ? std::make_unique<CFilterProductInfo>(*other.m_productInfo) : nullptr),
      m_outputParamsSources(other.m_outputParamsSources), m_outputPrivateParamsSources(other.m_outputPrivateParamsSources),
      m_outputStringsSources(other.m_outputStringsSources), m_outputCurvesSources(other.m_outputCurvesSources),
      m_outputSurfacesSources(other.m_outputSurfacesSources),
      m_outputCustomPropertiesSources(other.m_outputCustomPropertiesSources),
      m_processInfo(std::make_unique<CProcessInfo>(*other.m_processInfo)), m_widenInputs(other.m_widenInputs),
      m_widenOutputs(other.m_widenOutputs), m_outputPrivateParamsValues(other.m_outputPrivateParamsValues),
      m_outputParamsValues(other.m_outputParamsValues), m_outputStringsValues(other.m_outputStringsValues),
      m_outputCurvesValues(other.m_outputCurvesValues), m_outputSurfacesValues(other.m_outputSurfacesValues),
      m_outputCustomPropertiesValues(other.m_outputCustomPropertiesValues), m_inputsCount(other.m_inputsCount),
      m_outputsCount(other.m_outputsCount), m_sampleRate(0.0), m_outputParamsReady(other.m_outputParamsReady),
      m_outputDataReady(other.m_outputDataReady)
{
    // Takes the source's capacity rather than its size, so the copy has the same room for further
    // items before the vector reallocates.
    m_items.reserve(other.m_items.capacity());
    // The clones keep the order of the source, so the child indices in the copied source tables
    // name the matching clone.
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<CFilterItem>(*item));

    // The per-child property changes are rebuilt block by block: the copy takes their shape
    // and current contents.
    auto& source = const_cast<CFilterPropertiesVariations&>(other.m_childVariations);
    // The cast above is needed only to call the non-const accessors; the source is read here and
    // not written.
    m_childVariations.GetStart() = source.GetStart();
    m_childVariations.GetEnd() = source.GetEnd();
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind)
        m_childVariations.GetRampRatesCollection(kind) = source.GetRampRatesCollection(kind);

    // Runs after the own records and the cloned children are in place, the two places where the
    // resolvers look up a record.
    m_inputParams.CopyEntries(other.m_inputParams);
    m_inputPrivateParams.CopyEntries(other.m_inputPrivateParams);
    m_inputStrings.CopyEntries(other.m_inputStrings);
    m_inputCurves.CopyEntries(other.m_inputCurves);
    m_inputSurfaces.CopyEntries(other.m_inputSurfaces);
    m_inputCustomProperties.CopyEntries(other.m_inputCustomProperties);
    m_outputParams.CopyEntries(other.m_outputParams);
    m_outputPrivateParams.CopyEntries(other.m_outputPrivateParams);
    m_outputStrings.CopyEntries(other.m_outputStrings);
    m_outputCurves.CopyEntries(other.m_outputCurves);
    m_outputSurfaces.CopyEntries(other.m_outputSurfaces);
    m_outputCustomProperties.CopyEntries(other.m_outputCustomProperties);
    // One set of dirty flags per pointer kind, indexed by the number that opens its table:
    // strings, curves, surfaces, custom properties.
    for (int k = 0; k < 4; ++k)
        m_outputDirty[k] = other.m_outputDirty[k];

    // Has to come last. It reads the cloned m_items and the filled m_outputCurves, and until it
    // has run the copied pointers still lead into the other aggregate.
    RefreshChildOutputValues();
}

CAggregateFilter::~CAggregateFilter()
{
    // Output values point into the children: drop them first, then the children.
    m_items.clear();
}

// Points every value of one kind at this aggregate's own children. The walk ends at the shorter of
// sources and values, so a table that is longer than the value list is not written past its end.
template <class Kind>
void CAggregateFilter::RefreshChildOutputValues(const Kind& kind)
{
    const auto& sources = this->*kind.sources;
    auto& values = this->*kind.values;
    for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
        const MappedFilterItem& s = sources[i];
        if (s.child < 0) {
            // An own output: its value belongs to the derived class (its clone writes it).
            values.Set(static_cast<int32_t>(i), typename Kind::Value{});
            // Own outputs are left empty here. For curves the caller fills them in afterwards.
            continue;
        }
        IFilter* child = m_items[static_cast<size_t>(s.child)]->filter.Get();
        // An item without a filter also yields an empty value, so no pointer to an older child
        // survives.
        values.Set(static_cast<int32_t>(i), child ? (child->*kind.childValues)().GetAt(s.index) : typename Kind::Value{});
    }
}

// The order matters for curves: the generic pass first empties the own outputs, then the loop
// below gives them their default function.
void CAggregateFilter::RefreshChildOutputValues()
{
    RefreshChildOutputValues(kOutputStrings);
    RefreshChildOutputValues(kOutputCurves);
    RefreshChildOutputValues(kOutputSurfaces);
    RefreshChildOutputValues(kOutputCustomProperties);
    // Own output curves show their record's default curve.
    for (int i = 0; i < m_outputCurves.GetCount(); ++i) {
        // An output past the end of the source table counts as an own one. With 2 sources and 3
        // output curves, index 2 has no source and receives its record's default function.
        if (static_cast<size_t>(i) < m_outputCurvesSources.size() && m_outputCurvesSources[i].child >= 0)
            continue;
        m_outputCurvesValues.Set(i, &m_outputCurves.GetAt(i).GetDefaultFunction());
    }
}

// ---------------------------------------------------------------------------------------------
// IFilter

const IProcessInfo& CAggregateFilter::GetProcessInfo() const
{
    return *m_processInfo;
}

const IIOConfiguration& CAggregateFilter::GetCurrentIOConfiguration() const
{
    const auto& list = m_processInfo->GetIOConfigurations();
    // An index of -1, or one beyond the list, is not an error: it selects the main configuration,
    // which is the process info itself.
    if (m_ioConfigurationIndex >= 0 && m_ioConfigurationIndex < list.GetCount())
        return list.GetAt(m_ioConfigurationIndex);
    return *m_processInfo;
}

// An explicit layout ends widening, because WidenProcessInfo rebuilds from two channel counts
// alone and would lose the configuration list given here. The new object is built before the old
// one is released, so passing the aggregate's own info works, but references handed out earlier by
// GetProcessInfo or GetCurrentIOConfiguration become invalid.
void CAggregateFilter::SetProcessInfo(const IProcessInfo& info)
{
    m_processInfo = std::make_unique<CProcessInfo>(info);
    m_widenInputs = false;
    m_widenOutputs = false;
}

// Grows the channel counts to the larger of the aggregate's and the child's, and never shrinks
// them. With both flags set, a 2 in, 2 out aggregate given a 1 in, 6 out child becomes 2 in, 6
// out.
void CAggregateFilter::WidenProcessInfo(const IFilter& child)
{
    const IProcessInfo& childInfo = child.GetProcessInfo();
    int32_t inputs = m_processInfo->GetInputs().GetCount();
    int32_t outputs = m_processInfo->GetOutputs().GetCount();
    const int32_t oldInputs = inputs;
    const int32_t oldOutputs = outputs;
    if (m_widenInputs)
        inputs = std::max(inputs, childInfo.GetInputs().GetCount());
    if (m_widenOutputs)
        outputs = std::max(outputs, childInfo.GetOutputs().GetCount());
    // Leaving early keeps the existing object, and with it all references to it, when the child
    // fits already.
    if (inputs == oldInputs && outputs == oldOutputs)
        return;
    // While the widen flags are set nothing but widening has shaped the process information (a
    // main configuration of default channels and no list), so a new one of the wider counts is
    // the same layout.
    m_processInfo = std::make_unique<CProcessInfo>(inputs, outputs);
}

// Prepares the aggregate first, then each child, then the plans that depend on the children. The
// order is part of the contract: PrepareChildSetup reads m_sampleRate and m_ioConfigurationIndex,
// and PlanSleep reads what the children worked out in their own Setup.
void CAggregateFilter::Setup(const CProcessSetup& setup, double sampleRate)
{
    m_sampleRate = sampleRate;
    m_ioConfigurationIndex = setup.ioConfigurationIndex;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    // A negative connected count means it was not given, so the configuration's count is used.
    // Zero is a real answer and stays zero.
    m_inputsCount = setup.connectedInputs < 0 ? configuration.GetInputs().GetCount() : setup.connectedInputs;
    m_outputsCount = setup.connectedOutputs < 0 ? configuration.GetOutputs().GetCount() : setup.connectedOutputs;

    for (size_t i = 0; i < m_items.size(); ++i) {
        CFilterItem& item = *m_items[i];
        IFilter* child = item.filter.Get();
        // Set before the null test, so items without a filter are marked too.
        item.forceUpdate = true;
        if (!child)
            continue;
        // Every child starts from a fresh copy of the aggregate's setup, so what one child's
        // initConfig changes does not carry over to the next child.
        CProcessSetup childSetup = setup;
        // The index refers to the aggregate's configuration list and means nothing in the child's,
        // so it is cleared before PrepareChildSetup selects from the child's own list.
        childSetup.ioConfigurationIndex = -1;
        PrepareChildSetup(childSetup, static_cast<int32_t>(i));
        child->Setup(childSetup, sampleRate);
        if (item.bypassManager) {
            item.bypassManager->Setup(child, setup.maxBlockSize, sampleRate);
            item.bypassManager->SetFadeTime(m_bypassFadeTime);
        }
        // Read only after the child's Setup, which decides its current configuration. The item
        // keeps a pointer to it, so replacing the child's process info later calls for another
        // Setup.
        const IIOConfiguration& childConfiguration = child->GetCurrentIOConfiguration();
        item.currentIOConfiguration = &childConfiguration;
        item.inputsCount =
            childSetup.connectedInputs < 0 ? childConfiguration.GetInputs().GetCount() : childSetup.connectedInputs;
        item.outputsCount =
            childSetup.connectedOutputs < 0 ? childConfiguration.GetOutputs().GetCount() : childSetup.connectedOutputs;
    }

    // Ramp lists sized now, so that no block needs memory later.
    const int lists = std::max(setup.reserveCount, 0);
    // Parameter kinds also get each list sized to the number of values of that kind; for the other
    // kinds only the number of lists is set. A negative reserveCount counts as zero.
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        auto& collection = m_childVariations.GetRampRatesCollection(kind);
        collection.GetVector().SetCount(lists, false);
        if (kind == kParamsKind || kind == kPrivateParamsKind) {
            for (CDynamicParamsValues& list : collection.GetVector())
                list.SetCount(m_childVariations.GetEnd().GetKindCount(kind));
        }
    }

    // The defaults take the ordinary SetInputProperties path, so this has to follow the children's
    // Setup and the sizing of m_childVariations, which that path uses as working storage.
    if (setup.resetToDefaults) {
        CFilterProperties defaults;
        defaults.InitFromFilterDefaults(*this);
        SetInputProperties(defaults);
    }
    // With both flags down, the next output update copies every mapped output, including those of
    // inactive children, whatever the children answer.
    m_outputParamsReady = false;
    m_outputDataReady = false;
    PlanSleep();
}

// Stores each child's concrete type once, so that the per-block questions need no dynamic_cast.
// The cast of a null filter gives null, so an empty item has neither a leaf nor an aggregate
// record.
void CAggregateFilter::PlanSleep()
{
    m_childSleep.assign(m_items.size(), CChildSleep());
    for (size_t i = 0; i < m_items.size(); ++i) {
        IFilter* child = m_items[i]->filter.Get();
        CChildSleep& record = m_childSleep[i];
        record.leaf = dynamic_cast<CBaseCoreDSPFilter*>(child);
        record.aggregate = dynamic_cast<CAggregateFilter*>(child);
        if (record.leaf) {
            // Links the child's wake and publish signals to the aggregate's own. A nested
            // aggregate is linked the same way below, so a signal from a deep leaf has a path up
            // through every level.
            record.leaf->SetWakeOwner(&m_wake);
            record.leaf->SetPublishOwner(&m_published);
        }
        if (record.aggregate) {
            record.aggregate->m_wake.SetOwner(&m_wake);
            record.aggregate->m_published.SetOwner(&m_published);
        }
    }
    // Collects the children whose outputs may change without a block being processed; they are the
    // ones still asked when the outputs are at rest. A nested aggregate already has its answer,
    // because its Setup ran before this one reached PlanSleep.
    m_publishingChildren.clear();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->filter.Get() && MayChildPublish(i))
            m_publishingChildren.push_back(static_cast<int32_t>(i));
    // The parent aggregate reads this flag through MayChildPublish, so one publishing leaf makes
    // the whole chain above it publishing.
    m_publishesOnItsOwn = !m_publishingChildren.empty();
    PlanOutputUpdates();
    PlanOutputParamsCopies();
    // Sized for all items up front, so AskChildren can fill it during a block without allocating.
    m_wakingChildren.assign(m_items.size(), CWakingChild());
    m_wakingCount = 0;
    NoteAwake();
    // A raised wake makes the next NeedsProcessing ask all children instead of relying on an
    // answer from before this Setup.
    m_wake.Raise();
}

// Fills in the connection counts, lets the item's initConfig change them, and only then selects
// the child's configuration, so that the selection sees the final counts.
void CAggregateFilter::PrepareChildSetup(CProcessSetup& setup, int32_t index)
{
    IFilter* child = m_items[static_cast<size_t>(index)]->filter.Get();
    if (!child)
        return;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    // An unset count becomes the aggregate's own: -1 under a configuration with 2 inputs makes the
    // child see 2 connected inputs.
    if (setup.connectedInputs < 0)
        setup.connectedInputs = configuration.GetInputs().GetCount();
    if (setup.connectedOutputs < 0)
        setup.connectedOutputs = configuration.GetOutputs().GetCount();
    if (IAudioInitConfig* config = m_items[static_cast<size_t>(index)]->initConfig) {
        CAudioInitInfo request;
        request.sampleRate = m_sampleRate;
        request.maxBlockSize = setup.maxBlockSize;
        request.inputsCount = setup.connectedInputs;
        request.outputsCount = setup.connectedOutputs;
        // Only the channel counts and the block size are taken from the answer; the sample rate in
        // the request is information for the config, and Setup passes its own rate on to the
        // child.
        const CAudioInitInfo answer = config->Adapt(child->GetProcessInfo(), request);
        setup.connectedInputs = answer.inputsCount;
        setup.connectedOutputs = answer.outputsCount;
        setup.maxBlockSize = answer.maxBlockSize;
    }
    SelectIOConfiguration(child->GetProcessInfo(), setup);
}

// Sends changed values to the children one at a time, using the end set of m_childVariations as
// working storage they all share. Its contents therefore belong to one child only until the next
// one is handled.
void CAggregateFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    // Returning before NoteAwake lets a call without any change leave a sleeping aggregate asleep.
    if (!HasAnyDirtyFlag(properties))
        return;
    NoteAwake();
    CFilterProperties& values = m_childVariations.GetEnd();
    for (const auto& item : m_items) {
        IFilter* child = item->filter.Get();
        if (!child)
            continue;
        // A child none of whose sources changed would be marked nothing and not be called; its
        // bypass is still decided.
        if (item->IsTransferIdle(properties))
            item->ApplyBypass(properties);
        else if (item->UpdateChildProperties(properties, values))
            child->SetInputProperties(values);
        // Keep no child value alive between calls.
        values.ReleaseValues();
    }
    // Called once all children have their values, and only when something was dirty, even if no
    // child took anything over.
    OnInputPropertiesChanged(properties);
}

void CAggregateFilter::OnInputPropertiesChanged(const IConstFilterProperties&) {}

// Answers from the cheapest evidence first: connected inputs or m_processed mean yes without
// asking a child. While asleep only the children that can wake by themselves are asked, otherwise
// all of them.
bool CAggregateFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    if (data.inputs)
        return true;
    if (m_processed)
        return true;
    // Take comes last because it consumes the raised flag. If an earlier test fails, AskChildren
    // lowers the flag itself.
    if (m_asleep && SleepsThrough(data) && !m_wake.Take())
        return AskWakingChildren(data);
    return AskChildren(data);
}

namespace {

// Property changes and MIDI are for the children to judge.
bool BringsNothingToJudge(const CProcessData& data) noexcept
{
    // An empty MIDI list counts as none, but any variations object counts as something to judge,
    // even if nothing in it is dirty.
    return data.variations == nullptr && (data.midiInput == nullptr || data.midiInput->GetCount() == 0);
}

} // namespace

bool CAggregateFilter::SleepsThrough(const CProcessData& data) const noexcept
{
    // So is a change of the offline mode (the network filters run on it).
    return BringsNothingToJudge(data) && data.offline == m_sleptOffline;
}

// Tells whether a block can be slept through when its inputs are to be treated as silent, although
// the data may still carry input streams. Returns false whenever the aggregate is not already
// asleep.
bool CAggregateFilter::SleepsThroughSilence(const CProcessData& data) const noexcept
{
    // SleepsThrough's test, written out: a call of it would not be inlined.
    if (!m_asleep || m_processed || !BringsNothingToJudge(data) || data.offline != m_sleptOffline || IsWakeRaised())
        return false;
    // With no child to ask, the answer is known without copying the process data.
    if (m_wakingCount == 0)
        return true;
    CProcessData silent = data;
    // The inputs are removed because a nested aggregate answers yes to any data that has them,
    // which would make this test fail every time.
    silent.inputs = nullptr;
    return !AskWakingChildren(silent);
}

// Asks the active children in order and stops at the first yes. Only a full round of no answers
// can put the aggregate to sleep, and the same round gathers the children that must still be asked
// while it sleeps.
bool CAggregateFilter::AskChildren(const CProcessData& data) const noexcept
{
    // Lowered before the children are asked: a raise from now on is for the next block.
    (void)m_wake.Take();
    NoteAwake();
    m_wakingCount = 0;
    // False before the first Setup or after the number of items changed. The records and the
    // waking list then do not match the items, so neither is used and the aggregate stays awake.
    const bool planned = m_childSleep.size() == m_items.size();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const IFilter* child = m_items[i]->filter.Get();
        if (!child || !IsChildActive(static_cast<int32_t>(i)))
            continue;
        // A yes leaves the waking list half built. NeedsProcessing and SleepsThroughSilence
        // consult it only while m_asleep is set.
        if (child->NeedsProcessing(data))
            return true;
        // Asked after the child's own NeedsProcessing, so a nested aggregate has just renewed the
        // waking list that this test looks at.
        if (planned && MayChildWake(i))
            m_wakingChildren[static_cast<size_t>(m_wakingCount++)] = CWakingChild{child, static_cast<int32_t>(i)};
    }
    // Remembers the conditions under which all children said no. If this block brought variations
    // or MIDI, the answers were about those events and say nothing about a quiet block, so the
    // aggregate does not sleep on them.
    m_sleptOffline = data.offline;
    m_asleep = planned && BringsNothingToJudge(data);
    m_latenciesTold = m_asleep && WakingChildrenTellLatencies();
    return false;
}

// True only if every child on the waking list reports its latency changes; an empty list gives
// true. A filter that is neither a leaf nor an aggregate makes it false.
bool CAggregateFilter::WakingChildrenTellLatencies() const noexcept
{
    for (int32_t k = 0; k < m_wakingCount; ++k) {
        const CChildSleep& record = m_childSleep[static_cast<size_t>(m_wakingChildren[static_cast<size_t>(k)].index)];
        const bool tells = record.leaf != nullptr ? record.leaf->TellsLatencyChanges()
                                                  : record.aggregate != nullptr && record.aggregate->SleepsWithLatenciesTold();
        if (!tells)
            return false;
    }
    return true;
}

bool CAggregateFilter::AskWakingChildren(const CProcessData& data) const noexcept
{
    for (int32_t k = 0; k < m_wakingCount; ++k) {
        const CWakingChild& waking = m_wakingChildren[static_cast<size_t>(k)];
        // The list caches filter pointers, so exchanging an item's filter without a new Setup
        // would leave a stale one here.
        VESK_ASSERT(waking.filter == m_items[static_cast<size_t>(waking.index)]->filter.Get());
        // The first yes ends the sleep, and the next block goes back to asking all children.
        if (IsChildActive(waking.index) && waking.filter->NeedsProcessing(data)) {
            NoteAwake();
            return true;
        }
    }
    return false;
}

// True is the cautious answer: it costs one question per block, while a wrong false would let the
// aggregate sleep past a child that has work to do.
bool CAggregateFilter::MayChildWake(size_t i) const noexcept
{
    const CChildSleep& record = m_childSleep[i];
    if (record.leaf)
        return record.leaf->MayWakeOnItsOwn();
    if (record.aggregate)
        return record.aggregate->HasWakingChildren();
    // A filter of another kind: nothing says what may wake it.
    return true;
}

// As with waking, doubt means true. A child wrongly left out would not be called while the outputs
// are at rest, and its new values would not reach the aggregate.
bool CAggregateFilter::MayChildPublish(size_t i) const noexcept
{
    const CChildSleep& record = m_childSleep[i];
    if (record.leaf)
        return record.leaf->MayPublishOnItsOwn();
    if (record.aggregate)
        return record.aggregate->m_publishesOnItsOwn;
    // A filter of another kind: nothing says when its outputs change.
    return true;
}

bool CAggregateFilter::MayChildUpdateOutputs(size_t i, bool params) const noexcept
{
    const CChildSleep& record = m_childSleep[i];
    // An aggregate plans its own children at its Setup, and a filter of another kind tells
    // nothing: both are called.
    if (record.aggregate || !record.leaf)
        return true;
    // A leaf without outputs of the requested sort is left off the list, which saves a call on
    // every update.
    return params ? record.leaf->HasOutputParams() : record.leaf->HasOutputData();
}

// Builds the two call lists in item order; a child may be on both or on neither. It needs the
// records PlanSleep fills, so it cannot run before them.
void CAggregateFilter::PlanOutputUpdates()
{
    m_paramsUpdatedChildren.clear();
    m_dataUpdatedChildren.clear();
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->filter.Get())
            continue;
        if (MayChildUpdateOutputs(i, true))
            m_paramsUpdatedChildren.push_back(static_cast<int32_t>(i));
        if (MayChildUpdateOutputs(i, false))
            m_dataUpdatedChildren.push_back(static_cast<int32_t>(i));
    }
}

// The children's earlier no answers were given in another state, so the aggregate is woken before
// the state changes. Reset and Resync do the same.
void CAggregateFilter::SetSuspended(bool suspended)
{
    NoteAwake();
    ForEachChild(m_items, [suspended](IFilter& child) { child.SetSuspended(suspended); });
}

void CAggregateFilter::Reset() noexcept
{
    NoteAwake();
    for (const auto& item : m_items) {
        if (IFilter* child = item->filter.Get())
            child->Reset();
        // The bypass manager is reset on its own test, so it is reached even when the item holds
        // no filter.
        if (item->bypassManager)
            item->bypassManager->Reset();
    }
}

bool CAggregateFilter::IsSpilloverEnabled() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CFilterItem& item = *m_items[i];
        if (!IsChildActive(static_cast<int32_t>(i)))
            continue;
        // Where an item has a bypass manager, the manager answers in place of the child, and the
        // child itself is not asked.
        if (item.bypassManager) {
            if (item.bypassManager->IsSpilloverEnabled())
                return true;
        } else if (item.filter.Get() && item.filter.Get()->IsSpilloverEnabled()) {
            return true;
        }
    }
    return false;
}

// One child that refuses is enough for false. Inactive children count as well, and an aggregate
// without children gives true.
bool CAggregateFilter::IsMIDIThruWhenBypassed() const
{
    for (const auto& item : m_items) {
        const IFilter* child = item->filter.Get();
        if (child && !child->IsMIDIThruWhenBypassed())
            return false;
    }
    return true;
}

void CAggregateFilter::Resync(int32_t value)
{
    NoteAwake();
    ForEachChild(m_items, [value](IFilter& child) { child.Resync(value); });
}

// Here every child is active. A false would leave the child out of NeedsProcessing, out of the
// spillover test and, once the outputs are ready, out of the output updates.
bool CAggregateFilter::IsChildActive(int32_t) const
{
    return true;
}

// The first call creates the record; later calls assign into the same object, so its address stays
// valid.
void CAggregateFilter::SetProductInfo(const IConstFilterProductInfo& info)
{
    if (!m_productInfo) {
        m_productInfo = std::make_unique<CFilterProductInfo>(info);
        return;
    }
    m_productInfo->AssignFrom(info);
}

// The static is built on the first call, which the constructor makes, so later calls only return
// the reference.
const CFilterProductInfo& CAggregateFilter::DefaultProductInfo()
{
    static const CFilterProductInfo info("", "", "", "", "", kFilterProductCode, "");
    return info;
}

// While ready is false inactive children are called too, because the first copy needs values from
// all of them. A skipped child writes nothing to answers, so the caller has to zero that array
// beforehand.
template <bool (IFilter::*Update)()>
inline bool CAggregateFilter::UpdateChildOutputs(size_t i, bool ready, uint8_t* answers)
{
    IFilter* child = m_items[i]->filter.Get();
    if (!child || (ready && !IsChildActive(static_cast<int32_t>(i))))
        return false;
    const bool answer = (child->*Update)();
    if (answers)
        answers[i] = answer;
    return answer;
}

// The prepared list is used only while the plan matches the number of items. Before Setup, or
// after items were added or removed, it falls back to walking all of them.
template <bool (IFilter::*Update)()>
bool CAggregateFilter::UpdateChildrenOutputs(const std::vector<int32_t>& children, bool ready, uint8_t* answers)
{
    if (m_childSleep.size() == m_items.size())
        return UpdateListedChildren<Update>(children, ready, answers);
    bool changed = false;
    // The call stands to the left of the or on purpose: the other way round, the first true would
    // keep the remaining children from being updated.
    for (size_t i = 0; i < m_items.size(); ++i)
        changed = UpdateChildOutputs<Update>(i, ready, answers) || changed;
    return changed;
}

template <bool (IFilter::*Update)()>
bool CAggregateFilter::UpdateListedChildren(const std::vector<int32_t>& children, bool ready, uint8_t* answers)
{
    bool changed = false;
    for (const int32_t i : children)
        changed = UpdateChildOutputs<Update>(static_cast<size_t>(i), ready, answers) || changed;
    return changed;
}

// Null stands for an own output, an inactive child once the outputs are ready, or an empty item.
// The copying loops skip null, so such an output keeps the value it had.
IFilter* CAggregateFilter::GetOutputSourceChild(const MappedFilterItem& source, bool ready) const
{
    if (source.child < 0 || (ready && !IsChildActive(source.child)))
        return nullptr;
    return m_items[static_cast<size_t>(source.child)]->filter.Get();
}

// Lets the children update first, then copies. The first call after Setup copies everything; later
// ones copy only from children that reported a change, provided the copy plan still fits.
bool CAggregateFilter::UpdateOutputParams()
{
    // Read before the stale mark is lowered in the next statement; the other way round the mark
    // would go unnoticed.
    const bool atRest = OutputsAtRest(m_paramsStale, m_outputParamsReady);
    m_paramsStale = false;
    // Once every output was copied, only the children that answered true are copied again.
    uint8_t* answers = m_outputParamsReady && IsOutputParamsCopyPlanned() ? m_paramsAnswers.data() : nullptr;
    // Children that are skipped leave their entry alone, so without this an old yes would cause
    // another copy.
    if (answers)
        std::fill(m_paramsAnswers.begin(), m_paramsAnswers.end(), uint8_t(0));
    constexpr auto update = &IFilter::UpdateOutputParams;
    const bool changed = atRest ? UpdateListedChildren<update>(m_publishingChildren, true, answers)
                                : UpdateChildrenOutputs<update>(m_paramsUpdatedChildren, m_outputParamsReady, answers);
    // Without the ready test, a first update in which no child reports a change would leave the
    // outputs unfilled.
    if (!changed && m_outputParamsReady)
        return false;
    if (answers) {
        CopyChangedChildrenOutputParams();
        return true;
    }
    // Copies before the ready flag goes up, because with the flag down inactive children deliver
    // their values too.
    const bool copied = CopyAllOutputParams();
    m_outputParamsReady = true;
    return changed || copied;
}

// Returns true as soon as one output has a child behind it, whether or not the value differs from
// before. Own outputs are not touched.
bool CAggregateFilter::CopyAllOutputParams()
{
    bool copied = false;
    auto copy = [&](const std::vector<MappedFilterItem>& sources, CDynamicParamsValues& values, bool priv) {
        for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
            const IFilter* child = GetOutputSourceChild(sources[i], m_outputParamsReady);
            if (!child)
                continue;
            const auto& childValues = priv ? child->GetPrivateOutputParamsValues() : child->GetOutputParamsValues();
            values.SetAt(static_cast<int>(i), childValues.GetAt(sources[i].index));
            copied = true;
        }
    };
    copy(m_outputParamsSources, m_outputParamsValues, false);
    copy(m_outputPrivateParamsSources, m_outputPrivateParamsValues, true);
    return copied;
}

// Walks only the children that feed parameters and answered yes. If 1 of 3 children changed, just
// its slice of the copy plan is carried out. The filter pointer needs no test, because an answer
// is recorded only after the child was called.
void CAggregateFilter::CopyChangedChildrenOutputParams() noexcept
{
    const int32_t publicCount = m_outputParamsValues.GetCount();
    const int32_t privateCount = m_outputPrivateParamsValues.GetCount();
    for (const int32_t copied : m_paramsCopiedChildren) {
        const auto child = static_cast<size_t>(copied);
        if (!m_paramsAnswers[child])
            continue;
        // The copies of a child lie between its own start and the start of the next one, which is
        // why the start table has one entry more than there are children.
        const uint32_t begin = m_paramsCopiesStart[child];
        const uint32_t end = m_paramsCopiesStart[child + 1];
        const IFilter* filter = m_items[child]->filter.Get();
        const FilterValues::Params& values = filter->GetOutputParamsValues();
        const FilterValues::Params& privateValues = filter->GetPrivateOutputParamsValues();
        for (uint32_t k = begin; k < end; ++k) {
            const CParamsCopy& copy = m_paramsCopies[k];
            if (copy.priv) {
                // The plan covers all sources, but the value list may be shorter; such targets are
                // skipped, as they are in CopyAllOutputParams.
                if (copy.target < privateCount)
                    m_outputPrivateParamsValues.SetAt(copy.target, privateValues.GetAt(copy.index));
            } else if (copy.target < publicCount) {
                m_outputParamsValues.SetAt(copy.target, values.GetAt(copy.index));
            }
        }
    }
}

// Groups the parameter copies by child with a counting sort. With 2 children, public sources from
// children 1, 0, 1 and one private source from child 0, the starts become 0, 2, 4: child 0 gets
// public output 1 and private output 0, child 1 gets public outputs 0 and 2.
void CAggregateFilter::PlanOutputParamsCopies()
{
    const size_t children = m_items.size();
    m_paramsCopies.clear();
    m_paramsCopiesStart.assign(children + 1, 0);
    m_paramsAnswers.assign(children, 0);
    // The sizes the plan was made for, which IsOutputParamsCopyPlanned compares with the current
    // ones.
    m_plannedParamsSources = m_outputParamsSources.size();
    m_plannedPrivateParamsSources = m_outputPrivateParamsSources.size();
    // Drops own outputs, whose child is -1, and indices past the items, so both passes below count
    // and place the same sources.
    auto inRange = [children](const MappedFilterItem& source) {
        return source.child >= 0 && static_cast<size_t>(source.child) < children;
    };
    // Counted per child first, then placed: each child's copies keep the order of the outputs.
    for (const auto* sources : {&m_outputParamsSources, &m_outputPrivateParamsSources})
        for (const MappedFilterItem& source : *sources)
            if (inRange(source))
                ++m_paramsCopiesStart[static_cast<size_t>(source.child) + 1];
    m_paramsCopiedChildren.clear();
    for (size_t i = 0; i < children; ++i) {
        // At this point entry i + 1 still holds the child's count; the addition below turns it
        // into the end of its slice, so the test has to come first.
        if (m_paramsCopiesStart[i + 1] > 0)
            m_paramsCopiedChildren.push_back(static_cast<int32_t>(i));
        m_paramsCopiesStart[i + 1] += m_paramsCopiesStart[i];
    }
    m_paramsCopies.resize(m_paramsCopiesStart[children]);
    // Write positions that advance as copies are placed. They are a separate vector because the
    // start table must survive for the per-block copying.
    std::vector<uint32_t> next(m_paramsCopiesStart.begin(), m_paramsCopiesStart.end() - 1);
    auto place = [&](const std::vector<MappedFilterItem>& sources, bool priv) {
        for (size_t i = 0; i < sources.size(); ++i)
            if (inRange(sources[i]))
                m_paramsCopies[next[static_cast<size_t>(sources[i].child)]++] =
                    CParamsCopy{static_cast<int32_t>(i), sources[i].index, priv};
    };
    place(m_outputParamsSources, false);
    place(m_outputPrivateParamsSources, true);
}

// Compares sizes only. Mapping an output to another source while all counts stay equal goes
// unnoticed here and needs PlanOutputParamsCopies to run again.
bool CAggregateFilter::IsOutputParamsCopyPlanned() const noexcept
{
    return m_paramsAnswers.size() == m_items.size() && m_plannedParamsSources == m_outputParamsSources.size() &&
           m_plannedPrivateParamsSources == m_outputPrivateParamsSources.size();
}

// Takes over the child's values for one pointer kind. The incoming changed is passed through and
// only ever turned to true, so the caller can chain the four kinds.
template <class Kind>
bool CAggregateFilter::CopyOutputData(const Kind& kind, bool changed)
{
    const auto& sources = this->*kind.sources;
    auto& values = this->*kind.values;
    DirtyFlags& flags = m_outputDirty[kind.dirtyIndex];
    for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
        const MappedFilterItem& s = sources[i];
        IFilter* child = GetOutputSourceChild(s, m_outputDataReady);
        if (!child)
            continue;
        // The pointer is set for every mapped output, dirty or not; the child's flag alone decides
        // whether a change is reported.
        values.Set(static_cast<int32_t>(i), (child->*kind.childValues)().GetAt(s.index));
        Core::IDirty& childFlag = (child->*kind.childDirty)().GetAt(s.index);
        if (childFlag.IsDirty()) {
            // The dirty mark moves from the child's output to the aggregate's.
            flags.GetAt(static_cast<int>(i)).SetDirty();
            // Clearing the child's mark keeps the same change from being reported again on the
            // next update.
            childFlag.ClearDirty();
            changed = true;
        }
    }
    return changed;
}

// Works like UpdateOutputParams but keeps no answer per child: the dirty marks show which outputs
// changed, so one child's yes leads to a walk over all mapped outputs.
bool CAggregateFilter::UpdateOutputData()
{
    // An aggregate with output data of its own does not count as at rest, since the publishing
    // children alone would not cover that data.
    const bool atRest = OutputsAtRest(m_dataStale, m_outputDataReady) && !HasOwnOutputData();
    m_dataStale = false;
    constexpr auto update = &IFilter::UpdateOutputData;
    const bool childChanged = atRest ? UpdateListedChildren<update>(m_publishingChildren, true, nullptr)
                                     : UpdateChildrenOutputs<update>(m_dataUpdatedChildren, m_outputDataReady);
    if (!childChanged && m_outputDataReady)
        return false;
    // Own output data has no child flag to go by, so its presence counts as a change once the
    // copying is reached.
    bool changed = HasOwnOutputData();
    changed = CopyOutputData(kOutputStrings, changed);
    changed = CopyOutputData(kOutputCurves, changed);
    changed = CopyOutputData(kOutputSurfaces, changed);
    changed = CopyOutputData(kOutputCustomProperties, changed);
    // Raised only after all four kinds are copied, because CopyOutputData reads it to decide
    // whether inactive children take part.
    m_outputDataReady = true;
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Per-block transfer to the children

bool CAggregateFilter::CarriesNoChange(const IConstFilterPropertiesVariations& variations)
{
    // A single ramp list is a change in itself, even if neither end of the block has a dirty flag.
    if (variations.GetRampRates(kParamsKind).GetCount() > 0)
        return false;
    // Both ends must be clean: a value marked only at the start of the block still has to reach
    // the children.
    for (const IConstFilterProperties* set : {&variations.GetStartProperties(), &variations.GetEndProperties()}) {
        if (HasAnyDirtyFlag(*set))
            return false;
    }
    return true;
}

// Returns false when m_childVariations was not filled for this child. The argument unchanged has
// to hold for the whole source, which is the test CarriesNoChange makes.
bool CAggregateFilter::UpdateChildVariations(int32_t index, const IConstFilterPropertiesVariations& source, bool unchanged)
{
    CFilterItem& item = *m_items[static_cast<size_t>(index)];
    // A mark still pending from earlier has to be delivered even in a block without changes, so
    // such an item takes the full path.
    if (unchanged && item.HasNoPendingMark()) {
        // The bypass is still decided on the short path, start before end, so the state at the end
        // of the block is applied last.
        item.ApplyBypass(source.GetStartProperties());
        item.ApplyBypass(source.GetEndProperties());
        return false;
    }
    // The result lands in storage shared by all children, so it has to be used before the next
    // child's turn.
    return item.UpdateChildVariations(source, m_childVariations);
}

} // namespace Vesk::Audio::DSP
