/*
 * Keeps custom action factories by name and passes them on between registries and models. Copying
 * clones the factories and sends each clone through AddActionFactory, so the rules for names and
 * ownership sit in one place. Exporting instead hands out the registry's own objects. Entries live
 * on the heap behind the map, and Find returns a pointer to one that lasts until the entry is
 * removed or the registry is cleared or destroyed.
 */
#include "framework/appengine/model/CActionFactoryRegistry.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/appengine/model/ICustomAppModel.h"

namespace Vesk::AppEngine {

CActionFactoryRegistry::CActionFactoryRegistry(const CActionFactoryRegistry& source)
{
    CopyActionFactories(source);
}

bool CActionFactoryRegistry::AddActionFactory(const char* name, ICustomActionFactory* factory, bool owned,
                                              CSkinModelFactory* creatingFactory)
{
    // Held first, so that a refused factory handed over goes on every path.
    Core::TOwnership<ICustomActionFactory> held(factory, owned);
    // The checks come before the map is touched, so a refusal leaves the earlier entry of that
    // name as it was.
    if (factory == nullptr || name == nullptr || *name == '\0' || m_entries.find(std::string_view(name)) != m_entries.end())
        return false;
    auto entry = std::make_unique<SActionFactoryEntry>();
    entry->name = name;
    entry->factory = std::move(held);
    entry->creatingFactory = creatingFactory;
    // The key is copied from the entry before the entry's pointer moves into the map, as a pair
    // builds its first member first.
    m_entries.emplace(entry->name, std::move(entry));
    return true;
}

bool CActionFactoryRegistry::RemoveActionFactory(const char* name)
{
    if (name == nullptr)
        return false;
    const auto found = m_entries.find(std::string_view(name));
    if (found == m_entries.end())
        return false;
    // Pointers that Find returned for this name are dangling from here on.
    m_entries.erase(found);
    return true;
}

void CActionFactoryRegistry::CopyActionFactories(const CActionFactoryRegistry& source)
{
    for (const auto& [name, entry] : source.m_entries) {
        // If Clone answers null, AddActionFactory refuses it and the name is left out of this
        // registry. A name already present keeps its factory, and the clone is destroyed.
        if (entry->factory.Get() != nullptr)
            AddActionFactory(name.c_str(), entry->factory->Clone(), true, nullptr);
    }
}

void CActionFactoryRegistry::CopyActionFactoriesFor(const CActionFactoryRegistry& source, CSkinModelFactory& creatingFactory,
                                                    Core::IMessageLog* log)
{
    for (const auto& [name, entry] : source.m_entries) {
        if (entry->factory.Get() == nullptr)
            continue;
        ICustomActionFactory* clone = entry->factory->Clone();
        // The log is set before registration, so a clone never sits in the registry without it.
        if (clone != nullptr)
            clone->SetMessageLog(log);
        AddActionFactory(name.c_str(), clone, true, &creatingFactory);
    }
}

std::string CActionFactoryRegistry::DescribeTypes() const
{
    // The lines are written one after another into one text, sorted as views of it and copied out
    // once: a few blocks for the whole, not a few for every line.
    const auto typeName = [](const SActionFactoryEntry& entry) {
        const ICustomActionFactory* factory = entry.factory.Get();
        return factory != nullptr ? typeid(*factory).name() : "-";
    };
    std::size_t length = 0;
    // The 2 stands for the space and the line end: name "Open" with type "T" takes 4 + 1 + 2 = 7
    // characters.
    for (const auto& [name, entry] : m_entries)
        length += name.size() + std::strlen(typeName(*entry)) + 2;
    std::string unsorted;
    unsorted.reserve(length);
    // Start and length are stored, not views, because the text is still growing at this point.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    lines.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries) {
        const std::size_t start = unsorted.size();
        unsorted.append(name).append(1, ' ').append(typeName(*entry)).append(1, '\n');
        lines.emplace_back(start, unsorted.size() - start);
    }
    const std::string_view all = unsorted;
    const auto line = [all](const std::pair<std::size_t, std::size_t>& at) { return all.substr(at.first, at.second); };
    // The map has no fixed order, so sorting is what makes the result the same for the same
    // entries.
    std::sort(lines.begin(), lines.end(), [&line](const auto& a, const auto& b) { return line(a) < line(b); });
    std::string text;
    text.reserve(length);
    for (const auto& at : lines)
        text.append(line(at));
    return text;
}

void CActionFactoryRegistry::NotifyPassStart() const
{
    // Factories are told in the map's order, which is unspecified, so none may rely on another
    // having been told first.
    for (const auto& [name, entry] : m_entries) {
        if (entry->factory.Get() != nullptr)
            entry->factory->OnPassStart();
    }
}

void CActionFactoryRegistry::ExportCustomActionFactories(ICustomAppModel& target) const
{
    for (const auto& [name, entry] : m_entries) {
        // The target gets the same objects, not clones, so these entries must stay for as long as
        // it uses them.
        if (entry->factory.Get() != nullptr)
            target.RegisterCustomActionFactory(name.c_str(), entry->factory.Get(), false);
    }
}

const SActionFactoryEntry* CActionFactoryRegistry::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_entries.find(std::string_view(name));
    // Adding other names later does not move the entry, because the map holds only a pointer to
    // it.
    return found != m_entries.end() ? found->second.get() : nullptr;
}

} // namespace Vesk::AppEngine
