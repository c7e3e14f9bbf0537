#include "framework/core/containers/SubstituteNames.h"

#include "framework/core/containers/INamedAttributes.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Containers {

bool SubstituteNames(const IConstNamedAttributes& names, Core::CCharString& text, char delimiter)
{
    const char* source = text.GetString();
    const char* open = delimiter != '\0' ? std::strchr(source, delimiter) : nullptr;
    if (open == nullptr)
        return false;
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
        if (open >= copiedUpTo)
            output.append(copiedUpTo, open);
        output.append(value);
        copiedUpTo = close + 1;
        replaced = true;
    }
    if (!replaced)
        return false;
    output.append(copiedUpTo);
    text.SetString(output.c_str());
    return true;
}

bool SubstituteAttributeNames(const IConstNamedAttributes& names, INamedAttributes& attributes, char delimiter)
{
    if (attributes.GetCount() == 0)
        return false;
    // Collected first: storing a value while the iterators walk is not allowed.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changed;
    std::unique_ptr<IConstValueIterator<const char*>> keys(attributes.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (keys->First(), values->First(); !keys->IsEnd() && !values->IsEnd(); keys->Next(), values->Next()) {
        if (values->GetValue() == nullptr || std::strchr(values->GetValue(), delimiter) == nullptr)
            continue;
        Core::CCharString value(values->GetValue());
        if (SubstituteNames(names, value, delimiter))
            changed.emplace_back(Core::CCharString(keys->GetValue()), std::move(value));
    }
    for (const auto& entry : changed)
        attributes.SetValue(entry.first.GetString(), entry.second.GetString());
    return !changed.empty();
}

} // namespace Vesk::Containers
