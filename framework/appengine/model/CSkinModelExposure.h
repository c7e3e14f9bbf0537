#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/appengine/model/ISkinModelExposure.h"

namespace Vesk::AppEngine {

// The rule set of identifiers. With include parents, adding a.b.c also adds a and a.b, and
// adding voices[].gain also adds voices. Rules only grow (Clear empties the set).
// Single-threaded.
class CSkinModelExposure : public virtual ISkinModelExposure {
public:
    explicit CSkinModelExposure(bool includeParents);
    ~CSkinModelExposure() override = default;

    void Add(const char* rule) override;
    [[nodiscard]] bool Contains(const char* identifier) const override;
    void CopyTo(ISkinModelExposure& target, const char* fromPrefix, const char* toPrefix) const override;

    void Clear();
    [[nodiscard]] bool IsEmpty() const override { return m_exact.empty() && m_patterns.empty(); }
    [[nodiscard]] bool GetIncludeParents() const { return m_includeParents; }

private:
    void AddOne(std::string_view rule);
    // identifier: NUL-terminated (the wildcard match reads it as a C text).
    [[nodiscard]] bool Matches(std::string_view identifier) const;

    // The exact rules: the texts in the order added, their hashes, and an open-addressing index of
    // positions plus one (0 = free), at most half full, so that a lookup (most miss) probes a slot or
    // two with neither a division nor a visit to a text whose hash differs.
    [[nodiscard]] bool HasExact(std::string_view text) const;
    [[nodiscard]] bool HasExact(std::string_view text, std::size_t hash) const;
    void AddExact(std::string_view text);
    void IndexExact(std::size_t position);

    std::vector<std::string> m_exact;
    std::vector<std::size_t> m_exactHashes;
    std::vector<std::uint32_t> m_exactSlots;
    std::set<std::string> m_patterns;
    bool m_includeParents;
};

} // namespace Vesk::AppEngine
