/*
 * Links the aggregate's inputs to its children: the aggregate holds one list of inputs per kind,
 * and each child item holds tables with the index of the input that feeds each child value.
 * AddFilter has to come first, because it creates the item and sizes its tables; the calls for the
 * last filter then work on the newest item. Mapping and exposing append an input and store its
 * index as the source, while a plainly added input feeds no child until a source is pointed at it.
 * An index of -1 means both a refused call and no source.
 */
#include "audio/dsp/core/CAggregateFilter.h"

// The declaration API of CAggregateFilter for children and inputs: the composites' constructors
// add children and map, expose or add input members.

#include "audio/dsp/core/AggregateFilterDeclarationHelpers.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::Audio::DSP {

using namespace DataModel::Objects;

using AggregateDeclarations::IsDecorated;
using AggregateDeclarations::MakeDecoratedCopy;
using AggregateDeclarations::MapEach;

CAggregateFilter::CFilterItem* CAggregateFilter::GetLastItem() const
{
    return m_items.empty() ? nullptr : m_items.back().get();
}

// Refuses an index out of range and also an item whose filter is null, so callers can read the
// child's info lists without a null check of their own.
CAggregateFilter::CFilterItem* CAggregateFilter::GetItemWithChild(int32_t item) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_items.size())
        return nullptr;
    CFilterItem* found = m_items[static_cast<size_t>(item)].get();
    return found->filter.Get() ? found : nullptr;
}

void CAggregateFilter::GrowChildValues(const IFilter& child)
{
    // The array is indexed by kind below, so its order has to follow the numbering of the kind
    // constants.
    const int counts[kFilterValueKindsCount] = {
        child.GetInputParamsInfo().GetCount(),   child.GetPrivateInputParamsInfo().GetCount(),
        child.GetInputStringsInfo().GetCount(),  child.GetInputCurvesInfo().GetCount(),
        child.GetInputSurfacesInfo().GetCount(), child.GetInputCustomPropertiesInfo().GetCount()};
    // Counts are raised in both the start and the end set and never lowered: starting from empty
    // sets, a child with 5 input params followed by one with 3 leaves the count at 5.
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        if (m_childVariations.GetStart().GetKindCount(kind) < counts[kind])
            m_childVariations.GetStart().SetKindCount(kind, counts[kind]);
        if (m_childVariations.GetEnd().GetKindCount(kind) < counts[kind])
            m_childVariations.GetEnd().SetKindCount(kind, counts[kind]);
    }
}

// The returned index is what the mapping calls take as their item. A null filter still gets an
// item and uses up an index, but its tables stay empty and mapping calls on it return -1.
int32_t CAggregateFilter::AddFilter(IFilter* filter, bool owned)
{
    m_items.push_back(std::make_unique<CFilterItem>());
    m_items.back()->SetFilter(filter, owned);
    // Not asleep until the next Setup has read the new child.
    m_childSleep.clear();
    m_publishesOnItsOwn = true;
    NoteAwake();
    if (filter) {
        GrowChildValues(*filter);
        WidenProcessInfo(*filter);
    }
    return static_cast<int32_t>(m_items.size()) - 1;
}

// Gives the last child an on/off input: 1 lets it run and 0 bypasses it, since ApplyBypass without
// a test treats values below 0.5 as bypassed. A child takes one bypass input; a second call, or a
// call before any child was added, returns -1 and creates nothing.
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

// Lets the last child's bypass follow an input that already exists, so one input can switch
// several children. The test answers whether the child is active for a value; a null test leaves
// the 0.5 threshold. Does nothing when the child already has a bypass input.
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

// The count is a total, not an addition, and covers public, private and bypass params together,
// because their records all go into m_ownParams.
void CAggregateFilter::ReserveParams(int32_t count)
{
    if (m_ownParams.GetCount() < count)
        m_ownParams.Reserve(count);
}

// ---- input parameters ----

int32_t CAggregateFilter::AppendInputParam(bool priv, int32_t itemIndex, int32_t childParam, std::unique_ptr<CParamInfo> record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    // The flag picks the mapper table here and the input list below. The two must match, since
    // source is an index into the aggregate's list of the same visibility.
    auto& mappers = priv ? item->privateParamMappers : item->paramMappers;
    if (childParam < 0 || static_cast<size_t>(childParam) >= mappers.size())
        return -1;
    TConstVectorMapper<IConstParamInfo>& list = priv ? m_inputPrivateParams : m_inputParams;
    // Appending waits until item and child index have been checked, so a refused call leaves no
    // unused input behind.
    const int32_t index = AppendMember(list, m_ownParams, std::move(record), itemIndex, childParam);
    CFilterParamMapper& m = mappers[static_cast<size_t>(childParam)];
    // Scale 1 and offset 0 pass the input through unchanged. The offset has to be cleared because
    // SetFilter put the child's default there: with a default of 0.5, an input of 0.2 would
    // otherwise arrive as 0.7.
    m.source = index;
    m.scale = 1.0;
    m.offset = 0.0;
    return index;
}

int32_t CAggregateFilter::MapParam(int32_t item, int32_t childParam, const IConstParamInfo* record)
{
    return AppendInputParam(false, item, childParam, CopyOf<CParamInfo>(record));
}

int32_t CAggregateFilter::MapParam(int32_t item, int32_t childParam, std::unique_ptr<CParamInfo> record)
{
    return AppendInputParam(false, item, childParam, std::move(record));
}

int32_t CAggregateFilter::MapPrivateParam(int32_t item, int32_t childParam, const IConstParamInfo* record)
{
    return AppendInputParam(true, item, childParam, CopyOf<CParamInfo>(record));
}

int32_t CAggregateFilter::MapParamDecoratedImpl(bool priv, int32_t itemIndex, int32_t childParam, const char* prefix,
                                                const char* suffix, const SharedMetadata* metadata)
{
    if (itemIndex < 0)
        return -1;
    // With nothing to decorate, no copy is made; a null record is handed on with the item and
    // child index, which identify the child's param.
    if (!IsDecorated(prefix, suffix, metadata))
        return AppendInputParam(priv, itemIndex, childParam, std::unique_ptr<CParamInfo>());
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    const auto& childList = priv ? item->filter.Get()->GetPrivateInputParamsInfo() : item->filter.Get()->GetInputParamsInfo();
    // Checked here as well as in AppendInputParam, because GetAt runs before that call.
    if (childParam < 0 || childParam >= childList.GetCount())
        return -1;
    return AppendInputParam(priv, itemIndex, childParam,
                            MakeDecoratedCopy<CParamInfo>(childList.GetAt(childParam), prefix, suffix, metadata));
}

int32_t CAggregateFilter::MapParamDecorated(int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                                            const SharedMetadata* metadata)
{
    return MapParamDecoratedImpl(false, item, childParam, prefix, suffix, metadata);
}

int32_t CAggregateFilter::MapPrivateParamDecorated(int32_t item, int32_t childParam, const char* prefix, const char* suffix,
                                                   const SharedMetadata* metadata)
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

// Adds one input per child param, in the child's order, and returns the index of the last. With 2
// inputs already in the list, a child with 3 params gets 2, 3 and 4, and the result is 4. A child
// without params gives -1, the same answer as no child.
int32_t CAggregateFilter::ExposeParamsImpl(bool priv, const char* prefix, const char* suffix, const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const int count =
        priv ? item->filter.Get()->GetPrivateInputParamsInfo().GetCount() : item->filter.Get()->GetInputParamsInfo().GetCount();
    int32_t last = -1;
    for (int i = 0; i < count; ++i)
        last = MapParamDecoratedImpl(priv, GetChildrenCount() - 1, i, prefix, suffix, metadata);
    return last;
}

int32_t CAggregateFilter::ExposeLastFilterParams(const char* prefix, const char* suffix, const SharedMetadata* metadata)
{
    return ExposeParamsImpl(false, prefix, suffix, metadata);
}

int32_t CAggregateFilter::ExposeLastFilterPrivateParams(const char* prefix, const char* suffix, const SharedMetadata* metadata)
{
    return ExposeParamsImpl(true, prefix, suffix, metadata);
}

// Changes only how the present source is scaled and shifted. The result is that source, so -1 also
// comes back for an unmapped child param, even though the new values were stored.
int32_t CAggregateFilter::SetParamMapping(int32_t itemIndex, int32_t childParam, double scale, double offset)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item || childParam < 0 || childParam >= item->filter.Get()->GetInputParamsInfo().GetCount() ||
        static_cast<size_t>(childParam) >= item->paramMappers.size())
        return -1;
    // The changed mark set below makes the next transfer flag the value dirty even if the input
    // did not move. Equal values set no mark, so repeating a call causes no update.
    CFilterParamMapper& m = item->paramMappers[static_cast<size_t>(childParam)];
    // NaN always differs.
    if (!(m.scale == scale) || !(m.offset == offset))
        m.changed = true;
    m.scale = scale;
    m.offset = offset;
    return m.source;
}

// Points the child param at an input without appending one, so one input can drive params of
// several children. A negative source makes the child read the offset alone.
int32_t CAggregateFilter::SetLastFilterParamMapping(int32_t childParam, int32_t source, double scale, double offset)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get() || childParam < 0 || static_cast<size_t>(childParam) >= item->paramMappers.size())
        return -1;
    CFilterParamMapper& m = item->paramMappers[static_cast<size_t>(childParam)];
    m.source = source;
    m.scale = scale;
    m.offset = offset;
    return source;
}

// Pins the param to a constant. Scale 0 takes a mapped input out of the sum: with value 0.7, an
// input of 5 gives 5 * 0 + 0.7 = 0.7, and its ramp rate is multiplied to 0 as well. The result is
// the child's index, not an input index.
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

// The two -1 tie the input to no item and no child param. Pass the returned index to a call such
// as SetLastFilterParamMapping to let a child read it.
int32_t CAggregateFilter::AddParam(const IConstParamInfo& record)
{
    return AppendMember(m_inputParams, m_ownParams, CopyOf<CParamInfo>(&record), -1, -1);
}

// A null record is refused here, although the mapping calls may hand one on, because no child
// param stands behind this input to describe it.
int32_t CAggregateFilter::AddParam(std::unique_ptr<CParamInfo> record)
{
    if (!record)
        return -1;
    return AppendMember(m_inputParams, m_ownParams, std::move(record), -1, -1);
}

int32_t CAggregateFilter::AddPrivateParam(const IConstParamInfo& record)
{
    return AppendMember(m_inputPrivateParams, m_ownParams, CopyOf<CParamInfo>(&record), -1, -1);
}

// ---- input strings and custom properties ----

int32_t CAggregateFilter::MapString(int32_t itemIndex, int32_t childString, const IConstStringInfo* record)
{
    return MapStringImpl(itemIndex, childString, CopyOf<CStringInfo>(record));
}

int32_t CAggregateFilter::MapStringImpl(int32_t itemIndex, int32_t childString, std::unique_ptr<CStringInfo> record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item || childString < 0 || static_cast<size_t>(childString) >= item->stringMappers.size())
        return -1;
    const int32_t index = AppendMember(m_inputStrings, m_ownStrings, std::move(record), itemIndex, childString);
    item->stringMappers[static_cast<size_t>(childString)].source = index;
    // Once the last unmapped string has a source, the fixed values may no longer be needed and are
    // dropped here. A child with two strings and nothing else that reads them keeps them after the
    // first mapping and loses them after the second.
    item->FitFixedValues();
    return index;
}

int32_t CAggregateFilter::MapStringDecorated(int32_t itemIndex, int32_t childString, const char* prefix, const char* suffix,
                                             const SharedMetadata* metadata)
{
    if (!IsDecorated(prefix, suffix, metadata))
        return MapStringImpl(itemIndex, childString, nullptr);
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item || childString < 0 || childString >= item->filter.Get()->GetInputStringsInfo().GetCount())
        return -1;
    return MapStringImpl(
        itemIndex, childString,
        MakeDecoratedCopy<CStringInfo>(item->filter.Get()->GetInputStringsInfo().GetAt(childString), prefix, suffix, metadata));
}

int32_t CAggregateFilter::MapLastFilterString(int32_t childString, const IConstStringInfo* record)
{
    if (m_items.empty())
        return -1;
    return MapString(GetChildrenCount() - 1, childString, record);
}

int32_t CAggregateFilter::MapLastFilterString(int32_t childString, std::unique_ptr<CStringInfo> record)
{
    if (m_items.empty())
        return -1;
    return MapStringImpl(GetChildrenCount() - 1, childString, std::move(record));
}

int32_t CAggregateFilter::ExposeLastFilterStrings(const char* prefix, const char* suffix, const SharedMetadata* metadata)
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

// Redirects a child string to an existing input. A negative input index returns it to the fixed
// value, and FitFixedValues then recreates the child's defaults if they had been dropped.
int32_t CAggregateFilter::SetStringSource(int32_t itemIndex, int32_t childString, int32_t inputString)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item)
        return -1;
    item->stringMappers[static_cast<size_t>(childString)].source = inputString;
    item->FitFixedValues();
    return inputString;
}

int32_t CAggregateFilter::SetLastFilterStringSource(int32_t childString, int32_t inputString)
{
    CFilterItem* item = GetLastItem();
    if (item && item->filter.Get()) {
        item->stringMappers[static_cast<size_t>(childString)].source = inputString;
        item->FitFixedValues();
    }
    return -1;
}

int32_t CAggregateFilter::AddString(const IConstStringInfo& record)
{
    return AppendMember(m_inputStrings, m_ownStrings, CopyOf<CStringInfo>(&record), -1, -1);
}

int32_t CAggregateFilter::MapCustomProperty(int32_t itemIndex, int32_t childProperty, const IConstCustomPropertyInfo* record)
{
    return MapCustomPropertyImpl(itemIndex, childProperty, CopyOf<CCustomPropertyInfo>(record));
}

int32_t CAggregateFilter::MapCustomPropertyImpl(int32_t itemIndex, int32_t childProperty,
                                                std::unique_ptr<CCustomPropertyInfo> record)
{
    CFilterItem* item = GetItemWithChild(itemIndex);
    if (!item || childProperty < 0 || static_cast<size_t>(childProperty) >= item->customPropertySources.size())
        return -1;
    const int32_t index =
        AppendMember(m_inputCustomProperties, m_ownCustomProperties, std::move(record), itemIndex, childProperty);
    // A custom property has no mapper, only this index; -1 in the table stands for the fixed
    // value.
    item->customPropertySources[static_cast<size_t>(childProperty)] = index;
    item->FitFixedValues();
    return index;
}

int32_t CAggregateFilter::MapLastFilterCustomProperty(int32_t childProperty, const IConstCustomPropertyInfo* record)
{
    if (m_items.empty())
        return -1;
    return MapCustomProperty(GetChildrenCount() - 1, childProperty, record);
}

int32_t CAggregateFilter::ExposeLastFilterCustomProperties(const char* prefix, const char* suffix, const SharedMetadata* metadata)
{
    CFilterItem* item = GetLastItem();
    if (!item || !item->filter.Get())
        return -1;
    const int32_t itemIndex = GetChildrenCount() - 1;
    // Going through MapCustomPropertyImpl gives each property the same index check and refit of
    // the fixed values as a single mapping.
    return MapEach<CCustomPropertyInfo>(item->filter.Get()->GetInputCustomPropertiesInfo(), prefix, suffix, metadata,
                                        [&](int i, std::unique_ptr<CCustomPropertyInfo> record) {
                                            return MapCustomPropertyImpl(itemIndex, i, std::move(record));
                                        });
}

int32_t CAggregateFilter::AddCustomProperty(const IConstCustomPropertyInfo& record)
{
    return AppendMember(m_inputCustomProperties, m_ownCustomProperties, CopyOf<CCustomPropertyInfo>(&record), -1, -1);
}

} // namespace Vesk::Audio::DSP
