#pragma once
#include <cstddef>

namespace Vesk::AppEngine {

// The attributes of one element as the XML reader hands them over: UTF-16 names and values,
// NUL-terminated, valid during the call that hands the list over. Called on the reading thread.
class IXmlAttributeList {
public:
    [[nodiscard]] virtual std::size_t GetCount() const = 0;
    [[nodiscard]] virtual const char16_t* GetName(std::size_t index) const = 0;
    [[nodiscard]] virtual const char16_t* GetValue(std::size_t index) const = 0;

protected:
    ~IXmlAttributeList() = default;
};

} // namespace Vesk::AppEngine
