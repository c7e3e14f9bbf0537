#include "framework/appengine/model/CSkinModelExposure.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

#include "framework/core/core/CCharString.h"
#include "framework/core/coreutilities/WordHash.h"

namespace Vesk::AppEngine {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// voices[3].gain -> voices[].gain: what stands between each "[" and the following "]" is dropped;
// after a "[" without its "]" the rest stays as it is.
std::string NormalForm(const std::string& identifier)
{
    std::string normal;
    normal.reserve(identifier.size());
    std::size_t at = 0;
    while (at < identifier.size()) {
        const std::size_t open = identifier.find('[', at);
        if (open == std::string::npos) {
            normal.append(identifier, at, std::string::npos);
            break;
        }
        const std::size_t close = identifier.find(']', open + 1);
        if (close == std::string::npos) {
            normal.append(identifier, at, std::string::npos);
            break;
        }
        normal.append(identifier, at, open + 1 - at);
        at = close; // the "]" is kept
    }
    return normal;
}

// The index's hash of a text. Most lookups are of names no rule holds, so the hash is most of
// their cost.
std::size_t TextHash(std::string_view text)
{
    return static_cast<std::size_t>(CoreUtilities::WordHash(text.data(), text.size()));
}

// Whether a rule is a wildcard pattern ("*" or "?" anywhere in it).
bool IsPattern(std::string_view rule)
{
    return std::any_of(rule.begin(), rule.end(), [](char c) { return c == '*' || c == '?'; });
}

} // namespace

CSkinModelExposure::CSkinModelExposure(bool includeParents) : m_includeParents(includeParents) {}

void CSkinModelExposure::Add(const char* rule)
{
    if (rule == nullptr || *rule == '\0')
        return;
    // Most rules hold no "[*]": they are read where they are, and their prefixes are views of them.
    std::string replaced;
    std::string_view normal(rule);
    if (normal.find("[*]") != std::string_view::npos) {
        replaced = ReplaceAll(rule, "[*]", "[]");
        normal = replaced;
    }
    if (!m_includeParents) {
        AddOne(normal);
        return;
    }
    // A rule already in the set came with its parents (as a rule or as the parent of a longer one,
    // whose parents are its own): a rule asked for again, as most are, is one lookup.
    if (!IsPattern(normal) && HasExact(normal))
        return;
    // Every prefix that ends before a "." (each the owner of what follows it), then the whole rule.
    for (std::size_t dot = normal.find('.'); dot != std::string_view::npos; dot = normal.find('.', dot + 1))
        AddOwner(normal.substr(0, dot));
    AddOne(normal);
    // Every prefix that ends just before a "[".
    for (std::size_t open = normal.find('['); open != std::string_view::npos; open = normal.find('[', open + 1))
        AddOne(normal.substr(0, open));
}

void CSkinModelExposure::AddOne(std::string_view rule)
{
    if (rule.empty())
        return;
    if (IsPattern(rule))
        Writable().patterns.emplace(rule);
    else
        AddExact(rule);
}

void CSkinModelExposure::AddOwner(std::string_view prefix)
{
    if (prefix.empty() || IsPattern(prefix)) {
        AddOne(prefix);
        return;
    }
    const std::size_t position = AddExact(prefix);
    if (!m_rules->exactOwners[position])
        Writable().exactOwners[position] = true;
}

CSkinModelExposure::SRules& CSkinModelExposure::Writable()
{
    if (m_rules == nullptr)
        m_rules = std::make_shared<SRules>();
    else if (m_rules.use_count() != 1)
        m_rules = std::make_shared<SRules>(*m_rules);
    else
        std::atomic_thread_fence(std::memory_order_acquire); // after the reads of a set that let go
    return *m_rules;
}

bool CSkinModelExposure::HasExact(std::string_view text) const
{
    return m_rules != nullptr && !m_rules->exactSlots.empty() && FindExact(text, TextHash(text)) != kNoPosition;
}

std::size_t CSkinModelExposure::FindExact(std::string_view text, std::size_t hash) const
{
    if (m_rules == nullptr || m_rules->exactSlots.empty())
        return kNoPosition;
    const SRules& rules = *m_rules;
    const std::size_t mask = rules.exactSlots.size() - 1;
    for (std::size_t slot = hash & mask; rules.exactSlots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t position = rules.exactSlots[slot] - 1;
        if (rules.exactHashes[position] == hash && rules.exact[position] == text)
            return position;
    }
    return kNoPosition;
}

void CSkinModelExposure::IndexExact(SRules& rules, std::size_t position)
{
    const std::size_t mask = rules.exactSlots.size() - 1;
    std::size_t slot = rules.exactHashes[position] & mask;
    while (rules.exactSlots[slot] != 0)
        slot = (slot + 1) & mask;
    rules.exactSlots[slot] = static_cast<std::uint32_t>(position + 1);
}

std::size_t CSkinModelExposure::AddExact(std::string_view text)
{
    const std::size_t hash = TextHash(text);
    if (const std::size_t found = FindExact(text, hash); found != kNoPosition)
        return found;
    SRules& rules = Writable();
    rules.exact.emplace_back(text);
    rules.exactHashes.push_back(hash);
    rules.exactOwners.push_back(false);
    const std::size_t added = rules.exact.size() - 1;
    if (rules.exact.size() * 2 <= rules.exactSlots.size()) {
        IndexExact(rules, added);
        return added;
    }
    std::size_t slots = rules.exactSlots.empty() ? 16 : rules.exactSlots.size() * 2;
    while (slots < rules.exact.size() * 2)
        slots *= 2;
    rules.exactSlots.assign(slots, 0);
    for (std::size_t position = 0; position < rules.exact.size(); ++position)
        IndexExact(rules, position);
    return added;
}

bool CSkinModelExposure::Matches(std::string_view identifier) const
{
    if (HasExact(identifier))
        return true;
    for (const std::string& pattern : m_rules->patterns) {
        if (Core::MatchWildcard(identifier.data(), pattern.c_str(), true))
            return true;
    }
    return false;
}

bool CSkinModelExposure::Contains(const char* identifier) const
{
    if (identifier == nullptr || IsEmpty())
        return false;
    const std::string_view text(identifier);
    if (text.find('[') != std::string_view::npos) {
        const std::string normal = NormalForm(std::string(text));
        if (normal != text && Matches(normal))
            return true;
    }
    return Matches(text);
}

bool CSkinModelExposure::MayContainUnder(const char* identifier) const
{
    if (identifier == nullptr || IsEmpty())
        return false;
    if (!m_includeParents || !m_rules->patterns.empty() || *identifier == '\0' || std::strchr(identifier, '[') != nullptr)
        return true;
    const std::string_view text(identifier);
    const std::size_t position = m_rules->exactSlots.empty() ? kNoPosition : FindExact(text, TextHash(text));
    return position != kNoPosition && m_rules->exactOwners[position];
}

void CSkinModelExposure::CopyTo(ISkinModelExposure& target, const char* fromPrefix, const char* toPrefix) const
{
    std::string prefix;
    if (fromPrefix != nullptr && *fromPrefix != '\0')
        prefix = std::string(fromPrefix) + ".";
    auto copyOne = [&](const std::string& rule) {
        if (!prefix.empty() && rule.compare(0, prefix.size(), prefix) == 0) {
            // The rest from the "." that ends the prefix on.
            const std::string rest = rule.substr(prefix.size() - 1);
            const std::string copied = toPrefix != nullptr ? std::string(toPrefix) + rest : rest.substr(1);
            target.Add(copied.c_str());
        } else {
            target.Add(rule.c_str());
        }
    };
    if (m_rules == nullptr)
        return;
    // The rules are held as they are: when the target is this very set, its first addition
    // copies them, and the walk goes on over the rules as they were.
    const std::shared_ptr<const SRules> rules = m_rules;
    for (const std::string& rule : rules->exact)
        copyOne(rule);
    for (const std::string& rule : rules->patterns)
        copyOne(rule);
}

void CSkinModelExposure::Clear()
{
    m_rules.reset();
}

} // namespace Vesk::AppEngine
