#include "framework/core/containers/SubstituteNames.h"

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/VeskAssert.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Containers {

namespace {

// Room for the texts built while one element's values are substituted.
constexpr std::size_t kScratchBytes = 1024;
// Room an empty set made by a substituted copy keeps for its substituted values at first.
constexpr std::size_t kSubstitutedRoomBytes = 256;

// Appends [from, to) when the output stays within the cap.
template <class String>
bool AppendWithinCap(String& output, const char* from, std::size_t length)
{
    if (length > kMaxSubstitutedLength - output.size())
        return false;
    output.append(from, length);
    return true;
}

// The substitution of source into output (cleared first) along its pairs of delimiters, which
// nextPair gives in order as (open, close, the candidate name between them) until it returns
// false; output is complete only when kReplaced is returned. sourceEnd is the source's terminator,
// or null when its length is not known.
template <class String, class NextPair>
ESubstitution SubstituteAlong(const IConstNamedAttributes& names, const char* source, const char* sourceEnd, String& output,
                              NextPair nextPair)
{
    output.clear();
    const char* copiedUpTo = source;
    bool replaced = false;
    const char* open = nullptr;
    const char* close = nullptr;
    const char* candidate = nullptr;
    while (nextPair(open, close, candidate)) {
        const char* value = names.GetValue(candidate);
        if (value == nullptr)
            continue;
        // The closing delimiter of a replaced pair may open the next pair: nothing is copied then.
        if (open >= copiedUpTo && !AppendWithinCap(output, copiedUpTo, static_cast<std::size_t>(open - copiedUpTo)))
            return ESubstitution::kTooLong;
        if (!AppendWithinCap(output, value, std::strlen(value)))
            return ESubstitution::kTooLong;
        copiedUpTo = close + 1;
        replaced = true;
    }
    if (!replaced)
        return ESubstitution::kUnchanged;
    const std::size_t rest = sourceEnd != nullptr ? static_cast<std::size_t>(sourceEnd - copiedUpTo) : std::strlen(copiedUpTo);
    if (!AppendWithinCap(output, copiedUpTo, rest))
        return ESubstitution::kTooLong;
    return ESubstitution::kReplaced;
}

// SubstituteAlong with the pairs found in source as it goes from its first delimiter (next, null
// for none), candidate being room for the names looked for.
template <class String, class Candidate>
ESubstitution SubstituteFrom(const IConstNamedAttributes& names, const char* source, const char* next, char delimiter,
                             String& output, Candidate& candidate)
{
    return SubstituteAlong(names, source, nullptr, output, [&](const char*& open, const char*& close, const char*& name) {
        if (next == nullptr)
            return false;
        const char* following = std::strchr(next + 1, delimiter);
        if (following == nullptr)
            return false;
        open = next;
        close = following;
        next = following;
        candidate.assign(open + 1, close);
        name = candidate.c_str();
        return true;
    });
}

// SubstituteFrom from the source's first delimiter.
template <class String, class Candidate>
ESubstitution SubstituteInto(const IConstNamedAttributes& names, const char* source, char delimiter, String& output,
                             Candidate& candidate)
{
    return SubstituteFrom(names, source, delimiter != '\0' ? std::strchr(source, delimiter) : nullptr, delimiter, output,
                          candidate);
}

// A text built in room on the stack while it fits there (the heap only past it), as the values of
// one element and the names they hold are.
class CBuiltText {
public:
    CBuiltText() = default;
    CBuiltText(const CBuiltText&) = delete;
    CBuiltText& operator=(const CBuiltText&) = delete;

    void clear() { m_size = 0; }
    std::size_t size() const { return m_size; }
    const char* data() const { return m_heap.empty() ? m_stack : m_heap.data(); }
    const char* c_str()
    {
        if (!m_heap.empty())
            return m_heap.c_str();
        m_stack[m_size] = '\0';
        return m_stack;
    }
    void assign(const char* from, const char* to)
    {
        clear();
        append(from, static_cast<std::size_t>(to - from));
    }
    void append(const char* from, std::size_t length)
    {
        // One byte of the stack stays free for a terminator.
        if (m_heap.empty() && length < sizeof(m_stack) - m_size) {
            std::memcpy(m_stack + m_size, from, length);
        } else {
            if (m_heap.empty())
                m_heap.assign(m_stack, m_size);
            else
                m_heap.resize(m_size);
            m_heap.append(from, length);
        }
        m_size += length;
    }

private:
    char m_stack[kScratchBytes];
    std::string m_heap;
    std::size_t m_size = 0;
};

// The substitutions of the values that name a candidate, collected (storing a value while the
// entries are walked is not allowed); each entry gives its name and value to the walk.
template <class Walk>
ESubstitution CollectSubstitutions(const IConstNamedAttributes& names, char delimiter, Walk walk,
                                   std::vector<std::pair<std::string, std::string>>& changed, std::size_t& length)
{
    std::string output;
    std::string candidate;
    ESubstitution verdict = ESubstitution::kUnchanged;
    walk([&](const char* name, const char* value) {
        if (verdict == ESubstitution::kTooLong || value == nullptr || std::strchr(value, delimiter) == nullptr)
            return;
        const ESubstitution result = SubstituteInto(names, value, delimiter, output, candidate);
        if (result == ESubstitution::kTooLong) {
            verdict = result;
        } else if (result == ESubstitution::kReplaced) {
            length += output.size();
            changed.emplace_back(name, std::move(output));
            output = std::string();
        }
    });
    if (verdict == ESubstitution::kTooLong)
        return verdict;
    return changed.empty() ? ESubstitution::kUnchanged : ESubstitution::kReplaced;
}

// The collected substitutions stored back under their names, and their length given.
ESubstitution StoreSubstitutions(ESubstitution result, INamedAttributes& attributes,
                                 const std::vector<std::pair<std::string, std::string>>& changed, std::size_t length,
                                 std::size_t* produced)
{
    if (result != ESubstitution::kReplaced)
        return result;
    for (const auto& entry : changed)
        attributes.SetValue(entry.first.c_str(), entry.second.c_str());
    if (produced != nullptr)
        *produced = length;
    return result;
}

// The substitution of one value (null for none) into output, the result's terminated text and
// length given on kReplaced: a value that is one candidate alone ("$NAME$") gives its name's value
// as it is, with nothing built.
ESubstitution SubstituteValue(const IConstNamedAttributes& names, const char* value, char delimiter, CBuiltText& output,
                              CBuiltText& candidate, const char*& text, std::size_t& textLength)
{
    const char* first = value != nullptr && delimiter != '\0' ? std::strchr(value, delimiter) : nullptr;
    if (first == nullptr)
        return ESubstitution::kUnchanged;
    const char* close = first == value ? std::strchr(value + 1, delimiter) : nullptr;
    if (close != nullptr && close[1] == '\0') {
        candidate.assign(value + 1, close);
        text = names.GetValue(candidate.c_str());
        if (text == nullptr)
            return ESubstitution::kUnchanged;
        textLength = std::strlen(text);
        return textLength > kMaxSubstitutedLength ? ESubstitution::kTooLong : ESubstitution::kReplaced;
    }
    const ESubstitution result = SubstituteFrom(names, value, first, delimiter, output, candidate);
    if (result == ESubstitution::kReplaced) {
        text = output.c_str();
        textLength = output.size();
    }
    return result;
}

} // namespace

ESubstitution SubstituteNames(const IConstNamedAttributes& names, Core::CCharString& text, char delimiter)
{
    std::string output;
    std::string candidate;
    const ESubstitution result = SubstituteInto(names, text.GetString(), delimiter, output, candidate);
    if (result == ESubstitution::kReplaced && !text.SetString(output.c_str()))
        return ESubstitution::kTooLong;
    return result;
}

ESubstitution SubstituteAttributeNames(const IConstNamedAttributes& names, INamedAttributes& attributes, char delimiter,
                                       std::size_t* produced)
{
    if (auto* flat = dynamic_cast<CNamedAttributes*>(&attributes))
        return SubstituteAttributeNames(names, *flat, delimiter, produced);
    if (produced != nullptr)
        *produced = 0;
    if (attributes.GetCount() == 0)
        return ESubstitution::kUnchanged;
    std::vector<std::pair<std::string, std::string>> changed;
    std::size_t length = 0;
    const ESubstitution result = CollectSubstitutions(
        names, delimiter,
        [&attributes](const auto& each) {
            std::unique_ptr<IConstValueIterator<const char*>> keys(attributes.NewNamesIterator());
            std::unique_ptr<IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
            for (keys->First(), values->First(); !keys->IsEnd() && !values->IsEnd(); keys->Next(), values->Next())
                each(keys->GetValue(), values->GetValue());
        },
        changed, length);
    return StoreSubstitutions(result, attributes, changed, length, produced);
}

ESubstitution SubstituteAttributeNames(const IConstNamedAttributes& names, CNamedAttributes& attributes, char delimiter,
                                       std::size_t* produced)
{
    if (produced != nullptr)
        *produced = 0;
    if (attributes.GetCount() == 0)
        return ESubstitution::kUnchanged;
    std::vector<std::pair<std::string, std::string>> changed;
    std::size_t length = 0;
    const ESubstitution result = CollectSubstitutions(
        names, delimiter,
        [&attributes](const auto& each) {
            for (const CNamedAttributes::SEntry& entry : attributes.GetEntries())
                each(entry.first, entry.second);
        },
        changed, length);
    return StoreSubstitutions(result, attributes, changed, length, produced);
}

ESubstitution SubstituteAttributeNamesInto(const IConstNamedAttributes& names, const CNamedAttributes& from,
                                           CNamedAttributes& into, char delimiter, std::size_t* produced)
{
    if (produced != nullptr)
        *produced = 0;
    // Into an empty set the entries of from go at once, without a look-up (their names are distinct)
    // and without a copy of their texts: only the substituted values take room of into's.
    const bool empty = into.GetCount() == 0;
    if (empty)
        into.ShareEntries(from, kSubstitutedRoomBytes);
    else
        into.Reserve(from);
    CBuiltText output;
    CBuiltText candidate;
    std::size_t length = 0;
    bool replaced = false;
    const auto& entries = from.GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CNamedAttributes::SEntry& entry = entries[i];
        const char* text = nullptr;
        std::size_t textLength = 0;
        const ESubstitution result = SubstituteValue(names, entry.second, delimiter, output, candidate, text, textLength);
        if (result == ESubstitution::kTooLong)
            return result;
        if (result == ESubstitution::kReplaced) {
            length += textLength;
            replaced = true;
        }
        if (empty && result == ESubstitution::kReplaced)
            into.SetValueAt(i, text, textLength);
        else if (!empty)
            into.SetValue(entry.first, result == ESubstitution::kReplaced ? text : entry.second);
    }
    if (produced != nullptr)
        *produced = length;
    return replaced ? ESubstitution::kReplaced : ESubstitution::kUnchanged;
}

namespace {

// Calls pair(open, close) for each two consecutive delimiters of a value, in order; false when the
// value holds no delimiter at all.
template <class Pair>
bool ForEachPair(const char* value, char delimiter, Pair pair)
{
    const char* open = value != nullptr && delimiter != '\0' ? std::strchr(value, delimiter) : nullptr;
    if (open == nullptr)
        return false;
    for (const char* close = std::strchr(open + 1, delimiter); close != nullptr;
         open = close, close = std::strchr(open + 1, delimiter))
        pair(open, close);
    return true;
}

} // namespace

// The pairs are counted first, so that they are kept at their size: a recorded element's plan
// takes no allocation when its pairs and its names fit in place, and at most two.
CSubstitutionPlan::CSubstitutionPlan(const CNamedAttributes& attributes, char delimiter) : m_delimiter(delimiter)
{
    const auto& entries = attributes.GetEntries();
    std::size_t pairs = 0;
    std::size_t nameBytes = 0;
    for (const CNamedAttributes::SEntry& entry : entries) {
        (void)ForEachPair(entry.second, delimiter, [&](const char* open, const char* close) {
            ++pairs;
            nameBytes += static_cast<std::size_t>(close - open);
        });
    }
    m_pairCount = pairs;
    if (pairs > kPairsInPlace)
        m_morePairs.resize(pairs);
    SPair* const planned = m_pairCount <= kPairsInPlace ? m_pairsInPlace : m_morePairs.data();
    std::size_t added = 0;
    m_names.reserve(nameBytes);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const char* value = entries[i].second;
        const std::size_t length = value != nullptr ? std::strlen(value) : 0;
        m_summary.bytes += length;
        const std::size_t firstPair = added;
        const bool holdsDelimiter = ForEachPair(value, delimiter, [&](const char* open, const char* close) {
            planned[added++] = {i, length, static_cast<std::size_t>(open - value), static_cast<std::size_t>(close - value),
                                m_names.size()};
            m_names.append(open + 1, close).push_back('\0');
        });
        if (added == firstPair)
            m_loneDelimiter = m_loneDelimiter || holdsDelimiter;
        m_summary.holdDelimiter = m_summary.holdDelimiter || holdsDelimiter;
    }
}

ESubstitution CSubstitutionPlan::Apply(const IConstNamedAttributes& names, const CNamedAttributes& from, CNamedAttributes& into,
                                       std::size_t* produced, SValuesSummary* summary) const
{
    VESK_ASSERT(into.GetCount() == 0);
    if (produced != nullptr)
        *produced = 0;
    CBuiltText output;
    std::size_t length = 0;
    std::size_t replacedBytes = 0;
    // A value left as recorded keeps its pairs, and a substituted one may hold the delimiter anew.
    bool holdDelimiter = m_loneDelimiter;
    bool shared = false;
    const SPair* const last = Pairs() + m_pairCount;
    for (const SPair* first = Pairs(); first != last;) {
        // The pairs of one value follow each other.
        const SPair* end = first + 1;
        while (end != last && end->entry == first->entry)
            ++end;
        const SPair& planned = *first;
        VESK_ASSERT(planned.entry < from.GetEntries().size());
        const char* value = from.GetEntries()[planned.entry].second;
        const char* text = nullptr;
        std::size_t textLength = 0;
        if (end - first == 1 && planned.open == 0 && planned.close + 1 == planned.length) {
            // A value that is one name alone becomes that name's value, with nothing built.
            text = names.GetValue(m_names.data() + planned.name);
            textLength = text != nullptr ? std::strlen(text) : 0;
            if (textLength > kMaxSubstitutedLength)
                return ESubstitution::kTooLong;
        } else {
            const SPair* pair = first;
            const ESubstitution result = SubstituteAlong(names, value, value + planned.length, output,
                                                         [&](const char*& open, const char*& close, const char*& name) {
                                                             if (pair == end)
                                                                 return false;
                                                             open = value + pair->open;
                                                             close = value + pair->close;
                                                             name = m_names.data() + pair->name;
                                                             ++pair;
                                                             return true;
                                                         });
            if (result == ESubstitution::kTooLong)
                return result;
            if (result == ESubstitution::kReplaced) {
                text = output.data();
                textLength = output.size();
            }
        }
        first = end;
        if (text == nullptr) {
            holdDelimiter = true;
            continue;
        }
        holdDelimiter = holdDelimiter || std::memchr(text, m_delimiter, textLength) != nullptr;
        if (!shared)
            into.ShareEntries(from, kSubstitutedRoomBytes);
        shared = true;
        into.SetValueAt(planned.entry, text, textLength);
        length += textLength;
        replacedBytes += planned.length;
    }
    if (produced != nullptr)
        *produced = length;
    if (summary != nullptr)
        *summary = {m_summary.bytes - replacedBytes + length, holdDelimiter};
    return shared ? ESubstitution::kReplaced : ESubstitution::kUnchanged;
}

} // namespace Vesk::Containers
