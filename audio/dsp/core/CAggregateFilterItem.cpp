/*
 * Turns the aggregate's input values into those of one child and runs that child.
 * UpdateChildVariations is the way in: it asks whether anything the child reads has moved and, if
 * so, fills the start and end sets through UpdateChildProperties and then maps the ramp rates. A
 * value comes from the aggregate input that its source names, or from a fixed one when the source
 * is negative. The marks forceUpdate and changed carry a pending update to the next full transfer,
 * which uses them up. Processing goes through the bypass manager when the item has one.
 */
#include "audio/dsp/core/CAggregateFilter.h"

#include <algorithm>

// The child item of CAggregateFilter: copying it, and the transfer of the aggregate's input
// values to one child (mappers, fixed values, bypass decision).

namespace Vesk::Audio::DSP {

using namespace DataModel::Objects;

namespace {

// The fixed values of a child that has none (made with the module: the blocks read it without a
// guard).
const CFilterProperties kNoFixedValues;

// Resizing a kind is cheap but not free; in steady state the count is already right.
inline void SizeKind(CFilterProperties& properties, int kind, int count)
{
    if (properties.GetKindCount(kind) != count)
        properties.SetKindCount(kind, count);
}

// The flag is written either way, since a target that is used again still holds the marks of its
// last transfer.
inline void Mark(Core::IDirty& flag, bool changed)
{
    if (changed)
        flag.SetDirty();
    else
        flag.ClearDirty();
}

} // namespace

// The explicit order destroys the bypass manager while the child still exists, whatever order the
// members are declared in.
CAggregateFilter::CFilterItem::~CFilterItem()
{
    bypassManager.reset();
    filter.Set(nullptr, true);
}

// The copy gets its own clone of the child, and owns it even where the other item did not own its
// filter. Without the self-assignment test the child would be replaced by a clone of itself and
// currentIOConfiguration would be lost.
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
    fixedValues = other.fixedValues ? std::make_unique<CFilterProperties>(*other.fixedValues) : nullptr;
    currentIOConfiguration = nullptr;
    return *this;
}

// Sizes the tables to the child's declared inputs, with no source set. A param's offset starts at
// its default, so a param that is never mapped reaches the child with that default. A null filter
// returns before any table is touched.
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
    // FitFixedValues keeps an existing set, so the former child's values must go first. It also
    // reads the two tables filled above and has to come after them.
    fixedValues.reset();
    FitFixedValues();
    currentIOConfiguration = nullptr;
}

// Curves and surfaces have no mappers and count whenever the child has one. A string or custom
// property counts while its source is negative. Params do not count, because their fixed value
// sits in the mapper's offset.
bool CAggregateFilter::CFilterItem::ReadsFixedValues() const
{
    const IFilter* child = filter.Get();
    if (child == nullptr)
        return false;
    if (child->GetInputCurvesInfo().GetCount() > 0 || child->GetInputSurfacesInfo().GetCount() > 0)
        return true;
    const auto strings = std::min(stringMappers.size(), static_cast<size_t>(child->GetInputStringsInfo().GetCount()));
    for (size_t i = 0; i < strings; ++i)
        if (stringMappers[i].source < 0)
            return true;
    const auto properties =
        std::min(customPropertySources.size(), static_cast<size_t>(child->GetInputCustomPropertiesInfo().GetCount()));
    for (size_t i = 0; i < properties; ++i)
        if (customPropertySources[i] < 0)
            return true;
    return false;
}

// Keeps the rule that fixedValues exists only while the child reads from it. Values already there
// are kept, not reset to the defaults. A null child never reaches the dereference below, because
// ReadsFixedValues is false for it.
void CAggregateFilter::CFilterItem::FitFixedValues()
{
    if (!ReadsFixedValues()) {
        fixedValues.reset();
        return;
    }
    if (fixedValues)
        return;
    fixedValues = std::make_unique<CFilterProperties>();
    fixedValues->InitSharedValuesFromFilterDefaults(*filter.Get());
}

const CFilterProperties& CAggregateFilter::CFilterItem::FixedValues() const
{
    return fixedValues ? *fixedValues : kNoFixedValues;
}

// A mapped value is source * scale + offset: an input of 0.25 with scale 40 and offset 10 arrives
// as 20. The changed result is only ever raised, so one bool can gather several kinds.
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
            // Without a source the offset alone is the value, and scale has no effect.
            targetValues.SetAt(index, m.offset);
            Mark(flag, forceUpdate || m.changed);
        } else {
            targetValues.SetAt(index, values.GetAt(m.source) * m.scale + m.offset);
            Mark(flag, forceUpdate || m.changed || flags.GetAt(m.source).IsDirty());
        }
        changed = changed || flag.IsDirty();
        // This mark lasts for one transfer. The item's forceUpdate stays up, because the other
        // kinds still have to read it.
        m.changed = false;
    }
}

// The index refers to the aggregate's inputs, not the child's. A bypassTest says when the child is
// active and is therefore negated; without one, 0.0 bypasses, while 0.5 and 1.0 do not. NaN is not
// below 0.5 and leaves the child active.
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
        // A negative source names no flag and has to be ruled out before GetAt.
        if (m.source >= 0 && flags.GetAt(m.source).IsDirty())
            return true;
    }
    return false;
}

} // namespace

// Custom properties have no changed mark of their own, so they are not looked at here.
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

// Clears nothing, so a pending mark survives until a full transfer. Curves and surfaces need no
// test of their own: TransferFixedFunctions marks them by forceUpdate alone, which
// HasNoPendingMark covers.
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

// Looks at the public params only, as does the ramp test in the result of UpdateChildVariations.
// Having no rate lists counts as zero, and so does a finite rate whose mapper has scale 0.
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

bool CAggregateFilter::CFilterItem::UpdateChildProperties(const IConstFilterProperties& source, CFilterProperties& target)
{
    bool changed = false;
    IFilter* child = filter.Get();

    ApplyBypass(source);

    SizeKind(target, kParamsKind, static_cast<int>(paramMappers.size()));
    TransferParams(paramMappers, source.GetParamsValues(), source.GetDirtyFlags(kParamsKind), target.GetParamsValues(),
                   target.GetDirtyFlags(kParamsKind), changed);
    SizeKind(target, kPrivateParamsKind, static_cast<int>(privateParamMappers.size()));
    TransferParams(privateParamMappers, source.GetPrivateParamsValues(), source.GetDirtyFlags(kPrivateParamsKind),
                   target.GetPrivateParamsValues(), target.GetDirtyFlags(kPrivateParamsKind), changed);
    TransferStrings(child, source, target, changed);
    TransferFixedFunctions(child, target, changed);
    TransferCustomProperties(child, source, target, changed);

    // Cleared only now, since the transfers above all read it.
    forceUpdate = false;
    return changed;
}

void CAggregateFilter::CFilterItem::TransferStrings(const IFilter* child, const IConstFilterProperties& source,
                                                    CFilterProperties& target, bool& changed)
{
    // Strings: the same objects, references added.
    const int strings = child ? child->GetInputStringsInfo().GetCount() : 0;
    SizeKind(target, kStringsKind, strings);
    // Both counts limit the loop: the table was sized when the child was set, and the child's
    // count is read anew here.
    for (int i = 0; i < strings && i < static_cast<int>(stringMappers.size()); ++i) {
        CFilterStringMapper& m = stringMappers[static_cast<size_t>(i)];
        Core::IDirty& flag = target.GetDirtyFlags(kStringsKind).GetAt(i);
        if (m.source < 0) {
            target.GetStringsValues().SetAt(i, FixedValues().GetStringsValues().GetAt(i));
            Mark(flag, forceUpdate || m.changed);
        } else {
            target.GetStringsValues().SetAt(i, source.GetStringsValues().GetAt(m.source));
            Mark(flag, forceUpdate || m.changed || source.GetDirtyFlags(kStringsKind).GetAt(m.source).IsDirty());
        }
        changed = changed || flag.IsDirty();
        m.changed = false;
    }
}

void CAggregateFilter::CFilterItem::TransferFixedFunctions(const IFilter* child, CFilterProperties& target, bool& changed)
{
    // Curves and surfaces always take the fixed values.
    const int curves = child ? child->GetInputCurvesInfo().GetCount() : 0;
    SizeKind(target, kCurvesKind, curves);
    for (int i = 0; i < curves; ++i) {
        target.GetCurvesValues().SetAt(i, FixedValues().GetCurvesValues().GetAt(i));
        Mark(target.GetDirtyFlags(kCurvesKind).GetAt(i), forceUpdate);
    }
    const int surfaces = child ? child->GetInputSurfacesInfo().GetCount() : 0;
    SizeKind(target, kSurfacesKind, surfaces);
    for (int i = 0; i < surfaces; ++i) {
        target.GetSurfacesValues().SetAt(i, FixedValues().GetSurfacesValues().GetAt(i));
        Mark(target.GetDirtyFlags(kSurfacesKind).GetAt(i), forceUpdate);
    }
    // The counts are tested so that a forced update reports a change only when something was
    // marked. A child with no inputs of any kind returns false even then.
    if (curves > 0 || surfaces > 0)
        changed = changed || forceUpdate;
}

void CAggregateFilter::CFilterItem::TransferCustomProperties(const IFilter* child, const IConstFilterProperties& source,
                                                             CFilterProperties& target, bool& changed)
{
    const int properties = child ? child->GetInputCustomPropertiesInfo().GetCount() : 0;
    SizeKind(target, kCustomPropertiesKind, properties);
    for (int i = 0; i < properties && i < static_cast<int>(customPropertySources.size()); ++i) {
        const int32_t s = customPropertySources[static_cast<size_t>(i)];
        Core::IDirty& flag = target.GetDirtyFlags(kCustomPropertiesKind).GetAt(i);
        if (s < 0) {
            target.GetCustomPropertiesValues().SetAt(i, FixedValues().GetCustomPropertiesValues().GetAt(i));
            Mark(flag, forceUpdate);
        } else {
            target.GetCustomPropertiesValues().SetAt(i, source.GetCustomPropertiesValues().GetAt(s));
            // Unlike strings, there is no changed mark to add: only forceUpdate or the source's
            // own flag makes a mapped property dirty.
            Mark(flag, forceUpdate || source.GetDirtyFlags(kCustomPropertiesKind).GetAt(s).IsDirty());
        }
        changed = changed || flag.IsDirty();
    }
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
        // Start is applied before end, so bypassState is left with the decision of the end set.
        ApplyBypass(start);
        ApplyBypass(end);
        return false;
    }

    // Start goes first and uses up forceUpdate and the changed marks, so in the end set only the
    // flags of the inputs themselves can mark a value.
    const bool a = UpdateChildProperties(start, target.GetStart());
    const bool b = UpdateChildProperties(end, target.GetEnd());

    // Builds one target list per source list, as long as the child's mapper table. With scale 40
    // and offset 10, a source rate of 0.5 becomes 20, because a constant offset adds nothing to a
    // slope. Unmapped params get rate 0.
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
    // No rates are mapped for these kinds, so lists that a reused target still holds are removed.
    for (int kind = kStringsKind; kind < kFilterValueKindsCount; ++kind)
        target.GetRampRatesCollection(kind).GetVector().SetCount(0, false);

    // A ramp left after trimming counts as a change even when no value is marked, because the
    // child still has to be given the moving param.
    return a || b || target.GetRampRates(kParamsKind).GetCount() > 0;
}

// The bypass manager takes the call in place of the child. Without a child nothing is processed,
// whether or not there is a manager.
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

// The manager answers for the child when there is one; an item with neither reports 0.
int32_t CAggregateFilter::CFilterItem::GetLatency() const
{
    if (bypassManager)
        return bypassManager->GetLatency();
    return filter.Get() ? filter.Get()->GetLatency() : 0;
}

} // namespace Vesk::Audio::DSP
