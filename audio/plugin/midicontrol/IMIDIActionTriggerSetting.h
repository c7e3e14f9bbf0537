#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

// The MIDI control change or note that fires one core action. Edited on the main thread, read
// on the audio thread; each getter and setter is indivisible on its own. Setters fire the
// changed event (on the calling thread) only on a change and check no range.
class IMIDIActionTriggerSetting {
public:
    enum EEventTrigger : int { kCC = 0, kNoteOn = 1 };

    virtual void SetMIDIEnabled(bool enabled) = 0;
    virtual bool IsMIDIEnabled() const = 0;
    virtual EEventTrigger GetType() const = 0;
    virtual void SetType(EEventTrigger type) = 0;
    // 1 to 16; 0 means any channel.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    // Any thread (listener registration).
    virtual Core::IEventProvider* GetChangedEventProvider() = 0;
    virtual ~IMIDIActionTriggerSetting() = default;
};

} // namespace Vesk::Audio::Plugin
