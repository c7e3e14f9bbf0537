#pragma once
// The dollar rule of markup values: names written between two delimiters are replaced by their
// values from a table, in one pass.
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"

#include <cstddef>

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
// without storing a value twice. On kTooLong into holds what was made so far. An empty into refers
// to the names of from and to the values that no substitution changed (only the changed ones are
// copied), so from must outlive into and keep its texts while into lives.
ESubstitution SubstituteAttributeNamesInto(const IConstNamedAttributes& names, const CNamedAttributes& from,
                                           CNamedAttributes& into, char delimiter, std::size_t* produced = nullptr);

} // namespace Vesk::Containers
