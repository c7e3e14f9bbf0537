/*
 * Lists audio components, makes instances of them and forwards unit calls to those instances.
 * Components come from the bundles of one folder, scanned on the first search, or are registered
 * in-process; a bundle's executable is loaded only when one of its components is first
 * instantiated. The factory's plug-in interface is stored in the instance record, and a unit call
 * asks its Lookup for the method behind a selector. One recursive mutex guards the registry;
 * instance records are used without a lock.
 */
#include "platform/audiounit/AudioUnit.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/corefoundation/CFBundle.h"

namespace Vesk::Platform::AU {

namespace {

constexpr const char* kDefaultFolder = "/Library/Audio/Plug-ins/Components";
constexpr const char* kBundleExtension = ".component";

// Packs up to four bytes, the first into the top byte, as FourCC does: "aumu" gives 0x61756D75.
// Shorter text leaves the low bytes 0 ("au" gives 0x61750000) and bytes after the fourth are
// ignored.
OSType CodeFromString(CF::CFTypeRef value)
{
    OSType code = 0;
    std::string text = CF::StringGetUTF8(CF::CFCast<CF::CFString>(value));
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        code |= static_cast<OSType>(static_cast<unsigned char>(text[i])) << (24 - 8 * i);
    return code;
}

} // namespace

} // namespace Vesk::Platform::AU

// One registered component.
struct Vesk::Platform::AU::OpaqueAudioComponent {
    AudioComponentDescription description{};
    std::string name;
    uint32_t version = 0;
    CF::CFBundleRef bundle = nullptr; // owned; null for in-process components
    std::string factoryName;
    // Set from the start for in-process components; null for bundle components until
    // ResolveFactory has loaded the executable.
    AudioComponentFactoryFunction factory = nullptr;
};

// One instance: the component and the plug-in interface its factory made.
struct Vesk::Platform::AU::ComponentInstanceRecord {
    OpaqueAudioComponent* component = nullptr;
    // Null, like component, in records from ComponentInstanceCreate. The unit calls and
    // AudioComponentInstanceDispose dereference it untested, so such records must go to
    // ComponentInstanceDispose instead.
    AudioComponentPlugInInterface* plugin = nullptr;
    // Of instances made for the older entry point.
    AudioComponentDescription description{};
    // Not owned: disposing of the record leaves the object behind this pointer alone.
    void* storage = nullptr;
};

namespace Vesk::Platform::AU {

namespace {

struct CRegistry {
    // Held by every registry call: the scanner may list components on its own thread.
    std::recursive_mutex lock;
    std::string folder = kDefaultFolder;
    bool scanned = false;
    // Components of the folder's bundles (replaced by a new scan; the old
    // ones stay alive, as instances may still use them).
    std::vector<std::unique_ptr<OpaqueAudioComponent>> found;
    // Only grows. Its components are no longer found by a search, but handles to them stay valid.
    std::vector<std::unique_ptr<OpaqueAudioComponent>> retired;
    std::vector<std::unique_ptr<OpaqueAudioComponent>> registered;
};

CRegistry& GetRegistry()
{
    // Never deleted, so component handles and the lock outlive static destruction.
    static auto* registry = new CRegistry;
    return *registry;
}

// Adds one component for each usable entry of the bundle's "AudioComponents" list, without loading
// its executable. The caller holds the registry lock.
void AddBundleComponents(CRegistry& registry, const std::string& path)
{
    CF::CFBundleRef bundle = CF::BundleCreate(path.c_str());
    auto* list = CF::CFCast<CF::CFArray>(CF::BundleGetValueForInfoDictionaryKey(bundle, "AudioComponents"));
    for (long i = 0; list && i < list->GetCount(); ++i) {
        auto* entry = CF::CFCast<CF::CFDictionary>(list->GetAt(i));
        auto* factory = entry ? CF::CFCast<CF::CFString>(entry->GetValue("factoryFunction")) : nullptr;
        // Without a factory name no instance could be made, so the entry is left out and the rest
        // are still read.
        if (!factory)
            continue;
        auto component = std::make_unique<OpaqueAudioComponent>();
        component->description.componentType = CodeFromString(entry->GetValue("type"));
        component->description.componentSubType = CodeFromString(entry->GetValue("subtype"));
        component->description.componentManufacturer = CodeFromString(entry->GetValue("manufacturer"));
        component->name = CF::StringGetUTF8(CF::CFCast<CF::CFString>(entry->GetValue("name")));
        if (auto* version = CF::CFCast<CF::CFNumber>(entry->GetValue("version")))
            component->version = static_cast<uint32_t>(version->GetInteger());
        component->factoryName = CF::StringGetUTF8(factory);
        // Each component keeps its own reference. With three components the bundle has three
        // owners left once the local reference is released below.
        component->bundle = CF::Retain(bundle);
        registry.found.push_back(std::move(component));
    }
    CF::Release(bundle);
}

// Runs once per folder setting. The flag is set before reading, so a folder that cannot be opened
// counts as scanned and is not tried again until AudioComponentSetRegistryFolder clears the flag.
void ScanFolder(CRegistry& registry)
{
    if (registry.scanned)
        return;
    registry.scanned = true;
    // Moving the unique_ptr keeps the component at its address, so handles given out earlier still
    // point to it.
    for (auto& component : registry.found)
        registry.retired.push_back(std::move(component));
    // The moved-from entries are null and would otherwise be listed as components.
    registry.found.clear();
    std::vector<std::string> names;
    if (DIR* dir = opendir(registry.folder.c_str())) {
        while (dirent* item = readdir(dir)) {
            std::string name = item->d_name;
            size_t extension = std::string(kBundleExtension).size();
            // The name must be longer than the extension: "Synth.component" has 15 characters
            // against 10 and is compared from index 5, while a bare ".component" is skipped.
            if (name.size() > extension && name.compare(name.size() - extension, extension, kBundleExtension) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting by bytes makes the search order repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        AddBundleComponents(registry, registry.folder + "/" + name);
}

// The flags and their mask take no part. A wanted {'aumu', 0, 0} matches instruments of every
// subtype and manufacturer. The caller has already ruled out a null want.
bool Matches(const AudioComponentDescription& have, const AudioComponentDescription* want)
{
    return (want->componentType == 0 || want->componentType == have.componentType) &&
           (want->componentSubType == 0 || want->componentSubType == have.componentSubType) &&
           (want->componentManufacturer == 0 || want->componentManufacturer == have.componentManufacturer);
}

// Every component in the registry's order: the folder's, then the in-process ones.
std::vector<OpaqueAudioComponent*> AllComponents()
{
    CRegistry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    ScanFolder(registry);
    // These raw pointers stay usable after the lock is released, because components are retired
    // but never destroyed.
    std::vector<OpaqueAudioComponent*> all;
    for (auto& component : registry.found)
        all.push_back(component.get());
    for (auto& component : registry.registered)
        all.push_back(component.get());
    return all;
}

// Gives the component's factory, loading its bundle at first need and caching the pointer. After a
// failed load or a missing symbol the cached pointer stays null, so the next call tries again.
AudioComponentFactoryFunction ResolveFactory(OpaqueAudioComponent* component)
{
    // Held during the load too. As the mutex is recursive, initialisers of the loaded executable
    // may call the registry on this thread.
    std::lock_guard<std::recursive_mutex> guard(GetRegistry().lock);
    if (component->factory || !component->bundle)
        return component->factory;
    if (!CF::BundleLoadExecutable(component->bundle))
        return nullptr;
    component->factory = reinterpret_cast<AudioComponentFactoryFunction>(
        CF::BundleGetFunctionPointerForName(component->bundle, component->factoryName.c_str()));
    return component->factory;
}

} // namespace

// Only marks the folder as unscanned; the next AudioComponentFindNext does the reading. Setting
// the same folder again therefore forces a new scan.
void AudioComponentSetRegistryFolder(const char* folder)
{
    CRegistry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.folder = folder ? folder : "";
    registry.scanned = false;
}

std::string AudioComponentGetRegistryFolder()
{
    CRegistry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    return registry.folder;
}

// Registering the same description twice adds two components, and a search returns both in turn.
AudioComponent AudioComponentRegister(const AudioComponentDescription* description, CFStringRef name, uint32_t version,
                                      AudioComponentFactoryFunction factory)
{
    if (!description || !factory)
        return nullptr;
    auto component = std::make_unique<OpaqueAudioComponent>();
    component->description = *description;
    component->description.componentFlags = 0;
    component->description.componentFlagsMask = 0;
    component->name = CF::StringGetUTF8(name);
    component->version = version;
    component->factory = factory;
    CRegistry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.registered.push_back(std::move(component));
    // Read under the lock, since another registration could change what back() is; later growth of
    // the vector does not move the component itself.
    return registry.registered.back().get();
}

// Enumerates by passing the last result back in: with A and B from the folder and C in-process,
// previous B starts the search at C. The list is built anew for each call, so a previous component
// retired by a folder change is not found and the enumeration ends with null.
AudioComponent AudioComponentFindNext(AudioComponent previous, const AudioComponentDescription* description)
{
    if (!description)
        return nullptr;
    std::vector<OpaqueAudioComponent*> all = AllComponents();
    auto it = all.begin();
    if (previous) {
        it = std::find(all.begin(), all.end(), previous);
        if (it == all.end())
            return nullptr;
        ++it;
    }
    for (; it != all.end(); ++it)
        if (Matches((*it)->description, description))
            return *it;
    return nullptr;
}

OSStatus AudioComponentGetDescription(AudioComponent component, AudioComponentDescription* description)
{
    if (!component || !description)
        return kAudio_ParamError;
    *description = component->description;
    return noErr;
}

OSStatus AudioComponentCopyName(AudioComponent component, CFStringRef* name)
{
    if (!component || !name)
        return kAudio_ParamError;
    *name = CF::StringCreateWithUTF8(component->name.c_str());
    return *name ? noErr : kAudio_ParamError;
}

// Resolves the factory, has it make the interface, then opens that on a new record. The registry
// lock is already released when the factory and Open run. On failure after the first checks the
// caller's handle is null.
OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* instance)
{
    if (!component || !instance)
        return kAudio_ParamError;
    *instance = nullptr;
    AudioComponentFactoryFunction factory = ResolveFactory(component);
    AudioComponentPlugInInterface* plugin = factory ? factory(&component->description) : nullptr;
    if (!plugin)
        return kAudioUnitErr_FailedInitialization;
    auto record = std::make_unique<ComponentInstanceRecord>();
    record->component = component;
    record->plugin = plugin;
    // Close frees the interface, so it is called even when Open failed; the record is freed by its
    // unique_ptr. A missing Open counts as a failure.
    if (!plugin->Open || plugin->Open(plugin, record.get()) != noErr) {
        if (plugin->Close)
            plugin->Close(plugin);
        return kAudioUnitErr_FailedInitialization;
    }
    *instance = record.release();
    return noErr;
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance)
{
    if (!instance)
        return kAudio_ParamError;
    // Close comes before the delete because the unit received this record in Open and may still
    // use it. Its result is ignored.
    if (instance->plugin->Close)
        instance->plugin->Close(instance->plugin);
    delete instance;
    return noErr;
}

AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance instance)
{
    return instance ? instance->component : nullptr;
}

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
    if (instance)
        instance->storage = storage;
}

void* GetComponentInstanceStorage(ComponentInstance instance)
{
    return instance ? instance->storage : nullptr;
}

ComponentInstance ComponentInstanceCreate(const AudioComponentDescription& description)
{
    auto* record = new ComponentInstanceRecord;
    record->description = description;
    return record;
}

void ComponentInstanceDispose(ComponentInstance instance)
{
    delete instance;
}

OSStatus ComponentInstanceGetDescription(ComponentInstance instance, AudioComponentDescription* description)
{
    if (!instance || !description)
        return kAudio_ParamError;
    *description = instance->component ? instance->component->description : instance->description;
    return noErr;
}

namespace {

// Looks up a method and casts it. The cast checks nothing, so Proc must be the type that belongs
// to the selector. Null means either no unit or no such method; callers test unit again to tell
// these apart.
template <class Proc>
Proc Method(AudioUnit unit, int16_t selector)
{
    if (!unit || !unit->plugin->Lookup)
        return nullptr;
    return reinterpret_cast<Proc>(unit->plugin->Lookup(selector));
}

} // namespace

// Declares a local and returns, so it must be the last statement of a function whose handle is
// named unit. A null unit gives kAudio_ParamError, a selector without a method
// badComponentSelector. It needs at least one argument after the selector, or a stray comma would
// remain, which is why the two calls below without arguments are written out.
#define LUMBRA_AU_CALL(Proc, selector, ...)                                                                                      \
    Proc method = Method<Proc>(unit, selector);                                                                                  \
    return method ? method(unit->plugin, __VA_ARGS__) : (unit ? badComponentSelector : kAudio_ParamError)

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    auto method = Method<AudioUnitInitializeProc>(unit, kAudioUnitInitializeSelect);
    return method ? method(unit->plugin) : (unit ? badComponentSelector : kAudio_ParamError);
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    auto method = Method<AudioUnitUninitializeProc>(unit, kAudioUnitUninitializeSelect);
    return method ? method(unit->plugin) : (unit ? badComponentSelector : kAudio_ParamError);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  uint32_t* outDataSize, Boolean* outWritable)
{
    LUMBRA_AU_CALL(AudioUnitGetPropertyInfoProc, kAudioUnitGetPropertyInfoSelect, id, scope, element, outDataSize, outWritable);
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, uint32_t* ioDataSize)
{
    // Null buffers are refused before the unit is asked, so a size query has to go through
    // AudioUnitGetPropertyInfo.
    if (!outData || !ioDataSize)
        return kAudio_ParamError;
    LUMBRA_AU_CALL(AudioUnitGetPropertyProc, kAudioUnitGetPropertySelect, id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, uint32_t inDataSize)
{
    LUMBRA_AU_CALL(AudioUnitSetPropertyProc, kAudioUnitSetPropertySelect, id, scope, element, inData, inDataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData)
{
    LUMBRA_AU_CALL(AudioUnitAddPropertyListenerProc, kAudioUnitAddPropertyListenerSelect, id, proc, userData);
}

OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                                     void* userData)
{
    LUMBRA_AU_CALL(AudioUnitRemovePropertyListenerWithUserDataProc, kAudioUnitRemovePropertyListenerWithUserDataSelect, id, proc,
                   userData);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue* outValue)
{
    if (!outValue)
        return kAudio_ParamError;
    LUMBRA_AU_CALL(AudioUnitGetParameterProc, kAudioUnitGetParameterSelect, id, scope, element, outValue);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue value, uint32_t bufferOffsetInFrames)
{
    LUMBRA_AU_CALL(AudioUnitSetParameterProc, kAudioUnitSetParameterSelect, id, scope, element, value, bufferOffsetInFrames);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    LUMBRA_AU_CALL(AudioUnitResetProc, kAudioUnitResetSelect, scope, element);
}

// Takes no registry lock here, so a folder scan on another thread does not hold up rendering. The
// pointers are passed on unchecked.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* timeStamp,
                         uint32_t outputBusNumber, uint32_t frames, AudioBufferList* ioData)
{
    LUMBRA_AU_CALL(AudioUnitRenderProc, kAudioUnitRenderSelect, ioActionFlags, timeStamp, outputBusNumber, frames, ioData);
}

// A unit without MIDI methods answers badComponentSelector, which tells the caller that the event
// was not taken.
OSStatus MusicDeviceMIDIEvent(AudioUnit unit, uint32_t status, uint32_t data1, uint32_t data2, uint32_t offsetSampleFrame)
{
    LUMBRA_AU_CALL(MusicDeviceMIDIEventProc, kMusicDeviceMIDIEventSelect, status, data1, data2, offsetSampleFrame);
}

OSStatus MusicDeviceSysEx(AudioUnit unit, const uint8_t* data, uint32_t length)
{
    LUMBRA_AU_CALL(MusicDeviceSysExProc, kMusicDeviceSysExSelect, data, length);
}

#undef LUMBRA_AU_CALL

} // namespace Vesk::Platform::AU

#include "platform/hosttime/HostTime.h"

namespace Vesk::Platform::AU {

uint64_t AudioGetCurrentHostTime()
{
    return ::Platform::HostTime::AbsoluteTime();
}

} // namespace Vesk::Platform::AU
