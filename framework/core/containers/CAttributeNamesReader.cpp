/*
 * Fills a caller's array with the values a set holds for the reader's names. Read clears the
 * places it will fill, then either asks a foreign set name by name or walks the held entries once,
 * where LeadMatches narrows each entry to the few names worth a full compare.
 */
#include "framework/core/containers/CAttributeNamesReader.h"

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/VeskAssert.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vesk::Containers {

std::uint32_t CAttributeNamesReader::LeadMatches(std::uint16_t lead) const
{
    static_assert(kMaxNames == 16, "the leads fill two 16-byte compares");
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(lead));
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_leads));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_leads + 8));
    const auto lowMatches = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(low, wanted)));
    const auto highMatches = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, wanted)));
    // The byte mask gives two bits per 16-bit lead, so names 8 to 15 land in the upper half: a
    // match on name 9 sets bits 18 and 19, and Read gets 18 / 2 = 9 back.
    return lowMatches | highMatches << 16;
#else
    std::uint32_t matches = 0;
    for (std::size_t i = 0; i < kMaxNames; ++i)
        matches |= m_leads[i] == lead ? 3u << (2 * i) : 0u;
    return matches;
#endif
}

void CAttributeNamesReader::Read(const IConstNamedAttributes& attributes, std::span<const char*> texts) const
{
    VESK_ASSERT(texts.size() >= m_count);
    // The walk below writes only names it finds, so absent ones rely on this null.
    std::fill_n(texts.begin(), m_count, nullptr);
    const CNamedAttributes* held = attributes.AsNamedAttributes();
    if (held == nullptr) {
        for (std::size_t i = 0; i < m_count; ++i)
            texts[i] = attributes.GetValue(m_names[i]);
        return;
    }
    // A held name is never empty (so no lead of 0) and is held once; a lead in common ends both
    // names or leaves a third byte to compare.
    for (const CNamedAttributes::SEntry& entry : held->GetEntries()) {
        for (std::uint32_t matches = LeadMatches(entry.lead); matches != 0; matches &= matches - 1) {
            const auto i = static_cast<std::size_t>(__builtin_ctz(matches)) / 2;
            matches &= matches - 1; // the name's second bit
            // For a one-byte name, offset 2 would lie past its terminator, so that case is settled
            // first.
            if (m_names[i][1] == '\0' || std::strcmp(entry.first + 2, m_names[i] + 2) == 0) {
                texts[i] = entry.second;
                break;
            }
        }
    }
}

} // namespace Vesk::Containers
