#pragma once
#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "framework/core/core/TNearestInterpolator.h"

namespace Vesk::Math::Detail {

// The table types that have registered lookup-table functions.
using FloatNearestTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using FloatLinearTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using FloatConstrainedSplineTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;
using DoubleNearestTable = Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>;
using DoubleLinearTable = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;
using DoubleConstrainedSplineTable = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;

// The class identifiers of the lookup-table function family, one row per table type: the plain
// function, the circular one and the deprecated circular one. A combination that is not registered
// has none (null).
struct LUTFunctionClassIds {
    const char* function;
    const char* circular;
    const char* deprecatedCircular;
};

template <class Table>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds = {nullptr, nullptr, nullptr};

template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<FloatNearestTable> = {
    .function = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}",
    .circular = "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}",
    .deprecatedCircular = nullptr,
};
template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<FloatLinearTable> = {
    .function = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}",
    .circular = "{1591F27D-516A-4D26-806D-BCAF5444EE31}",
    .deprecatedCircular = nullptr,
};
template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<FloatConstrainedSplineTable> = {
    .function = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}",
    .circular = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}",
    .deprecatedCircular = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}",
};
template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<DoubleNearestTable> = {
    .function = "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}",
    .circular = nullptr,
    .deprecatedCircular = nullptr,
};
template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<DoubleLinearTable> = {
    .function = "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}",
    .circular = nullptr,
    .deprecatedCircular = nullptr,
};
template <>
inline constexpr LUTFunctionClassIds kLUTFunctionClassIds<DoubleConstrainedSplineTable> = {
    .function = "{629B2D7F-DC01-4b8f-807A-404F3C396155}",
    .circular = "{F659F5AF-E3E2-455d-82B7-F07A47473B31}",
    .deprecatedCircular = nullptr,
};

// Registrations live in TLUTFunction.cpp; including any lookup-table function header keeps that unit
// (and so the registrations) in the program.
extern const char g_lutFunctionsUnit;

} // namespace Vesk::Math::Detail

namespace {
[[gnu::used]] const char* const s_lutFunctionsUnitReference = &Vesk::Math::Detail::g_lutFunctionsUnit;
} // namespace
