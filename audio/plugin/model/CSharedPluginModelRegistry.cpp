/*
 * Shares one model among the users of a file path by counting them. Acquire either adds a user to
 * the existing entry or builds the model and registers it with one user; each successful call
 * needs one Release with the same path.
 */
#include "audio/plugin/model/CSharedPluginModelRegistry.h"

namespace Vesk::Audio::Plugin {

CSharedPluginModelRegistry& CSharedPluginModelRegistry::Get()
{
    static CSharedPluginModelRegistry registry;
    return registry;
}

IPluginSkinModel* CSharedPluginModelRegistry::Acquire(const std::string& path, const Factory& factory)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(path);
    if (found != m_entries.end()) {
        ++found->second->users;
        found->second->usersChanged.Notify();
        return found->second->model.get();
    }
    // The mutex is not recursive, so the factory runs unlocked and may use the registry itself.
    lock.unlock();
    std::unique_ptr<IPluginSkinModel> model = factory();
    if (model == nullptr)
        return nullptr;
    auto entry = std::make_unique<CEntry>();
    entry->model = std::move(model);
    entry->users = 1;
    // Entries are held by pointer, so this address stays valid when the map rehashes.
    IPluginSkinModel* result = entry->model.get();
    lock.lock();
    m_entries.emplace(path, std::move(entry));
    return result;
}

void CSharedPluginModelRegistry::Release(const std::string& path)
{
    std::unique_ptr<CEntry> last;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_entries.find(path);
        if (found == m_entries.end())
            return;
        --found->second->users;
        found->second->usersChanged.Notify();
        if (found->second->users == 0) {
            // Moved out before the erase, which would otherwise destroy the model while the lock
            // is held.
            last = std::move(found->second);
            m_entries.erase(found);
        }
    }
    // The model goes outside the lock: its destruction may save its state.
}

int CSharedPluginModelRegistry::GetUserCount(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(path);
    return found == m_entries.end() ? 0 : found->second->users;
}

} // namespace Vesk::Audio::Plugin
