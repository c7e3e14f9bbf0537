#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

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
    [[nodiscard]] bool IsEmpty() const { return m_exact.empty() && m_patterns.empty(); }
    [[nodiscard]] bool GetIncludeParents() const { return m_includeParents; }

private:
    // Hashes texts and strings alike, so that a query is looked up without a copy.
    struct CTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    void AddOne(const std::string& rule);
    // identifier: NUL-terminated (the wildcard match reads it as a C text).
    [[nodiscard]] bool Matches(std::string_view identifier) const;

    std::unordered_set<std::string, CTextHash, std::equal_to<>> m_exact;
    std::set<std::string> m_patterns;
    bool m_includeParents;
};

} // namespace Vesk::AppEngine
