#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/appengine/model/ISkinModelExposure.h"

namespace Vesk::AppEngine {

// The rule set of identifiers. With include parents, adding a.b.c also adds a and a.b, and
// adding voices[].gain also adds voices. Rules only grow (Clear empties the set).
// Copies share their rules until one of them adds a rule, so that a model taking a pre-parse's
// sets copies no texts. Each set is used on one thread at a time; sets sharing rules may be on
// different threads (a set that adds to shared rules first takes a copy of them).
class CSkinModelExposure : public virtual ISkinModelExposure {
public:
    explicit CSkinModelExposure(bool includeParents);
    ~CSkinModelExposure() override = default;

    void Add(const char* rule) override;
    [[nodiscard]] bool Contains(const char* identifier) const override;
    void CopyTo(ISkinModelExposure& target, const char* fromPrefix, const char* toPrefix) const override;

    // Whether some identifier that starts with identifier + "." may be in the set: false only when
    // none can be (a set with parents and no patterns holds the parents of its exact rules, each
    // marked as the owner of what follows it, so a sub-object's name can match only when its owner
    // is so marked). Answers true for an identifier with a "[", whose normal form may take in what
    // follows, and for the empty one.
    [[nodiscard]] bool MayContainUnder(const char* identifier) const override;

    void Clear();
    [[nodiscard]] bool IsEmpty() const override
    {
        return m_rules == nullptr || (m_rules->exact.empty() && m_rules->patterns.empty());
    }
    [[nodiscard]] bool GetIncludeParents() const { return m_includeParents; }

private:
    void AddOne(std::string_view rule);
    // identifier: NUL-terminated (the wildcard match reads it as a C text).
    [[nodiscard]] bool Matches(std::string_view identifier) const;

    // Adds a prefix of a rule with parents, which owns the rest of the rule.
    void AddOwner(std::string_view prefix);

    // The exact rules: the texts in the order added, their hashes, whether each is the prefix of
    // a longer rule (before a "."), and an open-addressing index of positions plus one (0 = free),
    // at most half full, so that a lookup (most miss) probes a slot or two with neither a division
    // nor a visit to a text whose hash differs. Then the wildcard patterns.
    struct SRules {
        std::vector<std::string> exact;
        std::vector<std::size_t> exactHashes;
        std::vector<bool> exactOwners;
        std::vector<std::uint32_t> exactSlots;
        std::set<std::string> patterns;
    };
    // The rules to add to: made when there are none, copied when another set shares them.
    SRules& Writable();

    static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
    [[nodiscard]] bool HasExact(std::string_view text) const;
    [[nodiscard]] std::size_t FindExact(std::string_view text, std::size_t hash) const;
    // The position of text among the exact rules, added when absent.
    std::size_t AddExact(std::string_view text);
    static void IndexExact(SRules& rules, std::size_t position);

    std::shared_ptr<SRules> m_rules; // none while the set is empty; read-only while shared
    bool m_includeParents;
};

} // namespace Vesk::AppEngine
