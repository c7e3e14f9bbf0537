#include "framework/core/containers/SubstituteNames.h"

#include "framework/core/containers/INamedAttributes.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Containers {

namespace {

// Appends [from, to) when the output stays within the cap.
bool AppendWithinCap(std::string& output, const char* from, std::size_t length)
{
    if (length > kMaxSubstitutedLength - output.size())
        return false;
    output.append(from, length);
    return true;
}

} // namespace

ESubstitution SubstituteNames(const IConstNamedAttributes& names, Core::CCharString& text, char delimiter)
{
    const char* source = text.GetString();
    const char* open = delimiter != '\0' ? std::strchr(source, delimiter) : nullptr;
    if (open == nullptr)
        return ESubstitution::kUnchanged;
    std::string output;
    std::string candidate;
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
    if (!AppendWithinCap(output, copiedUpTo, std::strlen(copiedUpTo)) || !text.SetString(output.c_str()))
        return ESubstitution::kTooLong;
    return ESubstitution::kReplaced;
}

ESubstitution SubstituteAttributeNames(const IConstNamedAttributes& names, INamedAttributes& attributes, char delimiter,
                                       std::size_t* produced)
{
    if (produced != nullptr)
        *produced = 0;
    if (attributes.GetCount() == 0)
        return ESubstitution::kUnchanged;
    // Collected first: storing a value while the iterators walk is not allowed.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changed;
    std::size_t length = 0;
    std::unique_ptr<IConstValueIterator<const char*>> keys(attributes.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (keys->First(), values->First(); !keys->IsEnd() && !values->IsEnd(); keys->Next(), values->Next()) {
        if (values->GetValue() == nullptr || std::strchr(values->GetValue(), delimiter) == nullptr)
            continue;
        Core::CCharString value(values->GetValue());
        const ESubstitution result = SubstituteNames(names, value, delimiter);
        if (result == ESubstitution::kTooLong)
            return result;
        if (result == ESubstitution::kReplaced) {
            length += static_cast<std::size_t>(value.GetLength());
            changed.emplace_back(Core::CCharString(keys->GetValue()), std::move(value));
        }
    }
    for (const auto& entry : changed)
        attributes.SetValue(entry.first.GetString(), entry.second.GetString());
    if (produced != nullptr)
        *produced = length;
    return changed.empty() ? ESubstitution::kUnchanged : ESubstitution::kReplaced;
}

} // namespace Vesk::Containers
