/*
 * Routes a key to listeners grouped by filter. GetEvent creates a group's provider on demand,
 * AcceptsKeyEvent tests whether some group wants the key, and Notify delivers it. The last two
 * also erase groups without listeners.
 */
#include "framework/gui/input/CKeyEventsManager.h"
#include <utility>
#include <vector>

namespace Vesk::GUI {

CKeyEventsManager::~CKeyEventsManager() = default;

Core::TIArgEventProvider<const IKeyEvent&>* CKeyEventsManager::GetEvent(IKeyEventFilter* filter)
{
    auto& provider = m_providers[filter];
    if (!provider)
        provider = std::make_unique<Provider>();
    // Valid until the entry is pruned, so attach a listener before the next key arrives. Rehashing
    // does not move the provider, since the map holds only a pointer to it.
    return provider.get();
}

template <class Visitor>
bool CKeyEventsManager::Walk(const IKeyEvent& event, Visitor visitor)
{
    for (auto it = m_providers.begin(); it != m_providers.end();) {
        // Tested before the filter is used, so a filter without listeners is not called.
        if (!it->second || !it->second->HasListeners()) {
            it = m_providers.erase(it);
            continue;
        }
        // The entry may go while its listeners run: hold what is needed first.
        IKeyEventFilter* filter = it->first;
        Provider* provider = it->second.get();
        ++it;
        if ((!filter || filter->AcceptsKeyEvent(event)) && visitor(*provider))
            return true;
    }
    return false;
}

bool CKeyEventsManager::AcceptsKeyEvent(const IKeyEvent& event)
{
    return Walk(event, [](Provider&) { return true; });
}

void CKeyEventsManager::Notify(const IKeyEvent& event)
{
    // Listeners may register new filters, which may rehash the map: take the live entries first.
    std::vector<std::pair<IKeyEventFilter*, Provider*>> live;
    for (auto it = m_providers.begin(); it != m_providers.end();) {
        if (!it->second || !it->second->HasListeners()) {
            it = m_providers.erase(it);
            continue;
        }
        live.emplace_back(it->first, it->second.get());
        ++it;
    }
    // Entries added by a listener during this loop do not receive the current key.
    for (auto [filter, provider] : live)
        if (!filter || filter->AcceptsKeyEvent(event))
            provider->Notify(event);
}

} // namespace Vesk::GUI
