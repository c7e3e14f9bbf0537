#pragma once
// "PasteObject": replaces a model object with what the application's clipboard holds
// (CObjectDataReceiver); a failed paste shows the "Paste Error" box. While connected, the
// parameter "<id>.enabled" (when the skin has one) follows whether a paste is possible: checked
// every 500 ms, rewritten only after the clipboard's change count moved. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CObjectDataReceiver.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::AppEngine::GUIActions {

class CPasteObjectAction : public CBaseCustomAction {
public:
    explicit CPasteObjectAction(const Containers::IConstNamedAttributes& attributes);
    ~CPasteObjectAction() override;

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    static constexpr int kEnableCheckPeriodMs = 500;

private:
    void CheckEnable();

    std::string m_enableParamId;
    CObjectDataReceiver m_receiver;
    DataModel::ICaptureParam* m_enableParam = nullptr;
    long m_lastChangeCount = -1;
    System::ITimerProvider* m_timers = nullptr;
    std::string m_objectId;
    Core::TCommand<CPasteObjectAction> m_checkCommand{this, &CPasteObjectAction::CheckEnable};
    bool m_timerAdded = false;
};

class CPasteObjectActionFactory : public TCustomActionFactory<CPasteObjectActionFactory, CPasteObjectAction> {};

} // namespace Vesk::AppEngine::GUIActions
