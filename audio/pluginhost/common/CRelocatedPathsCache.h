#pragma once

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace Vesk::Audio::PluginHost {

// Where plug-ins that had moved were found again: from a searched path to the path found, the
// least recently used pairs dropped beyond the capacity. Shared by the slot values of every
// format through Get. Any thread.
class CRelocatedPathsCache {
public:
    static constexpr std::size_t kCapacity = 100;

    // The process's cache, made on first use and kept until the process ends.
    static CRelocatedPathsCache& Get();

    // The path found for searched, which becomes the most recently used pair; false when none.
    [[nodiscard]] bool Find(const std::string& searched, std::string& found);
    // Stores (or replaces) the pair as the most recently used.
    void Insert(const std::string& searched, const std::string& found);
    [[nodiscard]] std::size_t GetCount() const;

private:
    using Entries = std::list<std::pair<std::string, std::string>>;

    mutable std::mutex m_lock;
    Entries m_entries; // most recently used first
    std::unordered_map<std::string, Entries::iterator> m_index;
};

} // namespace Vesk::Audio::PluginHost
