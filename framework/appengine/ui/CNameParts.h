#pragma once
// The parts of an attribute name as a caller lists them (a widget's "image", a state's "_hover",
// a mask's "_mask"): a braced list, a vector or an array, seen in place and never copied. The
// image searches run for every image of every widget, and a vector made for each call costs a
// heap block. Holds no part: it lives as long as what it was made from (a braced list: the call).
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace Vesk::AppEngine {

class CNameParts {
public:
    CNameParts(std::initializer_list<const char*> parts) : m_parts(parts.begin(), parts.size()) {}
    CNameParts(const std::vector<const char*>& parts) : m_parts(parts) {}
    CNameParts(std::span<const char* const> parts) : m_parts(parts) {}

    [[nodiscard]] std::size_t size() const { return m_parts.size(); }
    [[nodiscard]] const char* operator[](std::size_t index) const { return m_parts[index]; }
    [[nodiscard]] auto begin() const { return m_parts.begin(); }
    [[nodiscard]] auto end() const { return m_parts.end(); }

private:
    std::span<const char* const> m_parts;
};

} // namespace Vesk::AppEngine
