/*
 * Stores a filter's input values by kind, numbers directly and the rest as reference-counted
 * items, next to parallel lists of dirty flags. A set is first sized from the filter's info lists,
 * then filled with defaults or with flagged values from another set. Values and flags are separate
 * state: CopyValueFrom writes a value without flagging it, and CopyChangedFrom leaves the source's
 * flags as they were, so callers decide when flags are cleared.
 */
#include "audio/dsp/core/CFilterProperties.h"

#include <algorithm>

#include "audio/dsp/core/IFilter.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP {

using DataModel::Objects::IDynamicPropertyValue;

TextItem* CFilterProperties::NewText(const char* text)
{
    // A null text is stored as an empty one.
    return new Core::MTRefCountItem<const char*, Core::CCharString>(text ? text : "");
}

FunctionItem* CFilterProperties::NewFunction(const Math::IFunction& function)
{
    // The holder owns a clone, so it does not depend on how long the passed function lives.
    return new Core::MTRefCountItem<const Math::IFunction&, Core::OwnedPtr<const Math::IFunction>>(function.Clone());
}

BinaryFunctionItem* CFilterProperties::NewBinaryFunction(const Math::IBinaryFunction& function)
{
    return new Core::MTRefCountItem<const Math::IBinaryFunction&, Core::OwnedPtr<const Math::IBinaryFunction>>(function.Clone());
}

PropertyValueItem* CFilterProperties::NewPropertyValue(const IDynamicPropertyValue& value)
{
    return new Core::MTRefCountItem<const IDynamicPropertyValue&, Core::OwnedPtr<const IDynamicPropertyValue>>(value.Clone());
}

int CFilterProperties::GetKindCount(int kind) const
{
    // Counts flags, not values. The two agree when sized through SetKindCount, but a fresh set
    // filled by InitSharedValuesFromFilterDefaults still answers 0 here.
    return m_dirty[kind].GetCount();
}

void CFilterProperties::SetKindCount(int kind, int count)
{
    // kind must lie between 0 and kFilterValueKindsCount - 1: the default branch takes whatever is
    // not named above it, but the flag array below is indexed with kind as it is.
    switch (kind) {
    case kParamsKind: m_params.SetCount(count); break;
    case kPrivateParamsKind: m_privateParams.SetCount(count); break;
    case kStringsKind: m_strings.SetCount(count); break;
    case kCurvesKind: m_curves.SetCount(count); break;
    case kSurfacesKind: m_surfaces.SetCount(count); break;
    default: m_customProperties.SetCount(count); break;
    }
    auto& flags = m_dirty[kind].GetVector();
    const int old = flags.GetCount();
    flags.SetCount(count, false);
    // Flags cut off by an earlier shrink can come back with their old state, so the added range is
    // cleared. Growing from 2 to 5 clears 2, 3 and 4; shrinking clears nothing.
    for (int i = old; i < count; ++i)
        flags[i].ClearDirty();
}

void CFilterProperties::SetCountsFromFilter(const IFilter& filter)
{
    SetKindCount(kParamsKind, filter.GetInputParamsInfo().GetCount());
    SetKindCount(kPrivateParamsKind, filter.GetPrivateInputParamsInfo().GetCount());
    SetKindCount(kStringsKind, filter.GetInputStringsInfo().GetCount());
    SetKindCount(kCurvesKind, filter.GetInputCurvesInfo().GetCount());
    SetKindCount(kSurfacesKind, filter.GetInputSurfacesInfo().GetCount());
    SetKindCount(kCustomPropertiesKind, filter.GetInputCustomPropertiesInfo().GetCount());
}

void CFilterProperties::InitFromFilterDefaults(const IFilter& filter)
{
    // Sizing comes first because the defaults are written by index into lists that must already
    // have room, and the flag loop at the end reaches just the flags sized here.
    SetCountsFromFilter(filter);
    const auto& params = filter.GetInputParamsInfo();
    for (int i = 0; i < params.GetCount(); ++i)
        m_params.SetAt(i, params.GetAt(i).GetDefault());
    const auto& privateParams = filter.GetPrivateInputParamsInfo();
    for (int i = 0; i < privateParams.GetCount(); ++i)
        m_privateParams.SetAt(i, privateParams.GetAt(i).GetDefault());
    // Once the flags below are set, CopyChangedFrom into another set of the same size carries over
    // all the defaults.
    AttachSharedDefaults(filter);
    for (auto& flags : m_dirty)
        for (auto& flag : flags.GetVector())
            flag.SetDirty();
}

void CFilterProperties::InitSharedValuesFromFilterDefaults(const IFilter& filter)
{
    // The value lists are sized directly, since SetKindCount would size the flags too. While a set
    // has no flags, CopyChangedFrom finds nothing to take from it and copies nothing into it.
    m_strings.SetCount(filter.GetInputStringsInfo().GetCount());
    m_curves.SetCount(filter.GetInputCurvesInfo().GetCount());
    m_surfaces.SetCount(filter.GetInputSurfacesInfo().GetCount());
    m_customProperties.SetCount(filter.GetInputCustomPropertiesInfo().GetCount());
    AttachSharedDefaults(filter);
}

void CFilterProperties::AttachSharedDefaults(const IFilter& filter)
{
    // Each new holder starts with a count of 1 that belongs to the caller; Attach hands that count
    // to the list, so no release follows here.
    const auto& strings = filter.GetInputStringsInfo();
    for (int i = 0; i < strings.GetCount(); ++i)
        m_strings.Attach(i, NewText(strings.GetAt(i).GetDefault()));
    const auto& curves = filter.GetInputCurvesInfo();
    for (int i = 0; i < curves.GetCount(); ++i)
        m_curves.Attach(i, NewFunction(curves.GetAt(i).GetDefaultFunction()));
    const auto& surfaces = filter.GetInputSurfacesInfo();
    for (int i = 0; i < surfaces.GetCount(); ++i)
        m_surfaces.Attach(i, NewBinaryFunction(surfaces.GetAt(i).GetDefaultFunction()));
    const auto& properties = filter.GetInputCustomPropertiesInfo();
    for (int i = 0; i < properties.GetCount(); ++i)
        m_customProperties.Attach(i, NewPropertyValue(properties.GetAt(i).GetDefault()));
}

void CFilterProperties::CopyValueFrom(const IConstFilterProperties& other, int kind, int index)
{
    // Nothing is checked here: index must be below this kind's count in both sets.
    switch (kind) {
    case kParamsKind: m_params.SetAt(index, other.GetParamsValues().GetAt(index)); break;
    case kPrivateParamsKind: m_privateParams.SetAt(index, other.GetPrivateParamsValues().GetAt(index)); break;
    case kStringsKind: m_strings.SetAt(index, other.GetStringsValues().GetAt(index)); break;
    case kCurvesKind: m_curves.SetAt(index, other.GetCurvesValues().GetAt(index)); break;
    case kSurfacesKind: m_surfaces.SetAt(index, other.GetSurfacesValues().GetAt(index)); break;
    default: m_customProperties.SetAt(index, other.GetCustomPropertiesValues().GetAt(index)); break;
    }
}

bool CFilterProperties::CopyChangedFrom(const IConstFilterProperties& other)
{
    bool copied = false;
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind) {
        const auto& theirs = other.GetDirtyFlags(kind);
        auto& mine = m_dirty[kind].GetVector();
        // With 5 flags in other and 3 here, a flag set at index 4 is passed over and its value is
        // not taken.
        const int count = std::min(theirs.GetCount(), mine.GetCount());
        for (int i = 0; i < count; ++i) {
            if (!theirs.GetAt(i).IsDirty())
                continue;
            CopyValueFrom(other, kind, i);
            // Flags already set here stay, so changes from several calls add up until
            // ClearDirtyFlags. The source keeps its flags too, so a second call takes the same
            // values again unless its owner clears them in between.
            mine[i].SetDirty();
            copied = true;
        }
    }
    return copied;
}

void CFilterProperties::ClearDirtyFlags()
{
    for (auto& flags : m_dirty)
        for (auto& flag : flags.GetVector())
            flag.ClearDirty();
}

bool CFilterProperties::IsKindDirty(int kind) const
{
    // Stops at the first set flag; a kind without entries is not dirty.
    for (const auto& flag : m_dirty[kind].GetVector())
        if (flag.IsDirty())
            return true;
    return false;
}

bool CFilterProperties::IsAnyDirty() const
{
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind)
        if (IsKindDirty(kind))
            return true;
    return false;
}

void CFilterProperties::ReleaseValues()
{
    // Numbers and flags stay as they are, so an entry can be flagged and empty at once. An item
    // shared with another set lives on until that set lets go as well.
    for (int i = 0; i < m_strings.GetCount(); ++i)
        m_strings.Release(i);
    for (int i = 0; i < m_curves.GetCount(); ++i)
        m_curves.Release(i);
    for (int i = 0; i < m_surfaces.GetCount(); ++i)
        m_surfaces.Release(i);
    for (int i = 0; i < m_customProperties.GetCount(); ++i)
        m_customProperties.Release(i);
}

} // namespace Vesk::Audio::DSP
