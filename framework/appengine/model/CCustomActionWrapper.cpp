#include "framework/appengine/model/CCustomActionWrapper.h"

namespace Vesk::AppEngine {

CCustomActionWrapper::CCustomActionWrapper(ICustomAction* action) : m_action(action)
{
    SetCommand(&m_runCommand, false);
}

CCustomActionWrapper::~CCustomActionWrapper()
{
    StopListening();
    SetCommand(nullptr, false);
    m_action.reset();
}

void CCustomActionWrapper::Disconnect()
{
    StopListening();
    if (m_action != nullptr)
        m_action->Disconnect();
}

void CCustomActionWrapper::Run()
{
    if (m_action == nullptr)
        return;
    Core::IEventProvider* doneEvent = m_action->GetDoneEvent();
    if (doneEvent != nullptr && m_doneListener == nullptr) {
        m_doneListener = std::make_unique<Core::TCommand<CCustomActionWrapper>>(this, &CCustomActionWrapper::OnDone);
        m_doneEvent = doneEvent;
        doneEvent->AddListenerRef(*m_doneListener);
    }
    // Counted before the run, so that an action that is done before Execute returns balances.
    if (m_doneListener != nullptr) {
        ++m_outstanding;
        AddRunningWork(1);
    }
    m_action->Execute();
}

void CCustomActionWrapper::OnDone()
{
    // A done event without an execution of ours still waiting for it changes nothing.
    if (m_outstanding <= 0)
        return;
    --m_outstanding;
    AddRunningWork(-1);
}

void CCustomActionWrapper::StopListening()
{
    if (m_doneListener != nullptr && m_doneEvent != nullptr)
        m_doneEvent->RemoveListenerRef(*m_doneListener);
    m_doneListener.reset();
    m_doneEvent = nullptr;
}

} // namespace Vesk::AppEngine
