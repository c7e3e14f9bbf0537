#include "framework/datamodel/objects/CParamValueToTextWithOffThreshold.h"

#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

CParamValueToTextWithOffThreshold::CParamValueToTextWithOffThreshold(const char* format, const char* offText,
                                                                     bool valueSuffix, const char* textTemplate,
                                                                     double limit)
    : CParamValueToText(format, valueSuffix, textTemplate), m_offText(offText), m_limit(limit)
{
}

char* CParamValueToTextWithOffThreshold::ValueToText(double value) const
{
    if (value <= m_limit)
        return NumberText::NewText(m_offText.GetString());
    return CParamValueToText::ValueToText(value);
}

bool CParamValueToTextWithOffThreshold::TextToValue(const char* text, double& value) const
{
    if (text != nullptr && m_offText.EqualsText(text)) {
        value = m_limit;
        return true;
    }
    return CParamValueToText::TextToValue(text, value);
}

IParamValueToText* CParamValueToTextWithOffThreshold::Clone() const
{
    return new CParamValueToTextWithOffThreshold(*this);
}

} // namespace Vesk::DataModel::Objects
