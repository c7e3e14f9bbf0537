#include "framework/datamodel/objects/CRatioToText.h"

#include <cstring>

#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

CRatioToText::CRatioToText(const char* format, bool invert)
    : m_format(NumberText::IsSingleFloatConversion(format) ? format : "%.1f"), m_invert(invert ? 1 : 0)
{
}

char* CRatioToText::ValueToText(double value) const
{
    if (value == 0.0)
        return NumberText::NewText("oo:1");
    if (value == 1.0)
        return NumberText::NewText("1:1");
    // Bounded to 99 characters in all.
    char number[97];
    Core::CCharString text;
    if (value > 0.0 && value < 1.0) {
        NumberText::Print(number, sizeof number, m_format.GetString(), 1.0 / value);
        text.Append(number);
        text.Append(":1");
    } else {
        NumberText::Print(number, sizeof number, m_format.GetString(), value);
        text.Append("1:");
        text.Append(number);
    }
    return NumberText::NewText(text.GetString());
}

bool CRatioToText::TextToValue(const char* text, double& value) const
{
    if (text == nullptr)
        return false;
    if (std::strncmp(text, "oo", 2) == 0) {
        value = 0.0;
        return true;
    }
    if (const char* colon = std::strchr(text, ':')) {
        Core::CCharString first;
        first.AppendN(text, static_cast<int>(colon - text));
        double a = 0.0;
        double b = 0.0;
        if (NumberText::ParseDouble(first.GetString(), a) && a != 0.0 && NumberText::ParseDouble(colon + 1, b)) {
            value = b / a;
            return true;
        }
    }
    double parsed = 0.0;
    if (!NumberText::ParseDouble(text, parsed))
        return false;
    if (m_invert && parsed > 1.0)
        parsed = 1.0 / parsed;
    value = parsed;
    return true;
}

IParamValueToText* CRatioToText::Clone() const
{
    return new CRatioToText(*this);
}

} // namespace Vesk::DataModel::Objects
