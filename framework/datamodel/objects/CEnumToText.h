#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/datamodel/objects/IParamValueToText.h"

namespace Vesk::DataModel::Objects {

// The list converter ("Off;On"): a whole value reads as its item, counted from the first value;
// an item text (case-insensitive unless asked otherwise) reads back as first value + its index.
// The texts are kept in one list that never changes once made: clones (every copy of a record
// clones its converter) share it, so do all converters alive that were given the same items and
// out-of-range text (on any thread; an instance's filters make hundreds of "Off;On" lists), and
// setting the items or the out-of-range text takes another list. Made at set-up: setting the
// items locks and may allocate.
class CEnumToText : public virtual IParamValueToText {
public:
    CEnumToText(const char* items = nullptr, std::int32_t firstValue = 0, bool realNumbers = false);

    // The out-of-range text for any value outside the list.
    char* ValueToText(double value) const override;
    void AppendValueText(double value, Core::CCharString& out) const override;
    // An item gives its value; otherwise a number (whole, or real with the real-number flag) is
    // the value itself.
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;
    // Whether other shows and reads every value as this converter does: the same items and
    // out-of-range text, first value and flags.
    bool ConvertsAlike(const CEnumToText& other) const;

    // Splits the list at every ";", keeping empty items; an empty list gives no item.
    void SetItems(const char* items, std::int32_t firstValue);
    std::int32_t GetFirstValue() const { return m_firstValue; }
    int GetItemCount() const { return static_cast<int>(m_list->starts.size()); }
    void SetOutOfBoundsText(const char* text);
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive ? 1 : 0; }

private:
    // The item of value, or the out-of-bounds text.
    const char* TextOf(double value) const;
    // The items, each ended by a terminator, one after the other in texts.
    struct SList {
        std::string texts;
        std::vector<std::uint32_t> starts;
        std::string outOfBoundsText;
    };

    const char* ItemText(std::size_t index) const { return m_list->texts.data() + m_list->starts[index]; }
    // The list of these texts that converters alive share, made when none holds it.
    static std::shared_ptr<const SList> SharedList(const std::string& items, const std::string& outOfBoundsText);
    static std::unique_ptr<SList> MakeList(const std::string& items, const std::string& outOfBoundsText);

    std::shared_ptr<const SList> m_list;
    std::int32_t m_firstValue;
    std::uint8_t m_caseSensitive = 0;
    std::uint8_t m_realNumbers;
};

} // namespace Vesk::DataModel::Objects
