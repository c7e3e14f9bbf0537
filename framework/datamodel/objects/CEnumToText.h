#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/IParamValueToText.h"

namespace Vesk::DataModel::Objects {

// The list converter ("Off;On"): a whole value reads as its item, counted from the first value;
// an item text (case-insensitive unless asked otherwise) reads back as first value + its index.
class CEnumToText : public virtual IParamValueToText {
public:
    CEnumToText(const char* items = nullptr, std::int32_t firstValue = 0, bool realNumbers = false);

    // The out-of-range text for any value outside the list.
    char* ValueToText(double value) const override;
    // An item gives its value; otherwise a number (whole, or real with the real-number flag) is
    // the value itself.
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;

    // Splits the list at every ";", keeping empty items; an empty list gives no item.
    void SetItems(const char* items, std::int32_t firstValue);
    std::int32_t GetFirstValue() const { return m_firstValue; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void SetOutOfBoundsText(const char* text);
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive ? 1 : 0; }

private:
    std::vector<Core::CCharString> m_items;
    std::int32_t m_firstValue;
    std::uint8_t m_caseSensitive = 0;
    std::uint8_t m_realNumbers;
    Core::CCharString m_outOfBoundsText;
};

} // namespace Vesk::DataModel::Objects
