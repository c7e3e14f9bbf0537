#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"

#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

CParamValueToTextWithOffCeiling::CParamValueToTextWithOffCeiling(const char* format, const char* offText,
                                                                     bool valueSuffix, const char* textTemplate,
                                                                     double limit)
    : CParamValueToText(format, valueSuffix, textTemplate), m_offText(offText), m_limit(limit)
{
}

char* CParamValueToTextWithOffCeiling::ValueToText(double value) const
{
    if (value >= m_limit)
        return NumberText::NewText(m_offText.GetString());
    return CParamValueToText::ValueToText(value);
}

bool CParamValueToTextWithOffCeiling::TextToValue(const char* text, double& value) const
{
    if (text != nullptr && m_offText.EqualsText(text)) {
        value = m_limit;
        return true;
    }
    return CParamValueToText::TextToValue(text, value);
}

IParamValueToText* CParamValueToTextWithOffCeiling::Clone() const
{
    return new CParamValueToTextWithOffCeiling(*this);
}

} // namespace Vesk::DataModel::Objects
