#include "audio/midi/CMIDITargetMux.h"

namespace Vesk::Audio::MIDI {

bool CMIDITargetMux::ReceiveEvent(const IConstMIDIEvent& event)
{
    bool all = true;
    // The count is read again after each target: a target may shorten the list.
    for (int i = 0; i < m_targets.GetCount(); ++i) {
        IMIDITarget* target = m_targets[i];
        if (target != nullptr)
            all = target->ReceiveEvent(event) && all;
    }
    return all;
}

bool CMIDITargetMux::ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events)
{
    bool all = true;
    for (int i = 0; i < m_targets.GetCount(); ++i) {
        IMIDITarget* target = m_targets[i];
        if (target != nullptr)
            all = target->ReceiveEvents(events) && all;
    }
    return all;
}

} // namespace Vesk::Audio::MIDI
