#pragma once
// The dollar rule of markup values: names written between two delimiters are replaced by their
// values from a table, in one pass; CSubstitutionPlan keeps where a set of values may change, for
// a set substituted again and again.
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Vesk::Containers {

class CNamedAttributes;
class INamedAttributes;

// The longest text one substitution may produce (1 MiB). Values feed each other (a value made of a
// name twice doubles at every step), so a longer result is refused rather than built.
inline constexpr std::size_t kMaxSubstitutedLength = std::size_t(1) << 20;

enum class ESubstitution {
    kUnchanged, // no candidate had a value: the text is untouched
    kReplaced,  // at least one candidate was replaced
    kTooLong,   // the result would pass kMaxSubstitutedLength: the text is untouched
};

// Walks the pairs of consecutive delimiters in order; the text strictly between a pair is a
// candidate name. A candidate with a value in the table is replaced, with both delimiters, by the
// value, and its closing delimiter may still open the next pair; a candidate without a value stays
// and its closing delimiter opens the next pair. Values are never scanned again. The text is
// replaced only when at least one candidate was replaced and the result is within the cap.
ESubstitution SubstituteNames(const IConstNamedAttributes& names, Core::CCharString& text, char delimiter);
// SubstituteNames on every value; each changed value is stored back under its name, and produced
// (when given) receives the total length of the changed values. When one value would be too long,
// no value is stored (kTooLong).
ESubstitution SubstituteAttributeNames(const IConstNamedAttributes& names, INamedAttributes& attributes, char delimiter,
                                       std::size_t* produced = nullptr);
// The same on the set the parser works on, walked without iterator objects.
ESubstitution SubstituteAttributeNames(const IConstNamedAttributes& names, CNamedAttributes& attributes, char delimiter,
                                       std::size_t* produced = nullptr);
// What copying from into the empty into and then SubstituteAttributeNames on into gives, made
// without storing a value twice. On kTooLong into holds an unfinished copy. An empty into refers
// to the names of from and to the values that no substitution changed (only the changed ones are
// copied), so from must outlive into and keep its texts while into lives.
ESubstitution SubstituteAttributeNamesInto(const IConstNamedAttributes& names, const CNamedAttributes& from,
                                           CNamedAttributes& into, char delimiter, std::size_t* produced = nullptr);

// What the values of a set are, told without reading them again: their total length and whether one
// of them holds the delimiter (alone or in a pair).
struct SValuesSummary {
    std::size_t bytes = 0;
    bool holdDelimiter = false;
};

// The pairs of delimiters in the values of one set, found once for a set that is substituted again
// and again (an element recorded in a template, replayed with each instance's parameters): a
// substitution then neither scans the values nor copies the names it looks for.
class CSubstitutionPlan {
public:
    CSubstitutionPlan() = default;
    CSubstitutionPlan(const CNamedAttributes& attributes, char delimiter);

    // Whether no value holds a pair of delimiters: a substitution never changes the set then.
    [[nodiscard]] bool IsEmpty() const { return m_pairCount == 0; }
    // The values of the set the plan was made of.
    [[nodiscard]] const SValuesSummary& GetSummary() const { return m_summary; }
    // SubstituteAttributeNamesInto(names, from, into, delimiter, produced) for from the set the plan
    // was made of, unchanged since, and into empty, except that into stays empty when nothing is
    // replaced (kUnchanged): from is the result as it is then. summary (when given) receives the
    // summary of the result's values, from's or into's.
    ESubstitution Apply(const IConstNamedAttributes& names, const CNamedAttributes& from, CNamedAttributes& into,
                        std::size_t* produced = nullptr, SValuesSummary* summary = nullptr) const;

private:
    // Two consecutive delimiters of a value (their offsets in it) and the name between them (its
    // offset in m_names), with the value's entry position and length: the pairs of one value follow
    // each other, in order, so that a plan keeps one list, not one of values and one of pairs.
    struct SPair {
        std::size_t entry;
        std::size_t length;
        std::size_t open;
        std::size_t close;
        std::size_t name;
    };

    // Most recorded elements hold a few pairs: those are kept in place, beside what is read with
    // them, and only more go to a list of their own.
    static constexpr std::size_t kPairsInPlace = 3;

    [[nodiscard]] const SPair* Pairs() const { return m_pairCount <= kPairsInPlace ? m_pairsInPlace : m_morePairs.data(); }

    SPair m_pairsInPlace[kPairsInPlace] = {};
    std::vector<SPair> m_morePairs;
    std::size_t m_pairCount = 0;
    // The names between the pairs, each with a terminator.
    std::string m_names;
    SValuesSummary m_summary;
    // Whether a value without a pair holds the delimiter.
    bool m_loneDelimiter = false;
    char m_delimiter = '\0';
};

} // namespace Vesk::Containers
