#pragma once
#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "framework/core/core/TNearestInterpolator.h"

namespace Vesk::Math::Detail {

// The class identifiers of the lookup-table function family, per table type. A combination that is
// not registered has none (null).
template <class Table>
struct TLUTFunctionClassIds {
    static constexpr const char* kFunction = nullptr;
    static constexpr const char* kCircular = nullptr;
    static constexpr const char* kDeprecatedCircular = nullptr;
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>> {
    static constexpr const char* kFunction = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
    static constexpr const char* kCircular = "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}";
    static constexpr const char* kDeprecatedCircular = nullptr;
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>> {
    static constexpr const char* kFunction = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
    static constexpr const char* kCircular = "{1591F27D-516A-4D26-806D-BCAF5444EE31}";
    static constexpr const char* kDeprecatedCircular = nullptr;
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>> {
    static constexpr const char* kFunction = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
    static constexpr const char* kCircular = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";
    static constexpr const char* kDeprecatedCircular = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>> {
    static constexpr const char* kFunction = "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}";
    static constexpr const char* kCircular = nullptr;
    static constexpr const char* kDeprecatedCircular = nullptr;
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>> {
    static constexpr const char* kFunction = "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}";
    static constexpr const char* kCircular = nullptr;
    static constexpr const char* kDeprecatedCircular = nullptr;
};

template <>
struct TLUTFunctionClassIds<Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>> {
    static constexpr const char* kFunction = "{629B2D7F-DC01-4b8f-807A-404F3C396155}";
    static constexpr const char* kCircular = "{F659F5AF-E3E2-455d-82B7-F07A47473B31}";
    static constexpr const char* kDeprecatedCircular = nullptr;
};

// Registrations live in TLUTFunction.cpp; including any lookup-table function header keeps that unit
// (and so the registrations) in the program.
extern const char g_lutFunctionsUnit;

} // namespace Vesk::Math::Detail

namespace {
[[gnu::used]] const char* const s_lutFunctionsUnitReference = &Vesk::Math::Detail::g_lutFunctionsUnit;
} // namespace
