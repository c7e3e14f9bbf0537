#pragma once

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/IFilterProperties.h"
#include "audio/dsp/core/TRefCountValueVector.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP {

class IFilter;

// One value of every input property of a filter with one dirty flag each. Reference-counted
// values are shared between sets (never deep-copied) and counted atomically, so a set read by
// the audio thread and one written by the model thread may hold the same value. No locks.
class CFilterProperties : public IFilterProperties {
public:
    CFilterProperties() = default;
    CFilterProperties(const CFilterProperties& other) = default;
    CFilterProperties& operator=(const CFilterProperties& other) = default;
    ~CFilterProperties() override = default;

    const Containers::IConstValueVector<double>& GetParamsValues() const override { return m_params; }
    const Containers::IConstValueVector<double>& GetPrivateParamsValues() const override { return m_privateParams; }
    const Containers::IConstValueVector<TextItem*>& GetStringsValues() const override { return m_strings; }
    const Containers::IConstValueVector<FunctionItem*>& GetCurvesValues() const override { return m_curves; }
    const Containers::IConstValueVector<BinaryFunctionItem*>& GetSurfacesValues() const override { return m_surfaces; }
    const Containers::IConstValueVector<PropertyValueItem*>& GetCustomPropertiesValues() const override
    {
        return m_customProperties;
    }
    const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int kind) const override { return m_dirty[kind]; }

    Containers::IValueVector<double>& GetParamsValues() override { return m_params; }
    Containers::IValueVector<double>& GetPrivateParamsValues() override { return m_privateParams; }
    Containers::IValueVector<TextItem*>& GetStringsValues() override { return m_strings; }
    Containers::IValueVector<FunctionItem*>& GetCurvesValues() override { return m_curves; }
    Containers::IValueVector<BinaryFunctionItem*>& GetSurfacesValues() override { return m_surfaces; }
    Containers::IValueVector<PropertyValueItem*>& GetCustomPropertiesValues() override { return m_customProperties; }
    Containers::IVector<Core::IDirty>& GetDirtyFlags(int kind) override { return m_dirty[kind]; }

    // Sizes every kind to the filter's input info lists; kept values and flags stay, new flags
    // are clear, new numbers 0, new shared entries empty.
    void SetCountsFromFilter(const IFilter& filter);
    // Sizes as above, sets every value to its info's default and every flag.
    void InitFromFilterDefaults(const IFilter& filter);
    // Only the shared values (strings, curves, surfaces, custom properties), sized to the
    // filter's info lists and set to their defaults; numbers and flags stay empty. For a holder
    // of fixed values that reads nothing else (an aggregate's record of a child).
    void InitSharedValuesFromFilterDefaults(const IFilter& filter);
    // Takes every flagged value of other below both counts (sharing items) and flags it here.
    bool CopyChangedFrom(const IConstFilterProperties& other);
    // Copies one value of a kind from other (sharing items); the flag is not touched.
    void CopyValueFrom(const IConstFilterProperties& other, int kind, int index);
    void ClearDirtyFlags();
    bool IsAnyDirty() const;
    bool IsKindDirty(int kind) const;
    // Releases every shared value; the entries become empty, the counts stay.
    void ReleaseValues();
    int GetKindCount(int kind) const;
    // Sizes one kind as SetCountsFromFilter does.
    void SetKindCount(int kind, int count);

    // New shared holders (count 1, owned by the caller) of copies of the given values.
    static TextItem* NewText(const char* text);
    static FunctionItem* NewFunction(const Math::IFunction& function);
    static BinaryFunctionItem* NewBinaryFunction(const Math::IBinaryFunction& function);
    static PropertyValueItem* NewPropertyValue(const DataModel::Objects::IDynamicPropertyValue& value);

private:
    // Every string, curve, surface and custom property value a copy of its info's default (the
    // lists already sized).
    void AttachSharedDefaults(const IFilter& filter);

    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    CDynamicParamsValues m_params;
    CDynamicParamsValues m_privateParams;
    TRefCountValueVector<const char*> m_strings;
    TRefCountValueVector<const Math::IFunction&> m_curves;
    TRefCountValueVector<const Math::IBinaryFunction&> m_surfaces;
    TRefCountValueVector<const DataModel::Objects::IDynamicPropertyValue&> m_customProperties;
    DirtyFlags m_dirty[kFilterValueKindsCount];
};

} // namespace Vesk::Audio::DSP
