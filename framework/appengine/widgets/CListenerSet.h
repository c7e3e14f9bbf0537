#pragma once
// The listeners a drawer adds to the events it follows at construction, each removed again when
// the set goes (so the set is declared after what it listens to). Main thread.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::DataModel::GUIWidgets {

class CListenerSet {
public:
    CListenerSet() = default;
    CListenerSet(const CListenerSet&) = delete;
    CListenerSet& operator=(const CListenerSet&) = delete;
    ~CListenerSet()
    {
        for (SEntry& entry : m_entries)
            entry.provider->RemoveListenerRef(*entry.command);
    }

    void Add(Core::IEventProvider& provider, std::function<void()> action)
    {
        m_entries.push_back({&provider, std::make_unique<CAction>(std::move(action))});
        provider.AddListenerRef(*m_entries.back().command);
    }

private:
    class CAction : public Core::ICommand {
    public:
        explicit CAction(std::function<void()> action) : m_action(std::move(action)) {}
        void Execute() override { m_action(); }

    private:
        std::function<void()> m_action;
    };
    struct SEntry {
        Core::IEventProvider* provider;
        std::unique_ptr<CAction> command;
    };
    std::vector<SEntry> m_entries;
};

} // namespace Vesk::DataModel::GUIWidgets
