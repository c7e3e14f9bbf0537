#pragma once

#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Audio::Plugin {

// What the two MIDI learners share: while enabled, each change of the watched message is
// learnt into a setting (by the derived class); a one-shot learner switches itself off after
// the first message it sees. Main thread only: the message's changed event must fire there
// (the timer proxy's does). The message must outlive the learner.
class CMIDILearnerBase : public virtual Core::IEnable {
public:
    CMIDILearnerBase(const CMIDILearnerBase&) = delete;
    CMIDILearnerBase& operator=(const CMIDILearnerBase&) = delete;
    ~CMIDILearnerBase() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enabledEvent; }
    void SetEnabled(bool enabled) override;

protected:
    // Disabled; listens to the message's changed event.
    CMIDILearnerBase(IConstMIDICCMessage& message, bool stopAfterLearning);

    // Copies what the message holds into the setting.
    virtual void Learn(const IConstMIDICCMessage& message) = 0;

private:
    void OnMessageChanged();

    bool m_stopAfterLearning;
    IConstMIDICCMessage* m_message;
    Core::TCommand<CMIDILearnerBase> m_learningStep;
    bool m_enabled = false;
    Core::CEventProvider m_enabledEvent;
};

} // namespace Vesk::Audio::Plugin
