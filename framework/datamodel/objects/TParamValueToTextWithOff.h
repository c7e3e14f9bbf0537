#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

// The number converter with an off text: values on the off side of the limit (IsOff(value, limit))
// print the off text, and the exact off text (case-sensitive) parses to the limit; everything
// else goes to the number converter. Derived is the concrete converter, which Clone copies.
template <class Derived, class IsOff>
class TParamValueToTextWithOff : public CParamValueToText {
public:
    // NaN is never off, so it prints as a number.
    char* ValueToText(double value) const override
    {
        if (IsOff()(value, m_limit))
            return NumberText::NewText(m_offText.GetString());
        return CParamValueToText::ValueToText(value);
    }
    bool TextToValue(const char* text, double& value) const override
    {
        if (text != nullptr && m_offText.EqualsText(text)) {
            value = m_limit;
            return true;
        }
        return CParamValueToText::TextToValue(text, value);
    }
    IParamValueToText* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

protected:
    TParamValueToTextWithOff(const char* format, const char* offText, bool valueSuffix, const char* textTemplate, double limit)
        : CParamValueToText(format, valueSuffix, textTemplate), m_offText(offText), m_limit(limit)
    {
    }

private:
    Core::CCharString m_offText;
    double m_limit;
};

} // namespace Vesk::DataModel::Objects
