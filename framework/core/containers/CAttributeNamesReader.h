#pragma once
// The texts of a fixed list of names in an attribute set, read at once. An element holds a score
// of attributes and its handler asks for ten or so names, most of them absent: one walk over the
// entries of a CNamedAttributes, passing over each by its name's first two bytes, costs less than
// a look-up per name. Other sets are asked name by name. The reader does not change once made, so
// any thread may use it; the set is read as its GetValue reads it (exact names, a null value kept).

#include "framework/core/containers/IConstNamedAttributes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace Vesk::Containers {

class CAttributeNamesReader {
public:
    static constexpr std::size_t kMaxNames = 16;

    // The names, at most kMaxNames, none empty and none twice, outlive the reader (literals).
    constexpr CAttributeNamesReader(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            if (m_count == kMaxNames)
                break;
            m_names[m_count] = name;
            m_leads[m_count] = Lead(name);
            ++m_count;
        }
    }

    [[nodiscard]] constexpr std::size_t size() const { return m_count; }
    // texts[i] becomes the text of the i-th name (null when the set lacks it); texts holds size().
    void Read(const IConstNamedAttributes& attributes, std::span<const char*> texts) const;

private:
    // The first byte of a name and its second one above it, as CNamedAttributes keeps them.
    static constexpr std::uint16_t Lead(const char* name)
    {
        const auto first = static_cast<unsigned char>(name[0]);
        return static_cast<std::uint16_t>(first == 0 ? 0 : first | static_cast<unsigned char>(name[1]) << 8);
    }
    // Two bits (2i and 2i+1) for each name i whose lead is this one.
    [[nodiscard]] std::uint32_t LeadMatches(std::uint16_t lead) const;

    const char* m_names[kMaxNames] = {};
    // Side by side, so that one compare per eight names finds those an entry may be; the places
    // past the names hold 0, which no held name's lead is.
    std::uint16_t m_leads[kMaxNames] = {};
    std::size_t m_count = 0;
};

} // namespace Vesk::Containers
