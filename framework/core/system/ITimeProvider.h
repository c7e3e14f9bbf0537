#pragma once

namespace Vesk::System {

// A clock: audio sessions answer their stream time, MIDI sessions the time their events carry.
class ITimeProvider {
public:
    // Current time in seconds on this provider's own clock.
    virtual double GetTime() = 0;
    virtual ~ITimeProvider() = default;
};

} // namespace Vesk::System
