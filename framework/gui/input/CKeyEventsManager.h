#pragma once
#include "framework/core/events/TArgEventProvider.h"
#include "framework/gui/events/IKeyEventFilter.h"
#include <memory>
#include <unordered_map>

namespace Vesk::GUI {

// The filtered key listeners of one widget: each key filter (a null filter stands for every key)
// has an event provider; a filter whose provider has no listeners left is dropped at the next key
// that reaches the widget. Owns the providers, never the filters. Main thread.
class CKeyEventsManager : public IKeyEventFilter, public Core::TIArgNotify<const IKeyEvent&> {
public:
    CKeyEventsManager() = default;
    ~CKeyEventsManager() override;
    CKeyEventsManager(const CKeyEventsManager&) = delete;
    CKeyEventsManager& operator=(const CKeyEventsManager&) = delete;

    // True when a filter with listeners (null or accepting) takes the key; prunes on the way.
    bool AcceptsKeyEvent(const IKeyEvent& event) override;
    // The filter's provider, made on first demand; the same one on every later call.
    [[nodiscard]] Core::TIArgEventProvider<const IKeyEvent&>* GetEvent(IKeyEventFilter* filter);
    // Notifies every filter with listeners that is null or accepts the key; prunes on the way.
    void Notify(const IKeyEvent& event) override;

private:
    using Provider = Core::TArgEventProvider<const IKeyEvent&>;
    // Calls the visitor for each live entry (null filter or accepting), pruning dead ones; stops
    // when the visitor answers true. Answers whether it stopped.
    template <class Visitor>
    bool Walk(const IKeyEvent& event, Visitor visitor);

    std::unordered_map<IKeyEventFilter*, std::unique_ptr<Provider>> m_providers;
};

} // namespace Vesk::GUI
