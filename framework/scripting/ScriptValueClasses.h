#pragma once
// The class identifiers of the plain values float, double and char, under which the drawing
// interface registers factories of zero-initialised values in the class registry. Each identifier
// serves as class and interface identifier alike.
#include "framework/core/runtime/TClassIdentifier.h"

namespace Vesk::Runtime {

template <>
struct TClassIdentifier<float> {
    static const char* Get() { return "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"; }
};

template <>
struct TClassIdentifier<double> {
    static const char* Get() { return "{78341601-E4A6-4c98-88F4-79B2619C9AE1}"; }
};

template <>
struct TClassIdentifier<char> {
    static const char* Get() { return "{48317915-FFB3-43b3-BE98-21A9441D79C3}"; }
};

} // namespace Vesk::Runtime
