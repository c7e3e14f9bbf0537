#pragma once

#include <cstdint>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/IParamValueToText.h"

namespace Vesk::DataModel::Objects {

// Compression ratios: 0.25 reads "4.0:1", 2 reads "1:2.0", 0 reads "oo:1".
class CRatioToText : public virtual IParamValueToText {
public:
    // An invalid format (anything but one floating conversion) is replaced by "%.1f".
    CRatioToText(const char* format, bool invert);

    char* ValueToText(double value) const override;
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;

private:
    Core::CCharString m_format;
    std::uint8_t m_invert;
};

} // namespace Vesk::DataModel::Objects
