#include "audio/dsp/core/CAggregateFilter.h"

#include <algorithm>
#include <string>

#include "audio/dsp/core/IAudioInitConfig.h"
#include "audio/dsp/core/IOConfigurationSelection.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CNamedObjectsFactoryAggregate.h"

namespace Vesk::Audio::DSP {

using namespace DataModel::Objects;

namespace {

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

// Resizing a kind is cheap but not free; in steady state the count is already right.
inline void SizeKind(CFilterProperties& properties, int kind, int count)
{
    if (properties.GetKindCount(kind) != count)
        properties.SetKindCount(kind, count);
}

inline void Mark(Core::IDirty& flag, bool changed)
{
    if (changed)
        flag.SetDirty();
    else
        flag.ClearDirty();
}

// A copy of a child's record named prefix + name + suffix; with shared metadata, the metadata
// is the shared one, or an aggregate of the shared one and the record's own when it has one.
template <class T, class I>
std::unique_ptr<T> MakeDecoratedCopy(const I& source, const char* prefix, const char* suffix,
                                     const Runtime::IClonableNamedObjectsFactory* metadata)
{
    auto copy = std::make_unique<T>();
    copy->CopyFrom(source);
    if (metadata) {
        if (const Runtime::IClonableNamedObjectsFactory* own = copy->GetFactory()) {
            auto* combined = new CNamedObjectsFactoryAggregate();
            combined->Add(metadata->Clone());
            combined->Add(own->Clone());
            copy->AttachFactory(combined, true);
        } else {
            copy->SetFactory(metadata);
        }
    }
    std::string name = prefix ? prefix : "";
    name += copy->GetName();
    if (suffix)
        name += suffix;
    copy->SetName(name.c_str());
    return copy;
}

inline bool IsDecorated(const char* prefix, const char* suffix, const void* metadata)
{
    return prefix || suffix || metadata;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Kinds of outputs that are published as pointers (strings, curves, surfaces, custom properties).

struct OutputStringsTag {};
struct OutputCurvesTag {};
struct OutputSurfacesTag {};
struct OutputCustomPropertiesTag {};

template <class Tag>
struct AggregateKinds;

template <>
struct AggregateKinds<OutputStringsTag> {
    using IInfo = IConstStringInfo;
    using CInfo = CStringInfo;
    using Value = const char*;
    static constexpr int kDirty = 0;
    static auto& List(CAggregateFilter& a) { return a.m_outputStrings; }
    static auto& Sources(CAggregateFilter& a) { return a.m_outputStringsSources; }
    static auto& Values(CAggregateFilter& a) { return a.m_outputStringsValues; }
    static auto& Own(CAggregateFilter& a) { return a.m_ownStrings; }
    static const auto& ChildList(const IFilter& f) { return f.GetOutputStringsInfo(); }
    static Value ChildValue(const IFilter& f, int32_t j) { return f.GetOutputStringsValues().GetAt(j); }
    static auto& ChildDirty(IFilter& f) { return f.GetOutputStringsDirtyFlags(); }
};

template <>
struct AggregateKinds<OutputCurvesTag> {
    using IInfo = IConstCurveInfo;
    using CInfo = CCurveInfo;
    using Value = const Math::IFunction*;
    static constexpr int kDirty = 1;
    static auto& List(CAggregateFilter& a) { return a.m_outputCurves; }
    static auto& Sources(CAggregateFilter& a) { return a.m_outputCurvesSources; }
    static auto& Values(CAggregateFilter& a) { return a.m_outputCurvesValues; }
    static auto& Own(CAggregateFilter& a) { return a.m_ownCurves; }
    static const auto& ChildList(const IFilter& f) { return f.GetOutputCurvesInfo(); }
    static Value ChildValue(const IFilter& f, int32_t j) { return f.GetOutputCurvesValues().GetAt(j); }
    static auto& ChildDirty(IFilter& f) { return f.GetOutputCurvesDirtyFlags(); }
};

template <>
struct AggregateKinds<OutputSurfacesTag> {
    using IInfo = IConstSurfaceInfo;
    using CInfo = CSurfaceInfo;
    using Value = const Math::IBinaryFunction*;
    static constexpr int kDirty = 2;
    static auto& List(CAggregateFilter& a) { return a.m_outputSurfaces; }
    static auto& Sources(CAggregateFilter& a) { return a.m_outputSurfacesSources; }
    static auto& Values(CAggregateFilter& a) { return a.m_outputSurfacesValues; }
    static auto& Own(CAggregateFilter& a) { return a.m_ownSurfaces; }
    static const auto& ChildList(const IFilter& f) { return f.GetOutputSurfacesInfo(); }
    static Value ChildValue(const IFilter& f, int32_t j) { return f.GetOutputSurfacesValues().GetAt(j); }
    static auto& ChildDirty(IFilter& f) { return f.GetOutputSurfacesDirtyFlags(); }
};

template <>
struct AggregateKinds<OutputCustomPropertiesTag> {
    using IInfo = IConstCustomPropertyInfo;
    using CInfo = CCustomPropertyInfo;
    using Value = const IDynamicPropertyValue*;
    static constexpr int kDirty = 3;
    static auto& List(CAggregateFilter& a) { return a.m_outputCustomProperties; }
    static auto& Sources(CAggregateFilter& a) { return a.m_outputCustomPropertiesSources; }
    static auto& Values(CAggregateFilter& a) { return a.m_outputCustomPropertiesValues; }
    static auto& Own(CAggregateFilter& a) { return a.m_ownCustomProperties; }
    static const auto& ChildList(const IFilter& f) { return f.GetOutputCustomPropertiesInfo(); }
    static Value ChildValue(const IFilter& f, int32_t j) { return f.GetOutputCustomPropertiesValues().GetAt(j); }
    static auto& ChildDirty(IFilter& f) { return f.GetOutputCustomPropertiesDirtyFlags(); }
};

using StringsKind = AggregateKinds<OutputStringsTag>;
using CurvesKind = AggregateKinds<OutputCurvesTag>;
using SurfacesKind = AggregateKinds<OutputSurfacesTag>;
using CustomPropertiesKind = AggregateKinds<OutputCustomPropertiesTag>;

// ---------------------------------------------------------------------------------------------
// CFilterItem

CAggregateFilter::CFilterItem::~CFilterItem()
{
    bypassManager.reset();
    filter.Set(nullptr, true);
}

CAggregateFilter::CFilterItem& CAggregateFilter::CFilterItem::operator=(const CFilterItem& other)
{
    if (this == &other)
        return *this;
    bypassParam = other.bypassParam;
    bypassTest = other.bypassTest;
    paramMappers = other.paramMappers;
    privateParamMappers = other.privateParamMappers;
    stringMappers = other.stringMappers;
    customPropertySources = other.customPropertySources;
    filter.Set(other.filter.Get() ? other.filter.Get()->Clone() : nullptr, true);
    if (other.bypassManager)
        bypassManager = std::make_unique<CFilterBypassManager>(*other.bypassManager);
    else
        bypassManager.reset();
    forceUpdate = other.forceUpdate;
    bypassState = other.bypassState;
    initConfig = other.initConfig;
    inputsCount = other.inputsCount;
    outputsCount = other.outputsCount;
    fixedValues = other.fixedValues;
    currentIOConfiguration = nullptr;
    return *this;
}

void CAggregateFilter::CFilterItem::SetFilter(IFilter* newFilter, bool owned)
{
    filter.Set(newFilter, owned);
    if (!newFilter)
        return;
    const auto& params = newFilter->GetInputParamsInfo();
    paramMappers.resize(static_cast<size_t>(params.GetCount()));
    for (int i = 0; i < params.GetCount(); ++i) {
        paramMappers[static_cast<size_t>(i)].source = -1;
        paramMappers[static_cast<size_t>(i)].offset = params.GetAt(i).GetDefault();
    }
    const auto& privateParams = newFilter->GetPrivateInputParamsInfo();
    privateParamMappers.resize(static_cast<size_t>(privateParams.GetCount()));
    for (int i = 0; i < privateParams.GetCount(); ++i) {
        privateParamMappers[static_cast<size_t>(i)].source = -1;
        privateParamMappers[static_cast<size_t>(i)].offset = privateParams.GetAt(i).GetDefault();
    }
    stringMappers.assign(static_cast<size_t>(newFilter->GetInputStringsInfo().GetCount()), CFilterStringMapper{});
    customPropertySources.assign(static_cast<size_t>(newFilter->GetInputCustomPropertiesInfo().GetCount()), -1);
    fixedValues.InitFromFilterDefaults(*newFilter);
    currentIOConfiguration = nullptr;
}

void CAggregateFilter::CFilterItem::TransferParams(std::vector<CFilterParamMapper>& mappers,
                                                   const Containers::IConstValueVector<double>& values,
                                                   const Containers::IConstVector<Core::IDirty>& flags,
                                                   Containers::IValueVector<double>& targetValues,
                                                   Containers::IVector<Core::IDirty>& targetFlags, bool& changed)
{
    for (size_t i = 0; i < mappers.size(); ++i) {
        CFilterParamMapper& m = mappers[i];
        const int index = static_cast<int>(i);
        Core::IDirty& flag = targetFlags.GetAt(index);
        if (m.source < 0) {
            targetValues.SetAt(index, m.offset);
            Mark(flag, forceUpdate || m.changed);
        } else {
            targetValues.SetAt(index, values.GetAt(m.source) * m.scale + m.offset);
            Mark(flag, forceUpdate || m.changed || flags.GetAt(m.source).IsDirty());
        }
        changed = changed || flag.IsDirty();
        m.changed = false;
    }
}

void CAggregateFilter::CFilterItem::ApplyBypass(const IConstFilterProperties& source)
{
    if (bypassParam != -1 && bypassManager) {
        const double v = source.GetParamsValues().GetAt(bypassParam);
        const bool bypassed = bypassTest ? !bypassTest(v) : v < 0.5;
        bypassState = bypassed;
        bypassManager->SetBypassed(bypassed);
    }
}

namespace {

bool AnyMapperChanged(const std::vector<CAggregateFilter::CFilterParamMapper>& mappers)
{
    for (const auto& m : mappers) {
        if (m.changed)
            return true;
    }
    return false;
}

bool AnyMappedSourceDirty(const std::vector<CAggregateFilter::CFilterParamMapper>& mappers,
                          const Containers::IConstVector<Core::IDirty>& flags)
{
    for (const auto& m : mappers) {
        if (m.source >= 0 && flags.GetAt(m.source).IsDirty())
            return true;
    }
    return false;
}

} // namespace

bool CAggregateFilter::CFilterItem::HasNoPendingMark() const
{
    if (forceUpdate || AnyMapperChanged(paramMappers) || AnyMapperChanged(privateParamMappers))
        return false;
    for (const CFilterStringMapper& m : stringMappers) {
        if (m.changed)
            return false;
    }
    return true;
}

bool CAggregateFilter::CFilterItem::IsTransferIdle(const IConstFilterProperties& source) const
{
    // Conservative: every mapper is looked at, even beyond the child's current counts, so that
    // an idle answer is only given when the full transfer would mark nothing.
    if (!HasNoPendingMark())
        return false;
    if (AnyMappedSourceDirty(paramMappers, source.GetDirtyFlags(kParamsKind)) ||
        AnyMappedSourceDirty(privateParamMappers, source.GetDirtyFlags(kPrivateParamsKind)))
        return false;
    if (!stringMappers.empty()) {
        const auto& flags = source.GetDirtyFlags(kStringsKind);
        for (const CFilterStringMapper& m : stringMappers) {
            if (m.source >= 0 && flags.GetAt(m.source).IsDirty())
                return false;
        }
    }
    if (!customPropertySources.empty()) {
        const auto& flags = source.GetDirtyFlags(kCustomPropertiesKind);
        for (const int32_t s : customPropertySources) {
            if (s >= 0 && flags.GetAt(s).IsDirty())
                return false;
        }
    }
    return true;
}

bool CAggregateFilter::CFilterItem::AreMappedRatesZero(const IConstFilterPropertiesVariations& source) const
{
    const auto& lists = source.GetRampRates(kParamsKind);
    for (int j = 0; j < lists.GetCount(); ++j) {
        const auto& rates = lists.GetAt(j);
        for (const CFilterParamMapper& m : paramMappers) {
            // The same product the transfer computes: NaN and infinities count as moving.
            if (m.source >= 0 && !(rates.GetAt(m.source) * m.scale == 0.0))
                return false;
        }
    }
    return true;
}

bool CAggregateFilter::CFilterItem::UpdateChildProperties(const IConstFilterProperties& source,
                                                          CFilterProperties& target)
{
    bool changed = false;
    IFilter* child = filter.Get();

    ApplyBypass(source);

    SizeKind(target, kParamsKind, static_cast<int>(paramMappers.size()));
    TransferParams(paramMappers, source.GetParamsValues(), source.GetDirtyFlags(kParamsKind),
                   target.GetParamsValues(), target.GetDirtyFlags(kParamsKind), changed);
    SizeKind(target, kPrivateParamsKind, static_cast<int>(privateParamMappers.size()));
    TransferParams(privateParamMappers, source.GetPrivateParamsValues(),
                   source.GetDirtyFlags(kPrivateParamsKind), target.GetPrivateParamsValues(),
                   target.GetDirtyFlags(kPrivateParamsKind), changed);

    // Strings: the same objects, references added.
    const int strings = child ? child->GetInputStringsInfo().GetCount() : 0;
    SizeKind(target, kStringsKind, strings);
    for (int i = 0; i < strings && i < static_cast<int>(stringMappers.size()); ++i) {
        CFilterStringMapper& m = stringMappers[static_cast<size_t>(i)];
        Core::IDirty& flag = target.GetDirtyFlags(kStringsKind).GetAt(i);
        if (m.source < 0) {
            target.GetStringsValues().SetAt(i, fixedValues.GetStringsValues().GetAt(i));
            Mark(flag, forceUpdate || m.changed);
        } else {
            target.GetStringsValues().SetAt(i, source.GetStringsValues().GetAt(m.source));
            Mark(flag, forceUpdate || m.changed || source.GetDirtyFlags(kStringsKind).GetAt(m.source).IsDirty());
        }
        changed = changed || flag.IsDirty();
        m.changed = false;
    }

    // Curves and surfaces always take the fixed values.
    const int curves = child ? child->GetInputCurvesInfo().GetCount() : 0;
    SizeKind(target, kCurvesKind, curves);
    for (int i = 0; i < curves; ++i) {
        target.GetCurvesValues().SetAt(i, fixedValues.GetCurvesValues().GetAt(i));
        Mark(target.GetDirtyFlags(kCurvesKind).GetAt(i), forceUpdate);
    }
    const int surfaces = child ? child->GetInputSurfacesInfo().GetCount() : 0;
    SizeKind(target, kSurfacesKind, surfaces);
    for (int i = 0; i < surfaces; ++i) {
        target.GetSurfacesValues().SetAt(i, fixedValues.GetSurfacesValues().GetAt(i));
        Mark(target.GetDirtyFlags(kSurfacesKind).GetAt(i), forceUpdate);
    }
    if (curves > 0 || surfaces > 0)
        changed = changed || forceUpdate;

    const int properties = child ? child->GetInputCustomPropertiesInfo().GetCount() : 0;
    SizeKind(target, kCustomPropertiesKind, properties);
    for (int i = 0; i < properties && i < static_cast<int>(customPropertySources.size()); ++i) {
        const int32_t s = customPropertySources[static_cast<size_t>(i)];
        Core::IDirty& flag = target.GetDirtyFlags(kCustomPropertiesKind).GetAt(i);
        if (s < 0) {
            target.GetCustomPropertiesValues().SetAt(i, fixedValues.GetCustomPropertiesValues().GetAt(i));
            Mark(flag, forceUpdate);
        } else {
            target.GetCustomPropertiesValues().SetAt(i, source.GetCustomPropertiesValues().GetAt(s));
            Mark(flag, forceUpdate || source.GetDirtyFlags(kCustomPropertiesKind).GetAt(s).IsDirty());
        }
        changed = changed || flag.IsDirty();
    }

    forceUpdate = false;
    return changed;
}

bool CAggregateFilter::CFilterItem::UpdateChildVariations(const IConstFilterPropertiesVariations& source,
                                                          CFilterPropertiesVariations& target)
{
    // Most blocks change nothing a child reads. Then the full transfer would mark no value and
    // leave no ramp, and the child would not be given the target at all: only the bypass
    // decisions of both sets are taken, in the same order, and the target is left alone.
    const IConstFilterProperties& start = source.GetStartProperties();
    const IConstFilterProperties& end = source.GetEndProperties();
    if (IsTransferIdle(start) && IsTransferIdle(end) && AreMappedRatesZero(source)) {
        ApplyBypass(start);
        ApplyBypass(end);
        return false;
    }

    const bool a = UpdateChildProperties(start, target.GetStart());
    const bool b = UpdateChildProperties(end, target.GetEnd());

    auto mapRates = [&](int kind, const std::vector<CFilterParamMapper>& mappers) {
        const auto& rates = source.GetRampRates(kind);
        auto& out = target.GetRampRatesCollection(kind);
        out.GetVector().SetCount(rates.GetCount(), false);
        for (int j = 0; j < rates.GetCount(); ++j) {
            const auto& in = rates.GetAt(j);
            CDynamicParamsValues& list = out.GetVector()[j];
            list.SetCount(static_cast<int>(mappers.size()));
            for (size_t i = 0; i < mappers.size(); ++i) {
                const CFilterParamMapper& m = mappers[i];
                // A rate is scaled, never offset.
                list.SetAt(static_cast<int>(i), m.source >= 0 ? in.GetAt(m.source) * m.scale : 0.0);
            }
        }
    };
    mapRates(kParamsKind, paramMappers);
    mapRates(kPrivateParamsKind, privateParamMappers);
    CFilterPropertiesVariations::TrimRampRates(target.GetRampRatesCollection(kParamsKind));
    for (int kind = kStringsKind; kind < kFilterValueKindsCount; ++kind)
        target.GetRampRatesCollection(kind).GetVector().SetCount(0, false);

    return a || b || target.GetRampRates(kParamsKind).GetCount() > 0;
}

bool CAggregateFilter::CarriesNoChange(const IConstFilterPropertiesVariations& variations)
{
    if (variations.GetRampRates(kParamsKind).GetCount() > 0)
        return false;
    for (const IConstFilterProperties* set : {&variations.GetStartProperties(), &variations.GetEndProperties()}) {
        if (HasAnyDirtyFlag(*set))
            return false;
    }
    return true;
}

bool CAggregateFilter::UpdateChildVariations(int32_t index, const IConstFilterPropertiesVariations& source,
                                             bool unchanged)
{
    CFilterItem& item = *m_items[static_cast<size_t>(index)];
    if (unchanged && item.HasNoPendingMark()) {
        item.ApplyBypass(source.GetStartProperties());
        item.ApplyBypass(source.GetEndProperties());
        return false;
    }
    return item.UpdateChildVariations(source, m_childVariations);
}

void CAggregateFilter::CFilterItem::Process(const CProcessData& data) noexcept
{
    if (!filter.Get())
        return;
    if (bypassManager)
        bypassManager->Process(data);
    else
        filter.Get()->Process(data);
}

bool CAggregateFilter::CFilterItem::ProcessIfNeeded(const CProcessData& data) noexcept
{
    if (!filter.Get())
        return false;
    return bypassManager ? bypassManager->ProcessIfNeeded(data) : filter.Get()->ProcessIfNeeded(data);
}

int32_t CAggregateFilter::CFilterItem::GetLatency() const
{
    if (bypassManager)
        return bypassManager->GetLatency();
    return filter.Get() ? filter.Get()->GetLatency() : 0;
}

// ---------------------------------------------------------------------------------------------
// List resolvers: -1 names the aggregate's own records of the kind, else a child's list.

#define LUMBRA_AGGREGATE_RESOLVER(Name, Info, Own, Getter)                                                 \
    const Containers::IConstVector<Info>& CAggregateFilter::Name(const CAggregateFilter& owner, int32_t child) \
    {                                                                                                      \
        if (child < 0)                                                                                     \
            return owner.Own;                                                                              \
        return owner.m_items[static_cast<size_t>(child)]->filter.Get()->Getter();                           \
    }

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

CAggregateFilter::CAggregateFilter(int32_t itemsCapacity)
    : m_productInfo("", "", "", "", "", kFilterProductCode, ""),
      m_inputParams(this, &ResolveInputParams),
      m_inputPrivateParams(this, &ResolveInputPrivateParams),
      m_inputStrings(this, &ResolveInputStrings),
      m_inputCurves(this, &ResolveInputCurves),
      m_inputSurfaces(this, &ResolveInputSurfaces),
      m_inputCustomProperties(this, &ResolveInputCustomProperties),
      m_outputParams(this, &ResolveOutputParams),
      m_outputPrivateParams(this, &ResolveOutputPrivateParams),
      m_outputStrings(this, &ResolveOutputStrings),
      m_outputCurves(this, &ResolveOutputCurves),
      m_outputSurfaces(this, &ResolveOutputSurfaces),
      m_outputCustomProperties(this, &ResolveOutputCustomProperties),
      m_processInfo(std::make_unique<CProcessInfo>())
{
    if (itemsCapacity > 0)
        m_items.reserve(static_cast<size_t>(itemsCapacity));
}

CAggregateFilter::CAggregateFilter(const CAggregateFilter& other)
    : IFilter(other),
      m_childValues(other.m_childValues),
      m_bypassed(other.m_bypassed),
      m_bypassFadeTime(other.m_bypassFadeTime),
      m_processed(false),
      m_ownParams(other.m_ownParams),
      m_ownStrings(other.m_ownStrings),
      m_ownCurves(other.m_ownCurves),
      m_ownSurfaces(other.m_ownSurfaces),
      m_ownCustomProperties(other.m_ownCustomProperties),
      m_ioConfigurationIndex(other.m_ioConfigurationIndex),
      m_productInfo(other.m_productInfo),
      m_inputParams(this, &ResolveInputParams),
      m_inputPrivateParams(this, &ResolveInputPrivateParams),
      m_inputStrings(this, &ResolveInputStrings),
      m_inputCurves(this, &ResolveInputCurves),
      m_inputSurfaces(this, &ResolveInputSurfaces),
      m_inputCustomProperties(this, &ResolveInputCustomProperties),
      m_outputParams(this, &ResolveOutputParams),
      m_outputParamsSources(other.m_outputParamsSources),
      m_outputPrivateParams(this, &ResolveOutputPrivateParams),
      m_outputPrivateParamsSources(other.m_outputPrivateParamsSources),
      m_outputStrings(this, &ResolveOutputStrings),
      m_outputStringsSources(other.m_outputStringsSources),
      m_outputCurves(this, &ResolveOutputCurves),
      m_outputCurvesSources(other.m_outputCurvesSources),
      m_outputSurfaces(this, &ResolveOutputSurfaces),
      m_outputSurfacesSources(other.m_outputSurfacesSources),
      m_outputCustomProperties(this, &ResolveOutputCustomProperties),
      m_outputCustomPropertiesSources(other.m_outputCustomPropertiesSources),
      m_processInfo(std::make_unique<CProcessInfo>(*other.m_processInfo)),
      m_widenInputs(other.m_widenInputs),
      m_widenOutputs(other.m_widenOutputs),
      m_outputPrivateParamsValues(other.m_outputPrivateParamsValues),
      m_outputParamsValues(other.m_outputParamsValues),
      m_outputStringsValues(other.m_outputStringsValues),
      m_outputCurvesValues(other.m_outputCurvesValues),
      m_outputSurfacesValues(other.m_outputSurfacesValues),
      m_outputCustomPropertiesValues(other.m_outputCustomPropertiesValues),
      m_inputsCount(other.m_inputsCount),
      m_outputsCount(other.m_outputsCount),
      m_sampleRate(0.0),
      m_outputParamsReady(other.m_outputParamsReady),
      m_outputDataReady(other.m_outputDataReady)
{
    m_items.reserve(other.m_items.capacity());
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<CFilterItem>(*item));

    // The per-child property changes are rebuilt block by block: the copy takes their shape
    // and current contents.
    auto& source = const_cast<CFilterPropertiesVariations&>(other.m_childVariations);
    m_childVariations.GetStart() = source.GetStart();
    m_childVariations.GetEnd() = source.GetEnd();
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind)
        m_childVariations.GetRampRatesCollection(kind) = source.GetRampRatesCollection(kind);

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
    for (int k = 0; k < 4; ++k)
        m_outputDirty[k] = other.m_outputDirty[k];

    RefreshChildOutputValues();
}

CAggregateFilter::~CAggregateFilter()
{
    // Output values point into the children: drop them first, then the children.
    m_items.clear();
}

void CAggregateFilter::RefreshChildOutputValues()
{
    auto refresh = [this](auto kind) {
        using Kind = decltype(kind);
        const auto& sources = Kind::Sources(*this);
        auto& values = Kind::Values(*this);
        for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
            const MappedFilterItem& s = sources[i];
            if (s.child < 0) {
                // An own output: its value belongs to the derived class (its clone writes it).
                values.Set(static_cast<int32_t>(i), typename Kind::Value{});
                continue;
            }
            IFilter* child = m_items[static_cast<size_t>(s.child)]->filter.Get();
            values.Set(static_cast<int32_t>(i), child ? Kind::ChildValue(*child, s.index) : typename Kind::Value{});
        }
    };
    refresh(StringsKind{});
    refresh(CurvesKind{});
    refresh(SurfacesKind{});
    refresh(CustomPropertiesKind{});
    // Own output curves show their record's default curve.
    for (int i = 0; i < m_outputCurves.GetCount(); ++i) {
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
    if (m_ioConfigurationIndex >= 0 && m_ioConfigurationIndex < list.GetCount())
        return list.GetAt(m_ioConfigurationIndex);
    return *m_processInfo;
}

void CAggregateFilter::SetProcessInfo(const IProcessInfo& info)
{
    m_processInfo = std::make_unique<CProcessInfo>(info);
    m_widenInputs = false;
    m_widenOutputs = false;
}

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
    if (inputs == oldInputs && outputs == oldOutputs)
        return;
    // While the widen flags are set nothing but widening has shaped the process information (a
    // main configuration of default channels and no list), so a new one of the wider counts is
    // the same layout.
    m_processInfo = std::make_unique<CProcessInfo>(inputs, outputs);
}

void CAggregateFilter::Setup(const CProcessSetup& setup, double sampleRate)
{
    m_sampleRate = sampleRate;
    m_ioConfigurationIndex = setup.ioConfigurationIndex;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    m_inputsCount = setup.connectedInputs < 0 ? configuration.GetInputs().GetCount() : setup.connectedInputs;
    m_outputsCount = setup.connectedOutputs < 0 ? configuration.GetOutputs().GetCount() : setup.connectedOutputs;

    for (size_t i = 0; i < m_items.size(); ++i) {
        CFilterItem& item = *m_items[i];
        IFilter* child = item.filter.Get();
        item.forceUpdate = true;
        if (!child)
            continue;
        CProcessSetup childSetup = setup;
        childSetup.ioConfigurationIndex = -1;
        PrepareChildSetup(childSetup, static_cast<int32_t>(i));
        child->Setup(childSetup, sampleRate);
        if (item.bypassManager) {
            item.bypassManager->Setup(child, setup.maxBlockSize, sampleRate);
            item.bypassManager->SetFadeTime(m_bypassFadeTime);
        }
        const IIOConfiguration& childConfiguration = child->GetCurrentIOConfiguration();
        item.currentIOConfiguration = &childConfiguration;
        item.inputsCount = childSetup.connectedInputs < 0 ? childConfiguration.GetInputs().GetCount()
                                                          : childSetup.connectedInputs;
        item.outputsCount = childSetup.connectedOutputs < 0 ? childConfiguration.GetOutputs().GetCount()
                                                            : childSetup.connectedOutputs;
    }

    // Ramp lists sized now, so that no block needs memory later.
    const int lists = std::max(setup.reserveCount, 0);
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        auto& collection = m_childVariations.GetRampRatesCollection(kind);
        collection.GetVector().SetCount(lists, false);
        if (kind == kParamsKind || kind == kPrivateParamsKind) {
            for (CDynamicParamsValues& list : collection.GetVector())
                list.SetCount(m_childValues.GetKindCount(kind));
        }
    }

    if (setup.resetToDefaults) {
        CFilterProperties defaults;
        defaults.InitFromFilterDefaults(*this);
        SetInputProperties(defaults);
    }
    m_outputParamsReady = false;
    m_outputDataReady = false;
}

void CAggregateFilter::PrepareChildSetup(CProcessSetup& setup, int32_t index)
{
    IFilter* child = m_items[static_cast<size_t>(index)]->filter.Get();
    if (!child)
        return;
    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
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
        const CAudioInitInfo answer = config->Adapt(child->GetProcessInfo(), request);
        setup.connectedInputs = answer.inputsCount;
        setup.connectedOutputs = answer.outputsCount;
        setup.maxBlockSize = answer.maxBlockSize;
    }
    SelectIOConfiguration(child->GetProcessInfo(), setup);
}

void CAggregateFilter::SetInputProperties(const IConstFilterProperties& properties)
{
    if (!HasAnyDirtyFlag(properties))
        return;
    for (const auto& item : m_items) {
        IFilter* child = item->filter.Get();
        if (!child)
            continue;
        // A child none of whose sources changed would be marked nothing and not be called; its
        // bypass is still decided.
        if (item->IsTransferIdle(properties))
            item->ApplyBypass(properties);
        else if (item->UpdateChildProperties(properties, m_childValues))
            child->SetInputProperties(m_childValues);
        // Keep no child value alive between calls.
        m_childValues.ReleaseValues();
    }
    OnInputPropertiesChanged(properties);
}

void CAggregateFilter::OnInputPropertiesChanged(const IConstFilterProperties&) {}

bool CAggregateFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    if (data.inputs)
        return true;
    if (m_processed)
        return true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const IFilter* child = m_items[i]->filter.Get();
        if (child && IsChildActive(static_cast<int32_t>(i)) && child->NeedsProcessing(data))
            return true;
    }
    return false;
}

void CAggregateFilter::SetSuspended(bool suspended)
{
    for (const auto& item : m_items) {
        if (IFilter* child = item->filter.Get())
            child->SetSuspended(suspended);
    }
}

void CAggregateFilter::Reset()
{
    for (const auto& item : m_items) {
        if (IFilter* child = item->filter.Get())
            child->Reset();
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
        if (item.bypassManager) {
            if (item.bypassManager->IsSpilloverEnabled())
                return true;
        } else if (item.filter.Get() && item.filter.Get()->IsSpilloverEnabled()) {
            return true;
        }
    }
    return false;
}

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
    for (const auto& item : m_items) {
        if (IFilter* child = item->filter.Get())
            child->Resync(value);
    }
}

bool CAggregateFilter::IsChildActive(int32_t) const
{
    return true;
}

void CAggregateFilter::SetProductInfo(const IConstFilterProductInfo& info)
{
    m_productInfo.AssignFrom(info);
}

bool CAggregateFilter::UpdateOutputParams()
{
    bool changed = false;
    if (!m_items.empty()) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            IFilter* child = m_items[i]->filter.Get();
            if (child && (!m_outputParamsReady || IsChildActive(static_cast<int32_t>(i))))
                changed = child->UpdateOutputParams() || changed;
        }
        if (!changed && m_outputParamsReady)
            return false;
    } else if (m_outputParamsReady) {
        return false;
    }
    auto copy = [&](const std::vector<MappedFilterItem>& sources, CDynamicParamsValues& values, bool priv) {
        for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
            const MappedFilterItem& s = sources[i];
            if (s.child < 0 || (m_outputParamsReady && !IsChildActive(s.child)))
                continue;
            const IFilter* child = m_items[static_cast<size_t>(s.child)]->filter.Get();
            if (!child)
                continue;
            const auto& childValues = priv ? child->GetPrivateOutputParamsValues() : child->GetOutputParamsValues();
            values.SetAt(static_cast<int>(i), childValues.GetAt(s.index));
            changed = true;
        }
    };
    copy(m_outputParamsSources, m_outputParamsValues, false);
    copy(m_outputPrivateParamsSources, m_outputPrivateParamsValues, true);
    m_outputParamsReady = true;
    return changed;
}

template <class Kind>
bool CAggregateFilter::CopyOutputData(bool changed)
{
    const auto& sources = Kind::Sources(*this);
    auto& values = Kind::Values(*this);
    DirtyFlags& flags = m_outputDirty[Kind::kDirty];
    for (size_t i = 0; i < sources.size() && static_cast<int>(i) < values.GetCount(); ++i) {
        const MappedFilterItem& s = sources[i];
        if (s.child < 0 || (m_outputDataReady && !IsChildActive(s.child)))
            continue;
        IFilter* child = m_items[static_cast<size_t>(s.child)]->filter.Get();
        if (!child)
            continue;
        values.Set(static_cast<int32_t>(i), Kind::ChildValue(*child, s.index));
        Core::IDirty& childFlag = Kind::ChildDirty(*child).GetAt(s.index);
        if (childFlag.IsDirty()) {
            // The dirty mark moves from the child's output to the aggregate's.
            flags.GetAt(static_cast<int>(i)).SetDirty();
            childFlag.ClearDirty();
            changed = true;
        }
    }
    return changed;
}

bool CAggregateFilter::UpdateOutputData()
{
    bool childChanged = false;
    if (!m_items.empty()) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            IFilter* child = m_items[i]->filter.Get();
            if (child && (!m_outputDataReady || IsChildActive(static_cast<int32_t>(i))))
                childChanged = child->UpdateOutputData() || childChanged;
        }
        if (!childChanged && m_outputDataReady)
            return false;
    } else if (m_outputDataReady) {
        return false;
    }
    bool changed = HasOwnOutputData();
    changed = CopyOutputData<StringsKind>(changed);
    changed = CopyOutputData<CurvesKind>(changed);
    changed = CopyOutputData<SurfacesKind>(changed);
    changed = CopyOutputData<CustomPropertiesKind>(changed);
    m_outputDataReady = true;
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Declarations

CAggregateFilter::CFilterItem* CAggregateFilter::GetLastItem() const
{
    return m_items.empty() ? nullptr : m_items.back().get();
}

CAggregateFilter::CFilterItem* CAggregateFilter::GetItemWithChild(int32_t item) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_items.size())
        return nullptr;
    CFilterItem* found = m_items[static_cast<size_t>(item)].get();
    return found->filter.Get() ? found : nullptr;
}

void CAggregateFilter::GrowChildValues(const IFilter& child)
{
    const int counts[kFilterValueKindsCount] = {
        child.GetInputParamsInfo().GetCount(),   child.GetPrivateInputParamsInfo().GetCount(),
        child.GetInputStringsInfo().GetCount(),  child.GetInputCurvesInfo().GetCount(),
        child.GetInputSurfacesInfo().GetCount(), child.GetInputCustomPropertiesInfo().GetCount()};
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        if (m_childValues.GetKindCount(kind) < counts[kind])
            m_childValues.SetKindCount(kind, counts[kind]);
        if (m_childVariations.GetStart().GetKindCount(kind) < counts[kind])
            m_childVariations.GetStart().SetKindCount(kind, counts[kind]);
        if (m_childVariations.GetEnd().GetKindCount(kind) < counts[kind])
            m_childVariations.GetEnd().SetKindCount(kind, counts[kind]);
    }
}

int32_t CAggregateFilter::AddFilter(IFilter* filter, bool owned)
{
    m_items.push_back(std::make_unique<CFilterItem>());
    m_items.back()->SetFilter(filter, owned);
    if (filter) {
        GrowChildValues(*filter);
        WidenProcessInfo(*filter);
    }
    return static_cast<int32_t>(m_items.size()) - 1;
}

int32_t CAggregateFilter::AddBypassParam(const char* name, bool onByDefault, const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || item->bypassParam != -1)
        return -1;
    if (!item->bypassManager)
        item->bypassManager = std::make_unique<CFilterBypassManager>();
    auto record = std::make_unique<CParamInfo>();
    record->SetName(name);
    record->SetMin(0.0);
    record->SetDefault(onByDefault ? 1.0 : 0.0);
    record->SetMax(1.0);
    record->SetValueType(kParamBoolean);
    record->SetValueToText(new CEnumToText("Off;On", 0, false), true);
    if (metadata)
        record->SetFactory(metadata);
    const int32_t own = m_ownParams.Add(std::move(record));
    item->bypassParam = m_inputParams.Append(-1, own);
    return item->bypassParam;
}

void CAggregateFilter::BindBypassParam(int32_t inputParamIndex, BypassTest test)
{
    CFilterItem* item = GetLastItem();
    if (!item || item->bypassParam != -1)
        return;
    item->bypassParam = inputParamIndex;
    item->bypassTest = test;
    if (!item->bypassManager)
        item->bypassManager = std::make_unique<CFilterBypassManager>();
}

void CAggregateFilter::SetLastFilterInitConfig(IAudioInitConfig* config)
{
    if (CFilterItem* item = GetLastItem())
        item->initConfig = config;
}

IFilter* CAggregateFilter::GetChildFilter(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)]->filter.Get();
}

void CAggregateFilter::ReserveParams(int32_t count)
{
    if (m_ownParams.GetCount() < count)
        m_ownParams.Reserve(count);
}

// ---- input parameters ----

int32_t CAggregateFilter::AppendInputParam(bool priv, int32_t itemIndex, int32_t childParam,
                                           const IConstParamInfo* record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    TMemberList<IConstParamInfo>& list = priv ? m_inputPrivateParams : m_inputParams;
    int32_t index;
    if (record) {
        auto own = std::make_unique<CParamInfo>();
        own->CopyFrom(*record);
        index = list.Append(-1, m_ownParams.Add(std::move(own)));
    } else {
        index = list.Append(itemIndex, childParam);
    }
    CFilterParamMapper& m = (priv ? item->privateParamMappers : item->paramMappers)[static_cast<size_t>(childParam)];
    m.source = index;
    m.scale = 1.0;
    m.offset = 0.0;
    return index;
}

int32_t CAggregateFilter::MapParam(int32_t item, int32_t childParam, const IConstParamInfo* record)
{
    return AppendInputParam(false, item, childParam, record);
}

int32_t CAggregateFilter::MapPrivateParam(int32_t item, int32_t childParam, const IConstParamInfo* record)
{
    return AppendInputParam(true, item, childParam, record);
}

int32_t CAggregateFilter::MapParamDecoratedImpl(bool priv, int32_t itemIndex, int32_t childParam, const char* prefix,
                                                const char* suffix, const SharedMetadata* metadata)
{
    if (itemIndex < 0)
        return -1;
    if (!IsDecorated(prefix, suffix, metadata))
        return AppendInputParam(priv, itemIndex, childParam, nullptr);
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    const auto& childList =
        priv ? item->filter.Get()->GetPrivateInputParamsInfo() : item->filter.Get()->GetInputParamsInfo();
    if (childParam < 0 || childParam >= childList.GetCount())
        return -1;
    auto copy = MakeDecoratedCopy<CParamInfo>(childList.GetAt(childParam), prefix, suffix, metadata);
    return AppendInputParam(priv, itemIndex, childParam, copy.get());
}

int32_t CAggregateFilter::MapParamDecorated(int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                                            const SharedMetadata* metadata)
{
    return MapParamDecoratedImpl(false, item, childParam, prefix, suffix, metadata);
}

int32_t CAggregateFilter::MapPrivateParamDecorated(int32_t item, int32_t childParam, const char* prefix,
                                                   const char* suffix, const SharedMetadata* metadata)
{
    return MapParamDecoratedImpl(true, item, childParam, prefix, suffix, metadata);
}

int32_t CAggregateFilter::MapLastFilterParamDecorated(int32_t childParam, const char* prefix, const char* suffix,
                                                      const SharedMetadata* metadata)
{
    if (m_items.empty())
        return -1;
    return MapParamDecorated(GetChildrenCount() - 1, childParam, prefix, suffix, metadata);
}

int32_t CAggregateFilter::ExposeParamsImpl(bool priv, const char* prefix, const char* suffix,
                                           const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const int count = priv ? item->filter.Get()->GetPrivateInputParamsInfo().GetCount()
                           : item->filter.Get()->GetInputParamsInfo().GetCount();
    int32_t last = -1;
    for (int i = 0; i < count; ++i)
        last = MapParamDecoratedImpl(priv, GetChildrenCount() - 1, i, prefix, suffix, metadata);
    return last;
}

int32_t CAggregateFilter::ExposeLastFilterParams(const char* prefix, const char* suffix, const SharedMetadata* metadata)
{
    return ExposeParamsImpl(false, prefix, suffix, metadata);
}

int32_t CAggregateFilter::ExposeLastFilterPrivateParams(const char* prefix, const char* suffix,
                                                        const SharedMetadata* metadata)
{
    return ExposeParamsImpl(true, prefix, suffix, metadata);
}

int32_t CAggregateFilter::SetParamMapping(int32_t itemIndex, int32_t childParam, double scale, double offset)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item || childParam < 0 || childParam >= item->filter.Get()->GetInputParamsInfo().GetCount() ||
        static_cast<size_t>(childParam) >= item->paramMappers.size())
        return -1;
    CFilterParamMapper& m = item->paramMappers[static_cast<size_t>(childParam)];
    // NaN always differs.
    if (!(m.scale == scale) || !(m.offset == offset))
        m.changed = true;
    m.scale = scale;
    m.offset = offset;
    return m.source;
}

int32_t CAggregateFilter::SetLastFilterParamMapping(int32_t childParam, int32_t source, double scale, double offset)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get() || childParam < 0 ||
        static_cast<size_t>(childParam) >= item->paramMappers.size())
        return -1;
    CFilterParamMapper& m = item->paramMappers[static_cast<size_t>(childParam)];
    m.source = source;
    m.scale = scale;
    m.offset = offset;
    return source;
}

int32_t CAggregateFilter::SetLastFilterParamValue(int32_t childParam, double value)
{
    CFilterItem* item = GetLastItem();
    if (!item || childParam < 0 || static_cast<size_t>(childParam) >= item->paramMappers.size())
        return -1;
    CFilterParamMapper& m = item->paramMappers[static_cast<size_t>(childParam)];
    m.offset = value;
    m.scale = 0.0;
    return GetChildrenCount() - 1;
}

int32_t CAggregateFilter::AddParam(const IConstParamInfo& record)
{
    auto own = std::make_unique<CParamInfo>();
    own->CopyFrom(record);
    return m_inputParams.Append(-1, m_ownParams.Add(std::move(own)));
}

int32_t CAggregateFilter::AddPrivateParam(const IConstParamInfo& record)
{
    auto own = std::make_unique<CParamInfo>();
    own->CopyFrom(record);
    return m_inputPrivateParams.Append(-1, m_ownParams.Add(std::move(own)));
}

// ---- input strings and custom properties ----

int32_t CAggregateFilter::MapString(int32_t itemIndex, int32_t childString, const IConstStringInfo* record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    int32_t index;
    if (record) {
        auto own = std::make_unique<CStringInfo>();
        own->CopyFrom(*record);
        index = m_inputStrings.Append(-1, m_ownStrings.Add(std::move(own)));
    } else {
        index = m_inputStrings.Append(itemIndex, childString);
    }
    item->stringMappers[static_cast<size_t>(childString)].source = index;
    return index;
}

int32_t CAggregateFilter::MapStringDecorated(int32_t itemIndex, int32_t childString, const char* prefix,
                                             const char* suffix, const SharedMetadata* metadata)
{
    if (!IsDecorated(prefix, suffix, metadata))
        return MapString(itemIndex, childString, nullptr);
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    auto copy = MakeDecoratedCopy<CStringInfo>(item->filter.Get()->GetInputStringsInfo().GetAt(childString), prefix,
                                               suffix, metadata);
    return MapString(itemIndex, childString, copy.get());
}

int32_t CAggregateFilter::MapLastFilterString(int32_t childString, const IConstStringInfo* record)
{
    if (m_items.empty())
        return -1;
    return MapString(GetChildrenCount() - 1, childString, record);
}

int32_t CAggregateFilter::ExposeLastFilterStrings(const char* prefix, const char* suffix,
                                                  const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    int32_t last = -1;
    const int count = item->filter.Get()->GetInputStringsInfo().GetCount();
    for (int i = 0; i < count; ++i)
        last = MapStringDecorated(GetChildrenCount() - 1, i, prefix, suffix, metadata);
    return last;
}

int32_t CAggregateFilter::SetStringSource(int32_t itemIndex, int32_t childString, int32_t inputString)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    item->stringMappers[static_cast<size_t>(childString)].source = inputString;
    return inputString;
}

int32_t CAggregateFilter::SetLastFilterStringSource(int32_t childString, int32_t inputString)
{
    CFilterItem* item = GetLastItem();
    if (item && item->filter.Get())
        item->stringMappers[static_cast<size_t>(childString)].source = inputString;
    return -1;
}

int32_t CAggregateFilter::AddString(const IConstStringInfo& record)
{
    auto own = std::make_unique<CStringInfo>();
    own->CopyFrom(record);
    return m_inputStrings.Append(-1, m_ownStrings.Add(std::move(own)));
}

int32_t CAggregateFilter::MapCustomProperty(int32_t itemIndex, int32_t childProperty,
                                            const IConstCustomPropertyInfo* record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    int32_t index;
    if (record) {
        auto own = std::make_unique<CCustomPropertyInfo>();
        own->CopyFrom(*record);
        index = m_inputCustomProperties.Append(-1, m_ownCustomProperties.Add(std::move(own)));
    } else {
        index = m_inputCustomProperties.Append(itemIndex, childProperty);
    }
    item->customPropertySources[static_cast<size_t>(childProperty)] = index;
    return index;
}

int32_t CAggregateFilter::MapLastFilterCustomProperty(int32_t childProperty, const IConstCustomPropertyInfo* record)
{
    if (m_items.empty())
        return -1;
    return MapCustomProperty(GetChildrenCount() - 1, childProperty, record);
}

int32_t CAggregateFilter::ExposeLastFilterCustomProperties(const char* prefix, const char* suffix,
                                                           const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const int32_t itemIndex = GetChildrenCount() - 1;
    const auto& list = item->filter.Get()->GetInputCustomPropertiesInfo();
    int32_t last = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (IsDecorated(prefix, suffix, metadata)) {
            auto copy = MakeDecoratedCopy<CCustomPropertyInfo>(list.GetAt(i), prefix, suffix, metadata);
            last = MapCustomProperty(itemIndex, i, copy.get());
        } else {
            last = MapCustomProperty(itemIndex, i, nullptr);
        }
    }
    return last;
}

int32_t CAggregateFilter::AddCustomProperty(const IConstCustomPropertyInfo& record)
{
    auto own = std::make_unique<CCustomPropertyInfo>();
    own->CopyFrom(record);
    return m_inputCustomProperties.Append(-1, m_ownCustomProperties.Add(std::move(own)));
}

// ---- outputs ----

namespace {

void SetSource(std::vector<CAggregateFilter::MappedFilterItem>& sources, int32_t index, int32_t child,
               int32_t childIndex)
{
    // Own outputs added in between keep (-1, -1).
    if (sources.size() < static_cast<size_t>(index) + 1)
        sources.resize(static_cast<size_t>(index) + 1);
    sources[static_cast<size_t>(index)] = CAggregateFilter::MappedFilterItem{child, childIndex};
}

} // namespace

int32_t CAggregateFilter::MapOutputParamImpl(bool priv, int32_t childParam, const IConstParamInfo* record)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const int32_t itemIndex = GetChildrenCount() - 1;
    TMemberList<IConstParamInfo>& list = priv ? m_outputPrivateParams : m_outputParams;
    int32_t index;
    if (record) {
        auto own = std::make_unique<CParamInfo>();
        own->CopyFrom(*record);
        index = list.Append(-1, m_ownParams.Add(std::move(own)));
    } else {
        index = list.Append(itemIndex, childParam);
    }
    SetSource(priv ? m_outputPrivateParamsSources : m_outputParamsSources, index, itemIndex, childParam);
    CDynamicParamsValues& values = priv ? m_outputPrivateParamsValues : m_outputParamsValues;
    if (values.GetCount() < list.GetCount())
        values.SetCount(list.GetCount());
    return index;
}

int32_t CAggregateFilter::MapLastFilterOutputParam(int32_t childParam, const IConstParamInfo* record)
{
    return MapOutputParamImpl(false, childParam, record);
}

int32_t CAggregateFilter::MapLastFilterPrivateOutputParam(int32_t childParam, const IConstParamInfo* record)
{
    return MapOutputParamImpl(true, childParam, record);
}

int32_t CAggregateFilter::AddPrivateOutputParam(const IConstParamInfo& record)
{
    auto own = std::make_unique<CParamInfo>();
    own->CopyFrom(record);
    const int32_t index = m_outputPrivateParams.Append(-1, m_ownParams.Add(std::move(own)));
    SetSource(m_outputPrivateParamsSources, index, -1, -1);
    if (m_outputPrivateParamsValues.GetCount() < m_outputPrivateParams.GetCount())
        m_outputPrivateParamsValues.SetCount(m_outputPrivateParams.GetCount());
    return index;
}

int32_t CAggregateFilter::ExposeOutputParamsImpl(bool priv, const char* prefix, const char* suffix)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const auto& list =
        priv ? item->filter.Get()->GetPrivateOutputParamsInfo() : item->filter.Get()->GetOutputParamsInfo();
    int32_t last = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (IsDecorated(prefix, suffix, nullptr)) {
            auto copy = MakeDecoratedCopy<CParamInfo>(list.GetAt(i), prefix, suffix, nullptr);
            last = MapOutputParamImpl(priv, i, copy.get());
        } else {
            last = MapOutputParamImpl(priv, i, nullptr);
        }
    }
    return last;
}

int32_t CAggregateFilter::ExposeLastFilterOutputParams(const char* prefix, const char* suffix)
{
    return ExposeOutputParamsImpl(false, prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterPrivateOutputParams(const char* prefix, const char* suffix)
{
    return ExposeOutputParamsImpl(true, prefix, suffix);
}

template <class Kind>
int32_t CAggregateFilter::MapOutputImpl(int32_t childIndex, const typename Kind::IInfo* record)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    IFilter& child = *item->filter.Get();
    const int32_t itemIndex = GetChildrenCount() - 1;
    auto& list = Kind::List(*this);
    int32_t index;
    if (record) {
        auto own = std::make_unique<typename Kind::CInfo>();
        own->CopyFrom(*record);
        index = list.Append(-1, Kind::Own(*this).Add(std::move(own)));
    } else {
        index = list.Append(itemIndex, childIndex);
    }
    SetSource(Kind::Sources(*this), index, itemIndex, childIndex);
    Kind::Values(*this).Grow(list.GetCount());
    DirtyFlags& flags = m_outputDirty[Kind::kDirty];
    if (flags.GetCount() < list.GetCount())
        flags.GetVector().SetCount(list.GetCount(), false);
    Kind::Values(*this).Set(index, Kind::ChildValue(child, childIndex));
    Core::IDirty& childFlag = Kind::ChildDirty(child).GetAt(childIndex);
    if (childFlag.IsDirty()) {
        flags.GetAt(index).SetDirty();
        childFlag.ClearDirty();
    }
    return index;
}

template <class Kind>
int32_t CAggregateFilter::ExposeOutputsImpl(const char* prefix, const char* suffix)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const auto& list = Kind::ChildList(*item->filter.Get());
    int32_t last = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (IsDecorated(prefix, suffix, nullptr)) {
            auto copy = MakeDecoratedCopy<typename Kind::CInfo>(list.GetAt(i), prefix, suffix, nullptr);
            last = MapOutputImpl<Kind>(i, copy.get());
        } else {
            last = MapOutputImpl<Kind>(i, nullptr);
        }
    }
    return last;
}

int32_t CAggregateFilter::MapLastFilterOutputString(int32_t childString, const IConstStringInfo* record)
{
    return MapOutputImpl<StringsKind>(childString, record);
}

int32_t CAggregateFilter::MapLastFilterOutputStringDecorated(int32_t childString, const char* prefix,
                                                             const char* suffix)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    if (!IsDecorated(prefix, suffix, nullptr))
        return MapOutputImpl<StringsKind>(childString, nullptr);
    auto copy = MakeDecoratedCopy<CStringInfo>(item->filter.Get()->GetOutputStringsInfo().GetAt(childString), prefix,
                                               suffix, nullptr);
    return MapOutputImpl<StringsKind>(childString, copy.get());
}

int32_t CAggregateFilter::ExposeLastFilterOutputStrings(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl<StringsKind>(prefix, suffix);
}

int32_t CAggregateFilter::MapLastFilterOutputCurve(int32_t childCurve, const IConstCurveInfo* record)
{
    return MapOutputImpl<CurvesKind>(childCurve, record);
}

int32_t CAggregateFilter::MapLastFilterOutputSurface(int32_t childSurface, const IConstSurfaceInfo* record)
{
    return MapOutputImpl<SurfacesKind>(childSurface, record);
}

int32_t CAggregateFilter::MapLastFilterOutputCustomProperty(int32_t childProperty,
                                                            const IConstCustomPropertyInfo* record)
{
    return MapOutputImpl<CustomPropertiesKind>(childProperty, record);
}

int32_t CAggregateFilter::ExposeLastFilterOutputCurves(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl<CurvesKind>(prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterOutputSurfaces(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl<SurfacesKind>(prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterOutputCustomProperties(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl<CustomPropertiesKind>(prefix, suffix);
}

int32_t CAggregateFilter::AddOutputCurve(const IConstCurveInfo& record)
{
    auto own = std::make_unique<CCurveInfo>();
    own->CopyFrom(record);
    const int32_t ownIndex = m_ownCurves.Add(std::move(own));
    const int32_t index = m_outputCurves.Append(-1, ownIndex);
    SetSource(m_outputCurvesSources, index, -1, -1);
    m_outputCurvesValues.Grow(m_outputCurves.GetCount());
    m_outputCurvesValues.Set(index, &m_ownCurves.GetAt(ownIndex).GetDefaultFunction());
    DirtyFlags& flags = m_outputDirty[CurvesKind::kDirty];
    if (flags.GetCount() < m_outputCurves.GetCount())
        flags.GetVector().SetCount(m_outputCurves.GetCount(), false);
    flags.GetAt(index).SetDirty();
    return index;
}

int32_t CAggregateFilter::ExposeAllLastFilterProperties(const char* prefix, const char* suffix)
{
    ExposeLastFilterParams(prefix, suffix, nullptr);
    ExposeLastFilterPrivateParams(prefix, suffix, nullptr);
    ExposeLastFilterStrings(prefix, suffix, nullptr);
    ExposeLastFilterCustomProperties(prefix, suffix, nullptr);
    ExposeLastFilterOutputParams(prefix, suffix);
    ExposeLastFilterPrivateOutputParams(prefix, suffix);
    ExposeLastFilterOutputStrings(prefix, suffix);
    ExposeLastFilterOutputCurves(prefix, suffix);
    ExposeLastFilterOutputSurfaces(prefix, suffix);
    return ExposeLastFilterOutputCustomProperties(prefix, suffix);
}

} // namespace Vesk::Audio::DSP
