#include "framework/appengine/model/CActionTrigger.h"

namespace Vesk::AppEngine {

CActionTrigger::CActionTrigger(System::IThreadInvoker* threadInvoker, Core::ICapture* userCapture)
    : m_threadInvoker(threadInvoker), m_userCapture(userCapture)
{
}

CActionTrigger::~CActionTrigger()
{
    Disconnect();
}

void CActionTrigger::Disconnect()
{
    SetEventProvider(nullptr);
    m_action = nullptr;
    if (m_userCapture == nullptr)
        return;
    for (; m_captureCount > 0; --m_captureCount)
        m_userCapture->EndCapture();
}

void CActionTrigger::Pause(bool pause)
{
    if (pause == m_paused)
        return;
    m_paused = pause;
    if (!pause && m_pending) {
        m_pending = false;
        Execute();
    }
}

void CActionTrigger::Execute()
{
    if (m_threadInvoker != nullptr && !m_threadInvoker->IsInvokerThread()) {
        // A refused post loses this event, as a refused asynchronous run does.
        (void)m_lifeline.Post(*m_threadInvoker, &CActionTrigger::ExecuteOnModelThread);
        return;
    }
    ExecuteOnModelThread();
}

void CActionTrigger::SetEventProvider(Core::IEventProvider* provider)
{
    if (m_eventProvider != nullptr)
        m_eventProvider->RemoveListenerRef(*this);
    m_eventProvider = provider;
    if (provider != nullptr)
        provider->AddListenerRef(*this);
}

void CActionTrigger::SetAction(DataModel::Objects::IConstAction* action)
{
    m_action = action;
}

void CActionTrigger::ExecuteOnModelThread()
{
    if (m_paused) {
        m_pending = true;
        return;
    }
    if (!ConditionHolds())
        return;
    TakeUserCapture();
    if (m_asynchronous && m_threadInvoker != nullptr) {
        if (!m_lifeline.Post(*m_threadInvoker, &CActionTrigger::RunPosted))
            ReleaseOneCapture();
        return;
    }
    RunAction();
}

void CActionTrigger::RunPosted()
{
    RunAction();
}

bool CActionTrigger::ConditionHolds() const
{
    // Only an exact 0 stops the trigger: NaN compares unequal and lets it fire.
    return m_condition == nullptr || m_condition->GetValue() != 0.0;
}

void CActionTrigger::TakeUserCapture()
{
    if (m_userCapture == nullptr || !m_userCapture->IsCapturing())
        return;
    ++m_captureCount;
    m_userCapture->BeginCapture();
}

void CActionTrigger::ReleaseOneCapture()
{
    if (m_userCapture == nullptr || m_captureCount <= 0)
        return;
    --m_captureCount;
    m_userCapture->EndCapture();
}

void CActionTrigger::RunAction()
{
    if (m_paused) {
        // Taking the capture may have paused the model. The action runs once on resuming, under
        // the capture of that moment: the one taken for this event is not kept meanwhile.
        m_pending = true;
        ReleaseOneCapture();
        return;
    }
    if (m_action != nullptr)
        m_action->Execute();
    ReleaseOneCapture();
}

} // namespace Vesk::AppEngine
