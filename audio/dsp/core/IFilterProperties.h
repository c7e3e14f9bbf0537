#pragma once

#include "audio/dsp/core/FilterKinds.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/IDirty.h"
#include "framework/core/core/IRefCountItem.h"

namespace Vesk::Math {
class IFunction;
class IBinaryFunction;
} // namespace Vesk::Math

namespace Vesk::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Vesk::Audio::DSP {

// Shared holders of the reference-counted kinds; an entry may be empty (null).
using TextItem = Core::IRefCountItem<const char*>;
using FunctionItem = Core::IRefCountItem<const Math::IFunction&>;
using BinaryFunctionItem = Core::IRefCountItem<const Math::IBinaryFunction&>;
using PropertyValueItem = Core::IRefCountItem<const DataModel::Objects::IDynamicPropertyValue&>;

// One value of every input property of a filter, of all six kinds, each with a dirty flag. A
// writer sets the flag of each value it changes; the reader applies flagged values only.
class IConstFilterProperties {
public:
    virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
    virtual const Containers::IConstValueVector<double>& GetPrivateParamsValues() const = 0;
    virtual const Containers::IConstValueVector<TextItem*>& GetStringsValues() const = 0;
    virtual const Containers::IConstValueVector<FunctionItem*>& GetCurvesValues() const = 0;
    virtual const Containers::IConstValueVector<BinaryFunctionItem*>& GetSurfacesValues() const = 0;
    virtual const Containers::IConstValueVector<PropertyValueItem*>& GetCustomPropertiesValues() const = 0;
    // One flag per value of the kind (0 to 5), in the order of the kind's info list.
    virtual const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int kind) const = 0;
    virtual ~IConstFilterProperties() = default;
};

class IFilterProperties : public virtual IConstFilterProperties {
public:
    using IConstFilterProperties::GetCurvesValues;
    using IConstFilterProperties::GetCustomPropertiesValues;
    using IConstFilterProperties::GetDirtyFlags;
    using IConstFilterProperties::GetParamsValues;
    using IConstFilterProperties::GetPrivateParamsValues;
    using IConstFilterProperties::GetStringsValues;
    using IConstFilterProperties::GetSurfacesValues;

    virtual Containers::IValueVector<double>& GetParamsValues() = 0;
    virtual Containers::IValueVector<double>& GetPrivateParamsValues() = 0;
    virtual Containers::IValueVector<TextItem*>& GetStringsValues() = 0;
    virtual Containers::IValueVector<FunctionItem*>& GetCurvesValues() = 0;
    virtual Containers::IValueVector<BinaryFunctionItem*>& GetSurfacesValues() = 0;
    virtual Containers::IValueVector<PropertyValueItem*>& GetCustomPropertiesValues() = 0;
    virtual Containers::IVector<Core::IDirty>& GetDirtyFlags(int kind) = 0;
};

// The property changes of one block: values at its start and at its end, and per-kind ramps.
class IConstFilterPropertiesVariations {
public:
    virtual const IConstFilterProperties& GetStartProperties() const = 0;
    virtual const IConstFilterProperties& GetEndProperties() const = 0;
    // Empty when the kind has no ramp in this block; otherwise one item whose value i is the
    // per-sample rate of property i.
    virtual const Containers::IConstVector<Containers::IConstValueVector<double>>& GetRampRates(int kind) const = 0;
    virtual ~IConstFilterPropertiesVariations() = default;
};

} // namespace Vesk::Audio::DSP
