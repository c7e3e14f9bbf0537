/*
 * Registers outputs of the aggregate's most recently added child as outputs of the aggregate, and
 * adds outputs that belong to the aggregate itself. Map calls handle one member; Expose calls walk
 * a whole child list and feed each record through the same Map code. An entry lives at one index
 * across several parallel arrays: the member list, its sources, its values and, except for params,
 * its dirty flags. The child must be added before its outputs are mapped, because the Map and
 * Expose calls work on the last item and return -1 when it holds no filter.
 */
#include "audio/dsp/core/CAggregateFilter.h"

// The declaration API of CAggregateFilter for outputs: mapping, exposing or adding output
// members of every kind.

#include "audio/dsp/core/AggregateFilterDeclarationHelpers.h"

namespace Vesk::Audio::DSP {

using namespace DataModel::Objects;

using AggregateDeclarations::IsDecorated;
using AggregateDeclarations::MakeDecoratedCopy;
using AggregateDeclarations::MapEach;

namespace {

// Records which child, and which member of it, feeds the output at index, growing the array when
// it lags behind the list. Example: with 2 entries and index 4 the array grows to 5, entries 2 and
// 3 keep their defaults and entry 4 gets the pair.
void SetSource(std::vector<CAggregateFilter::MappedFilterItem>& sources, int32_t index, int32_t child, int32_t childIndex)
{
    // Own outputs added in between keep (-1, -1).
    if (sources.size() < static_cast<size_t>(index) + 1)
        sources.resize(static_cast<size_t>(index) + 1);
    sources[static_cast<size_t>(index)] = CAggregateFilter::MappedFilterItem{child, childIndex};
}

} // namespace

// Shared body of the param mappings; priv selects the private or public list together with its
// matching sources and values, so the three must be switched together. Unlike MapOutputImpl it
// only makes room for the value and takes nothing over from the child.
int32_t CAggregateFilter::MapOutputParamImpl(bool priv, int32_t childParam, std::unique_ptr<CParamInfo> record)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    // The last item is the one being mapped, so its position is the children count minus one.
    const int32_t itemIndex = GetChildrenCount() - 1;
    TConstVectorMapper<IConstParamInfo>& list = priv ? m_outputPrivateParams : m_outputParams;
    const int32_t index = AppendMember(list, m_ownParams, std::move(record), itemIndex, childParam);
    SetSource(priv ? m_outputPrivateParamsSources : m_outputParamsSources, index, itemIndex, childParam);
    CDynamicParamsValues& values = priv ? m_outputPrivateParamsValues : m_outputParamsValues;
    if (values.GetCount() < list.GetCount())
        values.SetCount(list.GetCount());
    return index;
}

int32_t CAggregateFilter::MapLastFilterOutputParam(int32_t childParam, const IConstParamInfo* record)
{
    return MapOutputParamImpl(false, childParam, CopyOf<CParamInfo>(record));
}

int32_t CAggregateFilter::MapLastFilterPrivateOutputParam(int32_t childParam, const IConstParamInfo* record)
{
    return MapOutputParamImpl(true, childParam, CopyOf<CParamInfo>(record));
}

// Takes ownership of a record the caller has already built, so no further copy is made.
int32_t CAggregateFilter::MapLastFilterPrivateOutputParam(int32_t childParam, std::unique_ptr<CParamInfo> record)
{
    return MapOutputParamImpl(true, childParam, std::move(record));
}

// Adds a param with no child behind it; the pair (-1, -1) marks that in both the member list and
// the sources.
int32_t CAggregateFilter::AddPrivateOutputParam(const IConstParamInfo& record)
{
    const int32_t index = AppendMember(m_outputPrivateParams, m_ownParams, CopyOf<CParamInfo>(&record), -1, -1);
    SetSource(m_outputPrivateParamsSources, index, -1, -1);
    if (m_outputPrivateParamsValues.GetCount() < m_outputPrivateParams.GetCount())
        m_outputPrivateParamsValues.SetCount(m_outputPrivateParams.GetCount());
    return index;
}

// Maps every param that MapEach visits in the child's list. The callback's i is the index within
// the child, not within the aggregate, which assigns its own index in MapOutputParamImpl.
int32_t CAggregateFilter::ExposeOutputParamsImpl(bool priv, const char* prefix, const char* suffix)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    // The same flag picks the child's list and the aggregate's list, so private params stay
    // private when exposed.
    const auto& list = priv ? item->filter.Get()->GetPrivateOutputParamsInfo() : item->filter.Get()->GetOutputParamsInfo();
    return MapEach<CParamInfo>(list, prefix, suffix, nullptr, [&](int i, std::unique_ptr<CParamInfo> record) {
        return MapOutputParamImpl(priv, i, std::move(record));
    });
}

int32_t CAggregateFilter::ExposeLastFilterOutputParams(const char* prefix, const char* suffix)
{
    return ExposeOutputParamsImpl(false, prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterPrivateOutputParams(const char* prefix, const char* suffix)
{
    return ExposeOutputParamsImpl(true, prefix, suffix);
}

// Shared body for strings, curves, surfaces and custom properties. Kind carries member pointers to
// the aggregate's arrays and to the child's accessors, plus the slot in m_outputDirty, so a new
// kind needs a descriptor rather than another copy of these steps.
template <class Kind>
int32_t CAggregateFilter::MapOutputImpl(const Kind& kind, int32_t childIndex, std::unique_ptr<typename Kind::CInfo> record)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    IFilter& child = *item->filter.Get();
    const int32_t itemIndex = GetChildrenCount() - 1;
    auto& list = this->*kind.list;
    const int32_t index = AppendMember(list, this->*kind.own, std::move(record), itemIndex, childIndex);
    SetSource(this->*kind.sources, index, itemIndex, childIndex);
    auto& values = this->*kind.values;
    // Values and flags must reach the list's length before index is written, since the entry was
    // just appended at the end.
    values.Grow(list.GetCount());
    DirtyFlags& flags = m_outputDirty[kind.dirtyIndex];
    if (flags.GetCount() < list.GetCount())
        flags.GetVector().SetCount(list.GetCount(), false);
    // The output starts from the child's present value instead of waiting for a later update.
    values.Set(index, (child.*kind.childValues)().GetAt(childIndex));
    Core::IDirty& childFlag = (child.*kind.childDirty)().GetAt(childIndex);
    // A change still unreported by the child moves to the aggregate's flag; clearing the child's
    // flag keeps the same change from being picked up twice.
    if (childFlag.IsDirty()) {
        flags.GetAt(index).SetDirty();
        childFlag.ClearDirty();
    }
    return index;
}

template <class Kind>
int32_t CAggregateFilter::ExposeOutputsImpl(const Kind& kind, const char* prefix, const char* suffix)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const auto& list = (item->filter.Get()->*kind.childList)();
    return MapEach<typename Kind::CInfo>(list, prefix, suffix, nullptr, [&](int i, std::unique_ptr<typename Kind::CInfo> record) {
        return MapOutputImpl(kind, i, std::move(record));
    });
}

int32_t CAggregateFilter::MapLastFilterOutputString(int32_t childString, const IConstStringInfo* record)
{
    return MapOutputImpl(kOutputStrings, childString, CopyOf<CStringInfo>(record));
}

// Maps a string under a decorated record. Without any decoration an empty record is passed instead
// of a copy.
int32_t CAggregateFilter::MapLastFilterOutputStringDecorated(int32_t childString, const char* prefix, const char* suffix)
{
    // Checked here as well as in MapOutputImpl, because the child's record is read below while the
    // arguments are built, before that function runs.
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    if (!IsDecorated(prefix, suffix, nullptr))
        return MapOutputImpl(kOutputStrings, childString, std::unique_ptr<CStringInfo>());
    return MapOutputImpl(
        kOutputStrings, childString,
        MakeDecoratedCopy<CStringInfo>(item->filter.Get()->GetOutputStringsInfo().GetAt(childString), prefix, suffix, nullptr));
}

int32_t CAggregateFilter::ExposeLastFilterOutputStrings(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl(kOutputStrings, prefix, suffix);
}

int32_t CAggregateFilter::MapLastFilterOutputCurve(int32_t childCurve, const IConstCurveInfo* record)
{
    return MapOutputImpl(kOutputCurves, childCurve, CopyOf<CCurveInfo>(record));
}

int32_t CAggregateFilter::MapLastFilterOutputSurface(int32_t childSurface, const IConstSurfaceInfo* record)
{
    return MapOutputImpl(kOutputSurfaces, childSurface, CopyOf<CSurfaceInfo>(record));
}

int32_t CAggregateFilter::MapLastFilterOutputCustomProperty(int32_t childProperty, const IConstCustomPropertyInfo* record)
{
    return MapOutputImpl(kOutputCustomProperties, childProperty, CopyOf<CCustomPropertyInfo>(record));
}

int32_t CAggregateFilter::ExposeLastFilterOutputCurves(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl(kOutputCurves, prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterOutputSurfaces(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl(kOutputSurfaces, prefix, suffix);
}

int32_t CAggregateFilter::ExposeLastFilterOutputCustomProperties(const char* prefix, const char* suffix)
{
    return ExposeOutputsImpl(kOutputCustomProperties, prefix, suffix);
}

// Adds a curve owned by the aggregate: the record is copied into m_ownCurves and the list entry
// refers to it with child -1.
int32_t CAggregateFilter::AddOutputCurve(const IConstCurveInfo& record)
{
    auto own = std::make_unique<CCurveInfo>();
    own->CopyFrom(record);
    const int32_t ownIndex = m_ownCurves.Add(std::move(own));
    const int32_t index = m_outputCurves.Append(-1, ownIndex);
    SetSource(m_outputCurvesSources, index, -1, -1);
    m_outputCurvesValues.Grow(m_outputCurves.GetCount());
    // The default function is taken from the stored copy, so the value does not hang on the
    // caller's record.
    m_outputCurvesValues.Set(index, &m_ownCurves.GetAt(ownIndex).GetDefaultFunction());
    DirtyFlags& flags = m_outputDirty[kOutputCurves.dirtyIndex];
    if (flags.GetCount() < m_outputCurves.GetCount())
        flags.GetVector().SetCount(m_outputCurves.GetCount(), false);
    // Marked dirty at once so that the initial curve counts as a change.
    flags.GetAt(index).SetDirty();
    return index;
}

// Sets the value of a curve made by AddOutputCurve. Indices out of range and curves mapped from a
// child (source child 0 or more) are ignored; a null function restores the default from the
// curve's record.
void CAggregateFilter::SetOwnOutputCurveValue(int32_t index, const Math::IFunction* function)
{
    if (index < 0 || index >= m_outputCurves.GetCount() || static_cast<size_t>(index) >= m_outputCurvesSources.size() ||
        m_outputCurvesSources[static_cast<size_t>(index)].child >= 0)
        return;
    m_outputCurvesValues.Set(index, function ? function : &m_outputCurves.GetAt(index).GetDefaultFunction());
}

// Exposes the last child's inputs, then its outputs, with one prefix and suffix. Only the result
// for output custom properties is returned; the earlier results are dropped.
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
