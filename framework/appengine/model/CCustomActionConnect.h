#pragma once

#include "framework/appengine/model/CLinkAppModel.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ICustomAction.h"

namespace Vesk::AppEngine {

// Connects a custom action to the skin's objects during linking (queued on the factory's link
// queue by the ACTION element): the action logs to the factory's log meanwhile. Main thread.
class CCustomActionConnect : public Core::TIReturnCommand<bool> {
public:
    // Neither is owned; both outlive the command (the factory runs and destroys its queue).
    CCustomActionConnect(CSkinModelFactory& factory, ICustomAction& action) : m_factory(factory), m_action(action) {}

    // The result of the action's Connect.
    bool Execute() override
    {
        CLinkAppModel model(m_factory.GetObjectsDictionary(), m_factory.GetSkinModel());
        Core::IMessageLog* previous = m_action.SetMessageLog(m_factory.GetMessageLog());
        const bool connected = m_action.Connect(model);
        m_action.SetMessageLog(previous);
        return connected;
    }

private:
    CSkinModelFactory& m_factory;
    ICustomAction& m_action;
};

} // namespace Vesk::AppEngine
