/*
 * Connects the message's changed event to the derived class's Learn. The listener stays registered
 * for the learner's whole life, and m_enabled alone decides whether a change is acted on.
 */
#include "audio/plugin/midicontrol/CMIDILearnerBase.h"

namespace Vesk::Audio::Plugin {

CMIDILearnerBase::CMIDILearnerBase(IConstMIDICCMessage& message, bool stopAfterLearning)
    : m_stopAfterLearning(stopAfterLearning), m_message(&message), m_learningStep(this, &CMIDILearnerBase::OnMessageChanged)
{
    m_message->GetChangedEventProvider()->AddListenerRef(m_learningStep);
}

CMIDILearnerBase::~CMIDILearnerBase()
{
    m_message->GetChangedEventProvider()->RemoveListenerRef(m_learningStep);
}

void CMIDILearnerBase::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_enabledEvent.Notify();
}

void CMIDILearnerBase::OnMessageChanged()
{
    if (!m_enabled)
        return;
    Learn(*m_message);
    // Comes after Learn, so listeners to the enable event find the setting already updated.
    if (m_stopAfterLearning)
        SetEnabled(false);
}

} // namespace Vesk::Audio::Plugin
