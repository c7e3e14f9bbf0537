#pragma once

#include <cstddef>
#include <cstdint>

namespace Vesk::CoreUtilities {

// Hash of a NUL-terminated text for the framework's text-keyed maps: 64-bit FNV-1a over the
// bytes up to the terminator. A null text hashes like the empty one. `CCharStringHash` of the
// product's design is this hash of the string's text.
struct CCharHash {
    static constexpr std::uint64_t OffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t Prime = 1099511628211ull;

    static constexpr std::uint64_t Hash(const char* text) noexcept
    {
        std::uint64_t h = OffsetBasis;
        if (text != nullptr) {
            for (const char* p = text; *p != '\0'; ++p) {
                h ^= static_cast<std::uint64_t>(static_cast<unsigned char>(*p));
                h *= Prime;
            }
        }
        return h;
    }

    std::size_t operator()(const char* text) const noexcept { return static_cast<std::size_t>(Hash(text)); }
};

// The same hash for a map whose entries keep their key's hash: the standard library keeps the
// codes in the nodes when the hasher is not declared noexcept, so a look-up compares kept codes
// (and the texts only on a match) instead of hashing every key it walks past in a bucket, and an
// erase or a rehash reads the kept code. The entries' order is the one CCharHash gives.
struct CCharHashKept {
    std::size_t operator()(const char* text) const { return static_cast<std::size_t>(CCharHash::Hash(text)); }
};

} // namespace Vesk::CoreUtilities
