#pragma once

#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::DataModel::Objects {

// A number converter that prints a fixed text ("auto", "none") at or below a limit.
class CParamValueToTextWithOffThreshold : public CParamValueToText {
public:
    CParamValueToTextWithOffThreshold(const char* format, const char* offText, bool valueSuffix,
                                      const char* textTemplate, double limit);

    // The off text when value <= limit (NaN prints as a number).
    char* ValueToText(double value) const override;
    // The exact off text (case-sensitive) gives the limit.
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;

private:
    Core::CCharString m_offText;
    double m_limit;
};

} // namespace Vesk::DataModel::Objects
