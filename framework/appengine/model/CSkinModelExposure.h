#pragma once

#include <set>
#include <string>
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
    [[nodiscard]] bool IsEmpty() const override { return m_exact.empty() && m_patterns.empty(); }
    [[nodiscard]] bool GetIncludeParents() const { return m_includeParents; }

private:
    void AddOne(const std::string& rule);
    [[nodiscard]] bool Matches(const std::string& identifier) const;

    std::unordered_set<std::string> m_exact;
    std::set<std::string> m_patterns;
    bool m_includeParents;
};

} // namespace Vesk::AppEngine
