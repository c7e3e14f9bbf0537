#pragma once
// Quiets the libraries under the device layers while they probe the machine: the ALSA library
// (PortAudio's ALSA host API and PortMidi's sequencer) prints some sixty lines about sound cards
// and sequencers a machine does not have, and the JACK library two about a server that is not
// running. Those messages are dropped for the object's life; afterwards the JACK library's
// messages reach the standard error as before ("JACK: ..."), and the engine says in one line of
// its own what it misses. Any thread; one at a time.
namespace VeskExt::StandAlonePlugin {

class CQuietDeviceProbe {
public:
    CQuietDeviceProbe();
    ~CQuietDeviceProbe();
    CQuietDeviceProbe(const CQuietDeviceProbe&) = delete;
    CQuietDeviceProbe& operator=(const CQuietDeviceProbe&) = delete;
};

} // namespace VeskExt::StandAlonePlugin
