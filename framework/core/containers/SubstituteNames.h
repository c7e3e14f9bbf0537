#pragma once
// The dollar rule of markup values: names written between two delimiters are replaced by their
// values from a table, in one pass.
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Containers {

class INamedAttributes;

// Walks the pairs of consecutive delimiters in order; the text strictly between a pair is a
// candidate name. A candidate with a value in the table is replaced, with both delimiters, by the
// value, and its closing delimiter may still open the next pair; a candidate without a value stays
// and its closing delimiter opens the next pair. Values are never scanned again. True, with the text
// replaced, when at least one candidate was replaced; otherwise the text is untouched.
bool SubstituteNames(const IConstNamedAttributes& names, Core::CCharString& text, char delimiter);
// SubstituteNames on every value; each changed value is stored back under its name. True when any
// value changed.
bool SubstituteAttributeNames(const IConstNamedAttributes& names, INamedAttributes& attributes, char delimiter);

} // namespace Vesk::Containers
