#pragma once
// Long texts built from a repeated piece: hostile inputs for parsers.
#include <cstddef>
#include <string>
#include <string_view>

namespace Vesk::TestSupport {

// piece, count times over.
inline std::string Repeat(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// inner, inside count repetitions of open ("(" or "f(") and as many ")".
inline std::string Nest(std::string_view open, std::size_t count, std::string_view inner)
{
    return Repeat(open, count) + std::string(inner) + Repeat(")", count);
}

} // namespace Vesk::TestSupport
