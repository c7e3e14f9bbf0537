/*
 * Keeps the pairs in a list ordered by use and an index from searched path to list position, both
 * changed together under one lock. A hit or a store moves its pair to the front, so the pair at
 * the back is the one to drop.
 */
#include "audio/pluginhost/common/CRelocatedPathsCache.h"

namespace Vesk::Audio::PluginHost {

CRelocatedPathsCache& CRelocatedPathsCache::Get()
{
    static CRelocatedPathsCache cache;
    return cache;
}

bool CRelocatedPathsCache::Find(const std::string& searched, std::string& found)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto at = m_index.find(searched);
    if (at == m_index.end())
        return false;
    // splice relinks the node without copying it, so the iterator held in the index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, at->second);
    found = at->second->second;
    return true;
}

void CRelocatedPathsCache::Insert(const std::string& searched, const std::string& found)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto at = m_index.find(searched);
    if (at != m_index.end()) {
        at->second->second = found;
        m_entries.splice(m_entries.begin(), m_entries, at->second);
        return;
    }
    m_entries.emplace_front(searched, found);
    m_index[searched] = m_entries.begin();
    while (m_entries.size() > kCapacity) {
        // The index entry goes first, as its key is read from the node that pop_back destroys.
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
}

std::size_t CRelocatedPathsCache::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

} // namespace Vesk::Audio::PluginHost
