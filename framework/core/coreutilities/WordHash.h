#pragma once
// A hash of a run of bytes for the indexes of short names (attribute names, rule texts) that are
// kept within one process and never stored: eight bytes a step, the last word read where it ends
// (overlapping the one before), and a final mix whose low bits, which pick an index's slot,
// depend on every byte. Equal runs hash equally; nothing else is promised, so it may change.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vesk::CoreUtilities {

inline std::uint64_t WordHash(const char* bytes, std::size_t length)
{
    constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(word));
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (at < length) {
        std::uint64_t word = 0;
        if (length >= sizeof(word)) {
            std::memcpy(&word, bytes + length - sizeof(word), sizeof(word));
        } else {
            for (std::size_t shift = 0; at < length; ++at, shift += 8)
                word |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
        }
        hash = (hash ^ word) * kMultiplier;
    }
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return hash;
}

} // namespace Vesk::CoreUtilities
