#pragma once

#include <functional>

#include "framework/datamodel/objects/TParamValueToTextWithOff.h"

namespace Vesk::DataModel::Objects {

// A number converter that prints a fixed text ("auto", "none") at or below a limit (NaN prints as a number); the
// exact off text (case-sensitive) parses to the limit.
class CParamValueToTextWithOffThreshold
    : public TParamValueToTextWithOff<CParamValueToTextWithOffThreshold, std::less_equal<double>> {
public:
    CParamValueToTextWithOffThreshold(const char* format, const char* offText, bool valueSuffix, const char* textTemplate,
                                      double limit)
        : TParamValueToTextWithOff(format, offText, valueSuffix, textTemplate, limit)
    {
    }
};

} // namespace Vesk::DataModel::Objects
