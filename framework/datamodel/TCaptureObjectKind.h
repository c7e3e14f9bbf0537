/*
 * Compile-time traits that let TCaptureObject serve parameters, strings, curves, surfaces and
 * custom properties with one implementation. Its constructor stores Default of the blank record as
 * the first value, its value holder takes Equal, and GetValueText calls ValueText except for
 * strings. The primary template is only declared, so using a record interface that has no
 * specialization here fails to compile.
 */
#pragma once

#include "framework/datamodel/ValueText.h"
#include "framework/datamodel/objects/CaptureEquals.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"

namespace Vesk::DataModel {

// What differs between the five kinds of capture object, keyed by the kind's record interface:
// the value type, the equality that decides a change, the record's default value and the text
// rules (a parameter formats its value, a string copies it, the others show the record's name).
template <class IConstInfo>
struct TCaptureObjectKind;

template <>
struct TCaptureObjectKind<Objects::IConstParamInfo> {
    using Value = double;
    using Equal = Objects::ParamFloatEquals;
    static double Default(const Objects::IConstParamInfo& info) { return info.GetDefault(); }
    static char* ValueText(const Objects::IConstParamInfo& info, double value) { return FormatValueWithUnit(info, value); }
};

// There is no ValueText here because TCaptureObject::GetValueText picks the holder's CopyText for
// strings with if constexpr, so the missing member is never looked up.
template <>
struct TCaptureObjectKind<Objects::IConstStringInfo> {
    using Value = const char*;
    using Equal = Objects::StringEquals;
    static const char* Default(const Objects::IConstStringInfo& info) { return info.GetDefault(); }
};

// Value is a reference to an abstract function, so setters and getters pass it without slicing; a
// reference read from the object lasts only as long as GetCurrentValue promises.
template <>
struct TCaptureObjectKind<Objects::IConstCurveInfo> {
    using Value = const Math::IFunction&;
    using Equal = Objects::MathFunctionEquals;
    static const Math::IFunction& Default(const Objects::IConstCurveInfo& info) { return info.GetDefaultFunction(); }
    static char* ValueText(const Objects::IConstCurveInfo& info, const Math::IFunction& value)
    {
        return CurveValueToText(info, value);
    }
};

template <>
struct TCaptureObjectKind<Objects::IConstSurfaceInfo> {
    using Value = const Math::IBinaryFunction&;
    using Equal = Objects::MathBinaryFunctionEquals;
    static const Math::IBinaryFunction& Default(const Objects::IConstSurfaceInfo& info) { return info.GetDefaultFunction(); }
    static char* ValueText(const Objects::IConstSurfaceInfo& info, const Math::IBinaryFunction& value)
    {
        return SurfaceValueToText(info, value);
    }
};

// Text goes one way for this kind, as for curves and surfaces: ValueText produces it, but
// TCaptureObject::SetValueFromText leaves the value unchanged.
template <>
struct TCaptureObjectKind<Objects::IConstCustomPropertyInfo> {
    using Value = const Objects::IDynamicPropertyValue&;
    using Equal = Objects::DynamicPropertyValueEquals;
    static const Objects::IDynamicPropertyValue& Default(const Objects::IConstCustomPropertyInfo& info)
    {
        return info.GetDefault();
    }
    static char* ValueText(const Objects::IConstCustomPropertyInfo& info, const Objects::IDynamicPropertyValue& value)
    {
        return CustomPropertyValueToText(info, value);
    }
};

} // namespace Vesk::DataModel
