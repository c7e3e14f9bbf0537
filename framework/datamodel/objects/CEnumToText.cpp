#include "framework/datamodel/objects/CEnumToText.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

CEnumToText::CEnumToText(const char* items, std::int32_t firstValue, bool realNumbers)
    : m_firstValue(firstValue), m_realNumbers(realNumbers ? 1 : 0), m_outOfBoundsText("Out Of Bounds")
{
    SetItems(items, firstValue);
}

void CEnumToText::SetItems(const char* items, std::int32_t firstValue)
{
    m_firstValue = firstValue;
    m_items.clear();
    if (items != nullptr && *items != '\0') {
        const char* start = items;
        while (true) {
            const char* end = std::strchr(start, ';');
            Core::CCharString item;
            item.AppendN(start, static_cast<int>(end ? end - start : std::strlen(start)));
            m_items.push_back(item);
            if (end == nullptr)
                break;
            start = end + 1;
        }
    }
    m_items.shrink_to_fit();
}

void CEnumToText::SetOutOfBoundsText(const char* text)
{
    m_outOfBoundsText = text;
}

char* CEnumToText::ValueToText(double value) const
{
    // Rounded half away from zero, computed in double so that huge values and NaN stay out of range.
    const double rounded = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    const double index = rounded - static_cast<double>(m_firstValue);
    if (index >= 0.0 && index < static_cast<double>(m_items.size()))
        return NumberText::NewText(m_items[static_cast<std::size_t>(index)].GetString());
    return NumberText::NewText(m_outOfBoundsText.GetString());
}

bool CEnumToText::TextToValue(const char* text, double& value) const
{
    if (text == nullptr)
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const char* item = m_items[i].GetString();
        const bool equal = m_caseSensitive ? std::strcmp(item, text) == 0 : strcasecmp(item, text) == 0;
        if (equal) {
            value = static_cast<double>(m_firstValue) + static_cast<double>(i);
            return true;
        }
    }
    if (m_realNumbers)
        return NumberText::ParseDouble(text, value);
    std::int32_t whole = 0;
    if (!NumberText::ParseInt32(text, whole))
        return false;
    value = whole;
    return true;
}

IParamValueToText* CEnumToText::Clone() const
{
    return new CEnumToText(*this);
}

} // namespace Vesk::DataModel::Objects
