#pragma once
// Parameter event listeners and the main run loop they deliver on.
//
// AUEventListenerNotify may be called from any thread (the audio thread
// included: it only queues under a short lock). Events are delivered when
// the main run loop is pumped (RunLoopRunPending, main thread): a listener
// gets its queued events at most once per notification interval, value
// changes of one parameter folded into the latest.
#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Platform::AU {

enum : uint32_t {
    kAudioUnitEvent_ParameterValueChange = 0,
    kAudioUnitEvent_BeginParameterChangeGesture = 1,
    kAudioUnitEvent_EndParameterChangeGesture = 2,
    kAudioUnitEvent_PropertyChange = 3,
};

struct AudioUnitParameter {
    AudioUnit mAudioUnit;
    AudioUnitParameterID mParameterID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitProperty {
    AudioUnit mAudioUnit;
    AudioUnitPropertyID mPropertyID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitEvent {
    uint32_t mEventType;
    union {
        AudioUnitParameter mParameter;
        AudioUnitProperty mProperty;
    } mArgument;
};

using AUEventListenerRef = struct OpaqueAUListener*;
using AUEventListenerProc = void (*)(void* refCon, void* object, const AudioUnitEvent* event, uint64_t eventHostTime,
                                     AudioUnitParameterValue parameterValue);
using CFRunLoopRef = struct OpaqueRunLoop*;
using EventLoopRef = struct OpaqueEventLoop*;

// The main event loop and its run loop (one of each in the process).
EventLoopRef GetMainEventLoop();
CFRunLoopRef GetCFRunLoopFromEventLoop(EventLoopRef loop);
// The mode name listeners are created with.
extern const char* const kCFRunLoopDefaultMode;

// Delivers what is due on loop; returns the number of events delivered.
// Main thread.
int RunLoopRunPending(CFRunLoopRef loop);

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* refCon, CFRunLoopRef loop, const char* mode,
                               float notificationInterval, float granularity, AUEventListenerRef* outListener);
OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event);
OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event);
// Queues event for every listener registered for it, except sendingListener
// when sendingObject is the object it registered with. Any thread.
OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject, const AudioUnitEvent* event);
// Main thread (never from inside its own callback).
OSStatus AUListenerDispose(AUEventListenerRef listener);

} // namespace Vesk::Platform::AU
