/*
 * Hooks three commands to a parameter's begin, change and end events and passes each event on as a
 * second command, run on the invoker's thread or at once without an invoker. The commands are
 * members, so the listener must outlive those it has posted.
 */
#include "audio/pluginhost/common/CParameterListener.h"

#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

CParameterListener::CParameterListener(DataModel::ICaptureParam* parameter, System::IThreadInvoker* invoker)
    : m_parameter(parameter), m_invoker(invoker)
{
    if (m_parameter == nullptr)
        return;
    m_parameter->GetBeginCaptureEventProvider().AddListenerRef(m_begin);
    m_parameter->GetValueChangedEventProvider().AddListenerRef(m_changed);
    m_parameter->GetEndCaptureEventProvider().AddListenerRef(m_end);
}

CParameterListener::~CParameterListener()
{
    // Qualified, since a destructor does not dispatch to a derived override anyway.
    CParameterListener::Detach();
}

void CParameterListener::Detach()
{
    if (m_parameter == nullptr)
        return;
    m_parameter->GetBeginCaptureEventProvider().RemoveListenerRef(m_begin);
    m_parameter->GetValueChangedEventProvider().RemoveListenerRef(m_changed);
    m_parameter->GetEndCaptureEventProvider().RemoveListenerRef(m_end);
    // A null parameter marks the listener as detached, so a second call does nothing.
    m_parameter = nullptr;
}

void CParameterListener::OnBeginCapture()
{
    PostBeginCaptureInModel();
}

void CParameterListener::OnValueChanged()
{
    PostValueChangedInModel();
}

void CParameterListener::OnEndCapture()
{
    PostEndCaptureInModel();
}

void CParameterListener::Post(Core::ICommand& command)
{
    if (!m_active.load())
        return;
    if (m_invoker == nullptr)
        command.Execute();
    else
        (void)m_invoker->Post(&command, false);
}

} // namespace Vesk::Audio::PluginHost
