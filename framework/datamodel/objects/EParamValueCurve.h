#pragma once

namespace Vesk::DataModel::Objects {

// The response curves that bend a normalised position (GetResponseFunctions gives the forward
// and inverse function of each): strongly logarithmic through linear to strongly exponential.
enum EParamValueCurve : int {
    kCurveLog3 = 0,
    kCurveLog2 = 1,
    kCurveLog1 = 2,
    kCurveLog0 = 3,
    kCurveSquareRoot = 4,
    kCurveLog = 5,
    kCurveLinear = 6,
    kCurveExp = 7,
    kCurveSquare = 8,
    kCurveExp0 = 9,
    kCurveExp1 = 10,
    kCurveExp2 = 11,
    kCurveExp3 = 12,
    kCurveCount = 13
};

} // namespace Vesk::DataModel::Objects
