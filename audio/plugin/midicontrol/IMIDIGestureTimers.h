#pragma once

namespace Vesk::Audio::Plugin {

// The per-parameter gesture timers of the plug-in internals: MIDI control restarts a
// parameter's timer each time it sets the parameter, and the gesture ends when it runs out.
class IMIDIGestureTimers {
public:
    // Audio thread: no allocation, no lock.
    virtual void RestartGestureTimer(int paramIndex) noexcept = 0;
    virtual ~IMIDIGestureTimers() = default;
};

} // namespace Vesk::Audio::Plugin
