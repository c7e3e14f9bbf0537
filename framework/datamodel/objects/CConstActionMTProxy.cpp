#include "framework/datamodel/objects/CConstActionMTProxy.h"

#include <mutex>

namespace Vesk::DataModel::Objects {

CConstActionMTProxy::CConstActionMTProxy(IConstAction& source, System::IThreadInvoker* proxyInvoker,
                                         System::IThreadInvoker* sourceInvoker)
    : m_incrementRunning(this, &CConstActionMTProxy::IncrementRunning),
      m_decrementRunning(this, &CConstActionMTProxy::DecrementRunning),
      m_update(static_cast<IProxyValueUpdate*>(this), &IProxyValueUpdate::UpdateValue),
      m_copyInfo(this, &CConstActionMTProxy::CopyInfo), m_readEnabled(this, &CConstActionMTProxy::ReadEnabled),
      m_runSource(this, &CConstActionMTProxy::RunSource), m_onRunningChanged(this, &CConstActionMTProxy::OnSourceRunningChanged),
      m_onEnableChanged(this, &CConstActionMTProxy::OnSourceEnableChanged),
      m_onInfoChanged(this, &CConstActionMTProxy::OnSourceInfoChanged), m_proxyInvoker(proxyInvoker),
      m_sourceInvoker(sourceInvoker), m_source(&source)
{
    Core::TCommand<CConstActionMTProxy> connect(this, &CConstActionMTProxy::Connect);
    m_sourceInvoker->Invoke(&connect, false);
    if (m_running != 0)
        m_runningChanged.Notify();
}

CConstActionMTProxy::~CConstActionMTProxy()
{
    m_poster.Cancel();
    Core::TCommand<CConstActionMTProxy> disconnect(this, &CConstActionMTProxy::Disconnect);
    m_sourceInvoker->Invoke(&disconnect, false);
}

void CConstActionMTProxy::Connect()
{
    m_source->GetRunningChangedEvent().AddListenerRef(m_onRunningChanged);
    if (Core::IEventProvider* enableEvent = m_source->GetEnableEventProvider())
        enableEvent->AddListenerRef(m_onEnableChanged);
    m_source->GetActionInfo().GetEventProvider().AddListenerRef(m_onInfoChanged);
    CopyInfo();
    if (m_source->IsRunning())
        ++m_running;
}

void CConstActionMTProxy::Disconnect()
{
    m_source->GetRunningChangedEvent().RemoveListenerRef(m_onRunningChanged);
    if (Core::IEventProvider* enableEvent = m_source->GetEnableEventProvider())
        enableEvent->RemoveListenerRef(m_onEnableChanged);
    m_source->GetActionInfo().GetEventProvider().RemoveListenerRef(m_onInfoChanged);
}

void CConstActionMTProxy::CopyInfo()
{
    // Source side. The copy owns a clone of the metadata, so nothing the proxy hands out points
    // into the source's record.
    m_infoDirty.store(false);
    auto& events = dynamic_cast<Core::CEventProvider&>(m_info.GetEventProvider());
    events.SetEnabled(false);
    m_info.CopyFrom(m_source->GetActionInfo());
    events.SetEnabled(true);
}

void CConstActionMTProxy::ReadEnabled()
{
    m_enableDirty.store(false);
    m_sourceEnabled = m_source->IsEnabled();
}

void CConstActionMTProxy::RunSource()
{
    m_ownExecution.store(true);
    m_source->Execute();
    m_ownExecution.store(false);
}

void CConstActionMTProxy::IncrementRunning()
{
    if (m_running++ == 0)
        m_runningChanged.Notify();
}

void CConstActionMTProxy::DecrementRunning()
{
    if (m_running == 0)
        return; // a stop whose start was counted before the proxy existed
    if (--m_running == 0)
        m_runningChanged.Notify();
}

void CConstActionMTProxy::OnSourceRunningChanged()
{
    if (m_proxyInvoker == nullptr || m_ownExecution.load())
        return;
    m_poster.Post(*m_proxyInvoker, m_source->IsRunning() ? m_incrementRunning : m_decrementRunning);
}

void CConstActionMTProxy::OnSourceEnableChanged()
{
    m_enableDirty.store(true);
    if (m_proxyInvoker != nullptr)
        m_poster.Post(*m_proxyInvoker, m_update, &m_updatePosted);
}

void CConstActionMTProxy::OnSourceInfoChanged()
{
    m_infoDirty.store(true);
    if (m_proxyInvoker != nullptr)
        m_poster.Post(*m_proxyInvoker, m_update, &m_updatePosted);
}

void CConstActionMTProxy::UpdateValue()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    if (!m_updatesEnabled.load())
        return;
    if (m_enableDirty.load()) {
        const bool was = m_enabled;
        m_sourceInvoker->Invoke(&m_readEnabled, false);
        m_enabled = m_sourceEnabled;
        if (m_enabled != was)
            m_enableChanged.Notify();
    }
    if (m_infoDirty.load()) {
        m_sourceInvoker->Invoke(&m_copyInfo, false);
        dynamic_cast<Core::CEventProvider&>(m_info.GetEventProvider()).Notify();
    }
}

void CConstActionMTProxy::EnableUpdates(bool enable)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_updatesEnabled.store(enable);
}

void CConstActionMTProxy::Execute()
{
    if (!m_enabled)
        return;
    if (m_running++ == 0)
        m_runningChanged.Notify();
    m_sourceInvoker->Invoke(&m_runSource, false);
    if (--m_running == 0)
        m_runningChanged.Notify();
}

} // namespace Vesk::DataModel::Objects
