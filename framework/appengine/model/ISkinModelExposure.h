#pragma once

namespace Vesk::AppEngine {

// An identifier rule set: exact identifiers and case-sensitive wildcard patterns ("*" any run,
// "?" any one character), "[*]" standing for any collection index. The skin model's required and
// exposed sets and every registration filter are rule sets. Single-threaded.
class ISkinModelExposure {
public:
    // Adds a rule; an empty or null rule is ignored.
    virtual void Add(const char* rule) = 0;
    // Whether the identifier matches a rule; an empty set contains nothing.
    [[nodiscard]] virtual bool Contains(const char* identifier) const = 0;
    // Whether the set has no rule (and so contains nothing).
    [[nodiscard]] virtual bool IsEmpty() const = 0;
    // Adds every rule of this set to target, re-rooted: a rule that starts with fromPrefix + "."
    // becomes toPrefix + the rest from its "." on, or the rest after the "." when toPrefix is null.
    virtual void CopyTo(ISkinModelExposure& target, const char* fromPrefix, const char* toPrefix) const = 0;
    // Whether some identifier that starts with identifier + "." may match a rule; false only when
    // the set can tell that none does. A set that cannot tell answers true.
    [[nodiscard]] virtual bool MayContainUnder(const char* identifier) const
    {
        (void)identifier;
        return true;
    }
    virtual ~ISkinModelExposure() = default;
};

} // namespace Vesk::AppEngine
