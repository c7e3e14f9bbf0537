/*
 * Queues audio unit events per listener and hands them to callbacks when the main run loop is
 * pumped. AUEventListenerNotify matches an event against each listener's registrations and puts a
 * copy in that listener's queue; RunLoopRunPending later takes out the queues that are due and
 * calls the procedures. The listener list, the registrations and the queues share the run loop's
 * one lock, which is released before a callback runs.
 */
#include "platform/audiounit/AUEventListener.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace Vesk::Platform::AU {

const char* const kCFRunLoopDefaultMode = "kCFRunLoopDefaultMode";

namespace {

using Clock = std::chrono::steady_clock;

// Compares type and target, reading only the union member that the type selects; value changes and
// gestures both use mParameter. The same parameter on elements 0 and 1 makes two different
// targets.
bool SameTarget(const AudioUnitEvent& a, const AudioUnitEvent& b)
{
    if (a.mEventType != b.mEventType)
        return false;
    if (a.mEventType == kAudioUnitEvent_PropertyChange)
        return a.mArgument.mProperty.mAudioUnit == b.mArgument.mProperty.mAudioUnit &&
               a.mArgument.mProperty.mPropertyID == b.mArgument.mProperty.mPropertyID &&
               a.mArgument.mProperty.mScope == b.mArgument.mProperty.mScope &&
               a.mArgument.mProperty.mElement == b.mArgument.mProperty.mElement;
    return a.mArgument.mParameter.mAudioUnit == b.mArgument.mParameter.mAudioUnit &&
           a.mArgument.mParameter.mParameterID == b.mArgument.mParameter.mParameterID &&
           a.mArgument.mParameter.mScope == b.mArgument.mParameter.mScope &&
           a.mArgument.mParameter.mElement == b.mArgument.mParameter.mElement;
}

struct CRegistration {
    void* object;
    AudioUnitEvent event;
};

} // namespace

} // namespace Vesk::Platform::AU

struct Vesk::Platform::AU::OpaqueAUListener {
    AUEventListenerProc proc = nullptr;
    void* refCon = nullptr;
    Clock::duration interval{};
    // Starts at the clock's epoch, so a listener's first events do not wait for an interval.
    Clock::time_point nextDelivery{};
    std::vector<CRegistration> registrations;
    std::vector<AudioUnitEvent> queued;
};

struct Vesk::Platform::AU::OpaqueRunLoop {
    std::mutex lock;
    std::vector<OpaqueAUListener*> listeners;
};

struct Vesk::Platform::AU::OpaqueEventLoop {
    OpaqueRunLoop runLoop;
};

namespace Vesk::Platform::AU {

namespace {

OpaqueEventLoop& MainLoop()
{
    static auto* loop = new OpaqueEventLoop;
    return *loop;
}

} // namespace

EventLoopRef GetMainEventLoop()
{
    return &MainLoop();
}

CFRunLoopRef GetCFRunLoopFromEventLoop(EventLoopRef loop)
{
    return loop ? &loop->runLoop : nullptr;
}

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* refCon, CFRunLoopRef loop, const char* mode,
                               float notificationInterval, float granularity, AUEventListenerRef* outListener)
{
    (void)granularity;
    // Only the main run loop is accepted, because the functions that change or notify listeners
    // take that loop's lock.
    if (!proc || !loop || !mode || !outListener || loop != &MainLoop().runLoop)
        return kAudio_ParamError;
    auto* listener = new OpaqueAUListener;
    listener->proc = proc;
    listener->refCon = refCon;
    // Zero, negative and NaN intervals become 0, which makes a filled queue due at every pump.
    listener->interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(notificationInterval > 0 ? notificationInterval : 0));
    std::lock_guard<std::mutex> guard(loop->lock);
    loop->listeners.push_back(listener);
    *outListener = listener;
    return noErr;
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event)
{
    if (!listener || !event)
        return kAudio_ParamError;
    std::lock_guard<std::mutex> guard(MainLoop().runLoop.lock);
    listener->registrations.push_back({object, *event});
    return noErr;
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event)
{
    if (!listener || !event)
        return kAudio_ParamError;
    std::lock_guard<std::mutex> guard(MainLoop().runLoop.lock);
    auto& list = listener->registrations;
    // Erases the first match only, so a pair registered twice must be removed twice.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->object == object && SameTarget(it->event, *event)) {
            list.erase(it);
            return noErr;
        }
    }
    return kAudio_ParamError;
}

OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject, const AudioUnitEvent* event)
{
    if (!event)
        return kAudio_ParamError;
    OpaqueRunLoop& loop = MainLoop().runLoop;
    std::lock_guard<std::mutex> guard(loop.lock);
    for (OpaqueAUListener* listener : loop.listeners) {
        for (const CRegistration& registration : listener->registrations) {
            if (!SameTarget(registration.event, *event))
                continue;
            // Skips only the sender's own registration; the same listener registered with another
            // object still gets the event.
            if (listener == sendingListener && registration.object == sendingObject)
                continue;
            bool folded = false;
            // Only value changes fold: three changes of one parameter between deliveries leave one
            // queued event, at the place of the first. Gesture begins and ends each keep their own
            // entry, so none is lost from a pair.
            if (event->mEventType == kAudioUnitEvent_ParameterValueChange) {
                for (AudioUnitEvent& queued : listener->queued)
                    folded = folded || SameTarget(queued, *event);
            }
            if (!folded)
                listener->queued.push_back(*event);
            // A listener gets one copy, however many of its registrations match.
            break;
        }
    }
    return noErr;
}

OSStatus AUListenerDispose(AUEventListenerRef listener)
{
    if (!listener)
        return kAudio_ParamError;
    OpaqueRunLoop& loop = MainLoop().runLoop;
    {
        std::lock_guard<std::mutex> guard(loop.lock);
        auto& list = loop.listeners;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == listener) {
                list.erase(it);
                break;
            }
        }
    }
    // Already unlinked under the lock, so a notifying thread can no longer find it in the list.
    // Its queued events go with it.
    delete listener;
    return noErr;
}

namespace {

struct CDue {
    OpaqueAUListener* listener;
    AudioUnitEvent event;
};

// What is due now; value changes carry the parameter's current value.
std::vector<CDue> TakeDue(OpaqueRunLoop& loop)
{
    std::vector<CDue> due;
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> guard(loop.lock);
    for (OpaqueAUListener* listener : loop.listeners) {
        if (listener->queued.empty() || now < listener->nextDelivery)
            continue;
        for (const AudioUnitEvent& event : listener->queued)
            due.push_back({listener, event});
        listener->queued.clear();
        // With an interval of 0.05 s, a delivery at 1.00 s holds back events queued at 1.01 s
        // until the first pump at or after 1.05 s.
        listener->nextDelivery = now + listener->interval;
    }
    return due;
}

// Compares addresses without dereferencing them, so it can be asked about a listener that is
// already deleted.
bool IsListening(OpaqueRunLoop& loop, OpaqueAUListener* listener)
{
    std::lock_guard<std::mutex> guard(loop.lock);
    for (OpaqueAUListener* each : loop.listeners)
        if (each == listener)
            return true;
    return false;
}

} // namespace

int RunLoopRunPending(CFRunLoopRef loop)
{
    if (!loop)
        return 0;
    // Copied out so that callbacks run without the lock and can notify or register in turn. Events
    // they queue wait for a later pump.
    std::vector<CDue> due = TakeDue(*loop);
    int delivered = 0;
    for (const CDue& item : due) {
        // A callback may dispose of another listener.
        if (!IsListening(*loop, item.listener))
            continue;
        // Property changes pass 0, since their union holds no parameter to read. For the rest the
        // value is read now and not when queued, which is why folding can drop the repeats.
        AudioUnitParameterValue value = 0;
        if (item.event.mEventType != kAudioUnitEvent_PropertyChange) {
            const AudioUnitParameter& p = item.event.mArgument.mParameter;
            (void)AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &value);
        }
        item.listener->proc(item.listener->refCon, nullptr, &item.event, AudioGetCurrentHostTime(), value);
        ++delivered;
    }
    return delivered;
}

} // namespace Vesk::Platform::AU
