/*
 * Builds an event from raw bytes, so that a test can spell out a message as status and data.
 */
#pragma once
// Short MIDI events for the plug-in tests.
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::Plugin::PluginTest {

inline MIDI::CMIDIEvent MakeEvent(unsigned char status, unsigned char data1, unsigned char data2, double time = 0.0, int size = 3)
{
    MIDI::CMIDIEvent event;
    unsigned char* data = event.GetMutableData();
    data[0] = status;
    data[1] = data1;
    data[2] = data2;
    // A program change passes 2 here, and data2 is then mere filler.
    event.SetSize(size);
    event.SetTime(time);
    return event;
}

} // namespace Vesk::Audio::Plugin::PluginTest
