#include "framework/core/containers/SubstituteNames.h"

#include "framework/core/containers/CNamedAttributes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <memory_resource>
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

// The substitution of source into output (cleared first), candidate being room for the names
// looked for; output is complete only when kReplaced is returned.
template <class String>
ESubstitution SubstituteInto(const IConstNamedAttributes& names, const char* source, char delimiter, String& output,
                             String& candidate)
{
    output.clear();
    const char* open = delimiter != '\0' ? std::strchr(source, delimiter) : nullptr;
    if (open == nullptr)
        return ESubstitution::kUnchanged;
    const char* copiedUpTo = source;
    bool replaced = false;
    for (const char* close = std::strchr(open + 1, delimiter); close != nullptr;
         open = close, close = std::strchr(open + 1, delimiter)) {
        candidate.assign(open + 1, close);
        const char* value = names.GetValue(candidate.c_str());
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
    if (!AppendWithinCap(output, copiedUpTo, std::strlen(copiedUpTo)))
        return ESubstitution::kTooLong;
    return ESubstitution::kReplaced;
}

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
    // Into an empty set the names of from go without a look-up (they are distinct) and without a
    // copy: only the substituted values take room of into's.
    const bool empty = into.GetCount() == 0;
    if (empty)
        into.ReserveEntries(from.GetEntries().size(), kSubstitutedRoomBytes);
    else
        into.Reserve(from);
    // The substituted values of one element are built in room on the stack (the heap only past it):
    // every replayed element with a parameter comes here.
    std::array<std::byte, kScratchBytes> scratch;
    std::pmr::monotonic_buffer_resource room(scratch.data(), scratch.size());
    std::pmr::string output(&room);
    std::pmr::string candidate(&room);
    std::size_t length = 0;
    bool replaced = false;
    for (const CNamedAttributes::SEntry& entry : from.GetEntries()) {
        const char* value = entry.second;
        if (value != nullptr && std::strchr(value, delimiter) != nullptr) {
            const ESubstitution result = SubstituteInto(names, value, delimiter, output, candidate);
            if (result == ESubstitution::kTooLong)
                return result;
            if (result == ESubstitution::kReplaced) {
                length += output.size();
                replaced = true;
                value = output.c_str();
            }
        }
        if (empty)
            into.AppendShared(entry, value);
        else
            into.SetValue(entry.first, value);
    }
    if (produced != nullptr)
        *produced = length;
    return replaced ? ESubstitution::kReplaced : ESubstitution::kUnchanged;
}

} // namespace Vesk::Containers
