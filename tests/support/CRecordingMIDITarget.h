/*
 * Turns incoming MIDI events into short texts that a test can compare, kept in order of arrival
 * until Take empties the list.
 */
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"

namespace Vesk::TestSupport::MIDI {

// Records every event as "B0 B1 ..@time" (the bytes its length covers, in hex).
class CRecordingTarget : public Audio::MIDI::IMIDITarget {
public:
    bool ReceiveEvent(const Audio::MIDI::IConstMIDIEvent& event) override
    {
        std::string text;
        char part[16];
        for (int i = 0; i < event.GetSize(); ++i) {
            std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", event.GetData()[i]);
            text += part;
        }
        std::snprintf(part, sizeof part, "@%g", event.GetTime());
        text += part;
        events.push_back(text);
        return true;
    }
    bool ReceiveEvents(const Containers::IConstVector<Audio::MIDI::IConstMIDIEvent>& list) override
    {
        // Goes through ReceiveEvent, so a batch leaves the same texts as single events.
        for (int i = 0; i < list.GetCount(); ++i)
            ReceiveEvent(list.GetAt(i));
        return true;
    }
    std::vector<std::string> Take()
    {
        // The swap leaves events empty, so the next Take gives only what came later.
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<std::string> events;
};

} // namespace Vesk::TestSupport::MIDI
