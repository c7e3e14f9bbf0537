/*
 * Checks the component registry, the dispatch of calls to a unit, and the event listeners.
 * Components come from a folder of test plug-ins and from ProbeFactory, which makes a tiny unit
 * holding a single value. Calls on an instance go through the probe's Lookup to ProbeGet and
 * ProbeSet, and disposing of the instance reaches Close, which frees the probe. The tests share
 * one registry and the counter g_closed, so each registers its probe under a subtype of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audiounit/AUEventListener.h"
#include "platform/audiounit/AudioUnit.h"

namespace AU = Vesk::Platform::AU;
namespace CF = Vesk::Platform::CF;

namespace {

// plugin has to stay the first member: the factory hands out its address, and the callbacks cast
// that same address back to CProbe.
struct CProbe {
    AU::AudioComponentPlugInInterface plugin{};
    int* closed = nullptr;
    float value = 0;
};

// Parameter, scope and element are ignored, so there is one value whatever is asked for.
AU::OSStatus ProbeGet(void* self, AU::AudioUnitParameterID, AU::AudioUnitScope, AU::AudioUnitElement,
                      AU::AudioUnitParameterValue* out)
{
    *out = static_cast<CProbe*>(self)->value;
    return AU::noErr;
}

AU::OSStatus ProbeSet(void* self, AU::AudioUnitParameterID, AU::AudioUnitScope, AU::AudioUnitElement,
                      AU::AudioUnitParameterValue v, uint32_t)
{
    static_cast<CProbe*>(self)->value = v;
    return AU::noErr;
}

// Counts closed probes over the whole process, so a test compares it with a value taken
// beforehand.
int g_closed = 0;

AU::AudioComponentPlugInInterface* ProbeFactory(const AU::AudioComponentDescription*)
{
    // Owned by the instance from here on; Close deletes it, so the pointer must not be used after
    // that.
    auto* probe = new CProbe;
    probe->plugin.Open = [](void*, AU::AudioComponentInstance) { return AU::noErr; };
    probe->plugin.Close = [](void* self) {
        ++g_closed;
        delete static_cast<CProbe*>(self);
        return AU::noErr;
    };
    // Returning null for other selectors is what lets a test see how a call the unit does not
    // offer is answered.
    probe->plugin.Lookup = [](int16_t selector) -> void* {
        if (selector == AU::kAudioUnitGetParameterSelect)
            return reinterpret_cast<void*>(&ProbeGet);
        if (selector == AU::kAudioUnitSetParameterSelect)
            return reinterpret_cast<void*>(&ProbeSet);
        return nullptr;
    };
    return &probe->plugin;
}

std::vector<std::string> Names(const AU::AudioComponentDescription& wanted)
{
    std::vector<std::string> names;
    for (AU::AudioComponent c = AU::AudioComponentFindNext(nullptr, &wanted); c; c = AU::AudioComponentFindNext(c, &wanted)) {
        CF::CFStringRef name = nullptr;
        EXPECT_EQ(AU::AudioComponentCopyName(c, &name), AU::noErr);
        // The vector gets its own std::string, so the copied name can be released right after.
        names.push_back(CF::StringGetUTF8(name));
        CF::Release(name);
    }
    return names;
}

} // namespace

TEST(AudioComponentRegistry, ComponentsComeFromTheFolderAndFromInProcessRegistration)
{
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
    // A zero field matches anything: the subtype is left open here, and further down a subtype
    // alone finds the probe.
    const AU::AudioComponentDescription effects{AU::FourCC("aufx"), 0, AU::FourCC("Lmbr"), 0, 0};
    EXPECT_EQ(Names(effects),
              (std::vector<std::string>{"Lumbra Tests  :   Gain Delay", "Lumbra Tests: Extended", "Lumbra Tests: Pretender"}));
    static const AU::AudioComponentDescription probe{AU::FourCC("aufx"), AU::FourCC("prob"), AU::FourCC("Test"), 0, 0};
    CF::CFStringRef name = CF::StringCreateWithUTF8("Test: Probe");
    // Static, so a repeated run of this test in one process does not register the probe twice.
    static AU::AudioComponent registered = AU::AudioComponentRegister(&probe, name, 1, &ProbeFactory);
    // The caller's reference can go at once; the search by subtype below still finds the component
    // with its name.
    CF::Release(name);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(AU::AudioComponentFindNext(nullptr, &probe), registered);

    // Changing the folder replaces what came from the old one, while the component registered in
    // the process stays. Setting the first folder again brings its three back.
    AU::AudioComponentSetRegistryFolder("/no/such/folder");
    EXPECT_EQ(Names(effects), std::vector<std::string>{});
    EXPECT_EQ(Names({0, AU::FourCC("prob"), 0, 0, 0}), std::vector<std::string>{"Test: Probe"});
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
    EXPECT_EQ(Names(effects).size(), 3u);
}

TEST(AudioComponentRegistry, InstancesDispatchThroughTheirInterface)
{
    static const AU::AudioComponentDescription probe{AU::FourCC("aufx"), AU::FourCC("prb2"), AU::FourCC("Test"), 0, 0};
    AU::AudioComponent component = AU::AudioComponentRegister(&probe, nullptr, 1, &ProbeFactory);
    AU::AudioComponentInstance unit = nullptr;
    ASSERT_EQ(AU::AudioComponentInstanceNew(component, &unit), AU::noErr);
    EXPECT_EQ(AU::AudioComponentInstanceGetComponent(unit), component);
    EXPECT_EQ(AU::AudioUnitSetParameter(unit, 0, AU::kAudioUnitScope_Global, 0, 0.5f, 0), AU::noErr);
    float value = 0;
    EXPECT_EQ(AU::AudioUnitGetParameter(unit, 0, AU::kAudioUnitScope_Global, 0, &value), AU::noErr);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(AU::AudioUnitInitialize(unit), AU::badComponentSelector) << "a selector the unit lacks";
    EXPECT_EQ(AU::AudioUnitInitialize(nullptr), AU::kAudio_ParamError);
    int before = g_closed;
    EXPECT_EQ(AU::AudioComponentInstanceDispose(unit), AU::noErr);
    EXPECT_EQ(g_closed, before + 1);
}

TEST(AUEventListener, NotificationsSkipTheSenderAndStopAtDispose)
{
    static const AU::AudioComponentDescription probe{AU::FourCC("aufx"), AU::FourCC("prb3"), AU::FourCC("Test"), 0, 0};
    AU::AudioComponent component = AU::AudioComponentRegister(&probe, nullptr, 1, &ProbeFactory);
    AU::AudioComponentInstance unit = nullptr;
    ASSERT_EQ(AU::AudioComponentInstanceNew(component, &unit), AU::noErr);
    AU::CFRunLoopRef loop = AU::GetCFRunLoopFromEventLoop(AU::GetMainEventLoop());
    struct CCount {
        int events = 0;
        float value = 0;
    } a, b;
    // Captures nothing, so it converts to a plain function pointer; the counts arrive through
    // refCon.
    auto proc = [](void* refCon, void*, const AU::AudioUnitEvent*, uint64_t, AU::AudioUnitParameterValue value) {
        ++static_cast<CCount*>(refCon)->events;
        static_cast<CCount*>(refCon)->value = value;
    };
    AU::AUEventListenerRef first = nullptr;
    AU::AUEventListenerRef second = nullptr;
    ASSERT_EQ(AU::AUEventListenerCreate(proc, &a, loop, AU::kCFRunLoopDefaultMode, 0, 0, &first), AU::noErr);
    ASSERT_EQ(AU::AUEventListenerCreate(proc, &b, loop, AU::kCFRunLoopDefaultMode, 0, 0, &second), AU::noErr);
    AU::AudioUnitEvent event{};
    event.mEventType = AU::kAudioUnitEvent_ParameterValueChange;
    event.mArgument.mParameter = {unit, 0, AU::kAudioUnitScope_Global, 0};
    int owner = 0;
    // The first listener registers with &owner as its object and later notifies with the same
    // pair, which marks it as the sender. The second one has no object.
    ASSERT_EQ(AU::AUEventListenerAddEventType(first, &owner, &event), AU::noErr);
    ASSERT_EQ(AU::AUEventListenerAddEventType(second, nullptr, &event), AU::noErr);
    ASSERT_EQ(AU::AudioUnitSetParameter(unit, 0, AU::kAudioUnitScope_Global, 0, 0.75f, 0), AU::noErr);
    ASSERT_EQ(AU::AUEventListenerNotify(first, &owner, &event), AU::noErr);
    // Notify only queues the event; the callback runs here, so the counts are checked after this
    // call.
    EXPECT_EQ(AU::RunLoopRunPending(loop), 1);
    EXPECT_EQ(a.events, 0) << "the sender does not hear itself";
    EXPECT_EQ(b.events, 1);
    EXPECT_EQ(b.value, 0.75f) << "value changes carry the parameter's current value";
    ASSERT_EQ(AU::AUListenerDispose(second), AU::noErr);
    // Without a sender nobody is skipped, so the first listener now hears the event. The second
    // was disposed of and stays at one.
    ASSERT_EQ(AU::AUEventListenerNotify(nullptr, nullptr, &event), AU::noErr);
    EXPECT_EQ(AU::RunLoopRunPending(loop), 1);
    EXPECT_EQ(a.events, 1);
    EXPECT_EQ(b.events, 1);
    ASSERT_EQ(AU::AUListenerDispose(first), AU::noErr);
    // The unit goes last, because delivering a value change needs its current parameter value.
    AU::AudioComponentInstanceDispose(unit);
}
