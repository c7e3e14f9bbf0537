#pragma once
#include <initializer_list>
#include <vector>

#include "audio/midi/CMIDIEvent.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::TestSupport::MIDI {

// An event of the given bytes (at most four), length, time and port.
inline Audio::MIDI::CMIDIEvent MakeEvent(std::initializer_list<int> bytes, int length = 3, double time = 0.0, int port = -1)
{
    Audio::MIDI::CMIDIEvent event;
    int i = 0;
    for (int b : bytes)
        event.GetMutableData()[i++] = static_cast<unsigned char>(b);
    event.SetSize(length);
    event.SetTime(time);
    event.SetPort(port);
    return event;
}

// The times of the events, in their order.
inline std::vector<double> EventTimes(const Containers::IConstVector<Audio::MIDI::IConstMIDIEvent>& events)
{
    std::vector<double> times;
    for (int i = 0; i < events.GetCount(); ++i)
        times.push_back(events.GetAt(i).GetTime());
    return times;
}

} // namespace Vesk::TestSupport::MIDI
