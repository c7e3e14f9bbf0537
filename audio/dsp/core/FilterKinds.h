#pragma once

namespace Vesk::Audio::DSP {

// The six kinds of filter values, in the order every kind index uses.
enum EFilterValueKind : int {
    kParamsKind = 0,
    kPrivateParamsKind = 1,
    kStringsKind = 2,
    kCurvesKind = 3,
    kSurfacesKind = 4,
    kCustomPropertiesKind = 5,
    kFilterValueKindsCount = 6
};

} // namespace Vesk::Audio::DSP
