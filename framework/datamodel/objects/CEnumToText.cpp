#include "framework/datamodel/objects/CEnumToText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <utility>

#include "framework/core/containers/TSharedWhileHeld.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel::Objects {

namespace {

constexpr const char* kDefaultOutOfBoundsText = "Out Of Bounds";

} // namespace

CEnumToText::CEnumToText(const char* items, std::int32_t firstValue, bool realNumbers)
    : m_firstValue(firstValue), m_realNumbers(realNumbers ? 1 : 0)
{
    SetItems(items, firstValue);
}

void CEnumToText::SetItems(const char* items, std::int32_t firstValue)
{
    m_list = SharedList(items != nullptr ? items : "", m_list ? m_list->outOfBoundsText : kDefaultOutOfBoundsText);
    m_firstValue = firstValue;
}

std::shared_ptr<const CEnumToText::SList> CEnumToText::SharedList(const std::string& items, const std::string& outOfBoundsText)
{
    static Containers::TSharedWhileHeld<std::pair<std::string, std::string>, const SList> alive;
    // Not make_shared: the table's weak holder then keeps no room of the list once it goes.
    return alive.Get({items, outOfBoundsText},
                     [&] { return std::shared_ptr<const SList>(MakeList(items, outOfBoundsText).release()); });
}

std::unique_ptr<CEnumToText::SList> CEnumToText::MakeList(const std::string& items, const std::string& outOfBoundsText)
{
    auto list = std::make_unique<SList>();
    list->outOfBoundsText = outOfBoundsText;
    if (!items.empty()) {
        // Every ";" ends an item (empty ones too), and the text's end ends the last.
        list->texts = items;
        list->starts.reserve(1 + static_cast<std::size_t>(std::count(list->texts.begin(), list->texts.end(), ';')));
        list->starts.push_back(0);
        for (std::size_t i = 0; i < list->texts.size(); ++i) {
            if (list->texts[i] == ';') {
                list->texts[i] = '\0';
                list->starts.push_back(static_cast<std::uint32_t>(i + 1));
            }
        }
    }
    return list;
}

void CEnumToText::SetOutOfBoundsText(const char* text)
{
    // The items as they were given: every terminator but the last stood for a ";".
    std::string items = m_list->texts;
    std::replace(items.begin(), items.end(), '\0', ';');
    m_list = SharedList(items, text != nullptr ? text : "");
}

const char* CEnumToText::TextOf(double value) const
{
    // Rounded half away from zero, computed in double so that huge values and NaN stay out of range.
    const double rounded = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    const double index = rounded - static_cast<double>(m_firstValue);
    if (index >= 0.0 && index < static_cast<double>(m_list->starts.size()))
        return ItemText(static_cast<std::size_t>(index));
    return m_list->outOfBoundsText.c_str();
}

char* CEnumToText::ValueToText(double value) const
{
    return NumberText::NewText(TextOf(value));
}

void CEnumToText::AppendValueText(double value, Core::CCharString& out) const
{
    out.Append(TextOf(value));
}

bool CEnumToText::TextToValue(const char* text, double& value) const
{
    if (text == nullptr)
        return false;
    for (std::size_t i = 0; i < m_list->starts.size(); ++i) {
        const char* item = ItemText(i);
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

bool CEnumToText::ConvertsAlike(const CEnumToText& other) const
{
    // Converters alive with the same texts share their list.
    return m_list == other.m_list && m_firstValue == other.m_firstValue && m_caseSensitive == other.m_caseSensitive &&
           m_realNumbers == other.m_realNumbers;
}

IParamValueToText* CEnumToText::Clone() const
{
    return new CEnumToText(*this);
}

} // namespace Vesk::DataModel::Objects
