#pragma once

#include "audio/plugin/midicontrol/CMIDILearnerBase.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"

namespace Vesk::Audio::Plugin {

// Learns a parameter's MIDI control setting (channel, type and number) from the messages a
// MIDI device sends; the MIDI enable switch is left alone. Main thread only; the message and
// the setting must outlive the learner.
class CMIDILearner : public CMIDILearnerBase {
public:
    CMIDILearner(IConstMIDICCMessage& message, IMIDICCSetting& setting, bool stopAfterLearning);
    ~CMIDILearner() override = default;

private:
    void Learn(const IConstMIDICCMessage& message) override;

    IMIDICCSetting* m_setting;
};

} // namespace Vesk::Audio::Plugin
