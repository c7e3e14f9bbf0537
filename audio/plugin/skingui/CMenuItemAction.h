#pragma once
// An item of one of the editor's menus: an action titled as the item that runs a function. The
// menu that shows it owns it; nothing of it outlives the menu. Main thread.
#include <functional>
#include <utility>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CAction.h"

namespace Vesk::Audio::Plugin {

class CMenuItemAction : public DataModel::Objects::CAction {
public:
    CMenuItemAction(const char* title, std::function<void()> run) : CAction(&m_command, false), m_run(std::move(run))
    {
        GetInfoRecord().SetName(title);
    }
    CMenuItemAction(const CMenuItemAction&) = delete;
    CMenuItemAction& operator=(const CMenuItemAction&) = delete;
    ~CMenuItemAction() override = default;

private:
    void Run()
    {
        if (m_run)
            m_run();
    }

    std::function<void()> m_run;
    Core::TCommand<CMenuItemAction> m_command{this, &CMenuItemAction::Run};
};

} // namespace Vesk::Audio::Plugin
