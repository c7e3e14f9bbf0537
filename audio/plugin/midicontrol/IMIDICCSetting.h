#pragma once

#include "framework/core/events/IEventProvider.h"
#include "framework/datamodel/objects/EParamValueCurve.h"

namespace Vesk::Audio::Plugin {

// Which MIDI control drives (or is sent for) one parameter, and how the MIDI range maps onto
// the parameter. Settings are edited on the main thread and read by the core's MIDI processing
// on the audio thread: every getter and setter is indivisible on its own, so a change made
// while a block is processed may take effect field by field. Setters fire the changed event
// (on the calling thread) only on a change.
class IMIDICCSetting {
public:
    enum EEventTrigger : int {
        kCC = 0,
        kCC14Bit = 1,
        kNRPN = 2,
        kNoteVelocity = 3,
        kNoteOnOff = 4,
        kNote = 5,
        kPolyTouch = 6,
        kPitchBend = 7,
        kChannelTouch = 8,
        kEventTriggerCount = 9
    };

    virtual void SetMIDIEnabled(bool enabled) = 0;
    virtual bool IsMIDIEnabled() const = 0;
    virtual EEventTrigger GetType() const = 0;
    // Also holds the number to the new type's range.
    virtual void SetType(EEventTrigger type) = 0;
    // 1 to 16; 0 means any channel.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    // Held to the current type's range.
    virtual void SetNumber(int number) = 0;
    virtual void SetAutomationEnabled(bool enabled) = 0;
    virtual bool IsAutomationEnabled() const = 0;
    virtual DataModel::Objects::EParamValueCurve GetCurve() const = 0;
    virtual void SetCurve(DataModel::Objects::EParamValueCurve curve) = 0;
    // Parameter values (in the parameter's own range) at the two ends of the MIDI range.
    virtual double GetMin() const = 0;
    virtual void SetMin(double value) = 0;
    virtual double GetMax() const = 0;
    virtual void SetMax(double value) = 0;
    // Any thread (listener registration).
    virtual Core::IEventProvider* GetChangedEventProvider() = 0;
    virtual ~IMIDICCSetting() = default;
};

} // namespace Vesk::Audio::Plugin
