#pragma once

#include "audio/plugin/midicontrol/CMIDILearnerBase.h"
#include "audio/plugin/midicontrol/IMIDIActionTriggerSetting.h"

namespace Vesk::Audio::Plugin {

// Learns an action trigger (channel, control change or note on, number) from the messages a
// MIDI device sends; other kinds change nothing and the MIDI enable switch is left alone.
// Main thread only; the message and the setting must outlive the learner.
class CMIDITriggerLearner : public CMIDILearnerBase {
public:
    CMIDITriggerLearner(IConstMIDICCMessage& message, IMIDIActionTriggerSetting& setting, bool stopAfterLearning);
    ~CMIDITriggerLearner() override = default;

private:
    void Learn(const IConstMIDICCMessage& message) override;

    IMIDIActionTriggerSetting* m_setting;
};

} // namespace Vesk::Audio::Plugin
