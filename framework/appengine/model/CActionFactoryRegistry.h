#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/appengine/model/ICustomActionFactory.h"
#include "framework/core/core/TOwnership.h"

namespace Vesk::AppEngine {

class CSkinModelFactory;
class ICustomAppModel;

// One action type: its factory (owned or not) and the model factory in whose context its actions
// are made (null in a copied registry).
struct SActionFactoryEntry {
    std::string name;
    Core::TOwnership<ICustomActionFactory> factory;
    CSkinModelFactory* creatingFactory = nullptr;
};

// Action types by name (exact, case-sensitive); the first registration of a name wins. Owned
// factories go with their entries. Used on the thread that builds the skin model.
class CActionFactoryRegistry {
public:
    CActionFactoryRegistry() = default;
    // A clone (owned, without creating factory) of every factory of the source.
    CActionFactoryRegistry(const CActionFactoryRegistry& source);
    CActionFactoryRegistry& operator=(const CActionFactoryRegistry&) = delete;

    // False for a null factory, a null, empty or taken name; a factory handed over (owned) is
    // then destroyed.
    bool AddActionFactory(const char* name, ICustomActionFactory* factory, bool owned, CSkinModelFactory* creatingFactory);
    // Removes the entry, destroying an owned factory; false when absent.
    bool RemoveActionFactory(const char* name);
    // Adds a clone of every factory of the source (owned, without creating factory).
    void CopyActionFactories(const CActionFactoryRegistry& source);
    // The same, each clone made by creatingFactory and logging to log, as factories registered
    // with that model factory are.
    void CopyActionFactoriesFor(const CActionFactoryRegistry& source, CSkinModelFactory& creatingFactory, Core::IMessageLog* log);
    // Registers every factory with the target as a custom type, not owned.
    void ExportCustomActionFactories(ICustomAppModel& target) const;
    // Tells every factory that a pass begins.
    void NotifyPassStart() const;
    [[nodiscard]] const SActionFactoryEntry* Find(const char* name) const;
    // Every entry's name and its factory's type, one a line, in name order.
    [[nodiscard]] std::string DescribeTypes() const;
    [[nodiscard]] std::size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, std::unique_ptr<SActionFactoryEntry>, SNameHash, std::equal_to<>> m_entries;
};

} // namespace Vesk::AppEngine
