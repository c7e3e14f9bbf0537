#pragma once

#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

// Shows a fader's linear gain in decibels ("+6.0", "-12.5"), and silence, or anything below
// -120 dB, as "-oo". Typing "-oo" gives 0; any other text is read as decibels.
class CFaderGainParamValueToText : public DataModel::Objects::CParamValueToText {
public:
    CFaderGainParamValueToText();
    CFaderGainParamValueToText(const CFaderGainParamValueToText& other) = default;
    ~CFaderGainParamValueToText() override = default;

    char* ValueToText(double value) const override;
    bool TextToValue(const char* text, double& value) const override;
    DataModel::Objects::IParamValueToText* Clone() const override;
};

} // namespace Vesk::Audio::DSP::Filters
