/*
 * Puts a table of plain functions in front of a C++ audio unit object. CreatePlugInInstance
 * allocates one block that holds the interface and raw room for the object, Open constructs the
 * object in that room, and Close destroys it and frees the block. In between, a caller asks Lookup
 * for a function by selector, and that function forwards to a Dispatch method of the object.
 * DispatchComponentCall reaches such methods from a packed parameter block instead.
 */
#include "platform/audiounit/AUPlugInDispatch.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "platform/audiounit/CAUError.h"
#include "platform/audiounit/CAUMIDIBase.h"

namespace Vesk::Platform::AU {

namespace {

// The instance record: the interface first, so that the interface pointer is the record.
struct CPlugInRecord {
    AudioComponentPlugInInterface face;
    AUConstructProc construct;
    void (*destruct)(CAUBase* unit);
    void* reserved[2];
    AudioComponentDescription description;
    // Null until Open succeeds. Kept apart from storage because the CAUBase part of a derived
    // object need not lie at its first byte.
    CAUBase* object;
    // The object is built here, at the tail of the allocation. The length of 1 is a placeholder
    // for objectSize bytes, and the alignment suits types that need no more than max_align_t.
    alignas(std::max_align_t) unsigned char storage[1];
};

CPlugInRecord* Record(void* self)
{
    return static_cast<CPlugInRecord*>(self);
}

// Dereferences object without a check, so the functions that use it may be called only after a
// successful Open and before Close.
CAUBase& Unit(void* self)
{
    return *Record(self)->object;
}

void Destruct(CAUBase* unit)
{
    // Runs the destructor without freeing memory, since the object lies inside the record's own
    // block.
    unit->~CAUBase();
}

OSStatus Open(void* self, AudioComponentInstance instance)
{
    CPlugInRecord* record = Record(self);
    // A repeated Open keeps the existing object and reports success.
    if (record->object != nullptr)
        return noErr;
    return GuardedCall([&] {
        CAUBase* unit = record->construct(record->storage, instance, record->description);
        try {
            // If this throws, the unit is destroyed here and object stays null, so Close does not
            // destroy it a second time.
            unit->PostConstructor();
        } catch (...) {
            record->destruct(unit);
            throw;
        }
        record->object = unit;
        return noErr;
    });
}

OSStatus Close(void* self)
{
    CPlugInRecord* record = Record(self);
    if (record->object != nullptr) {
        // An exception is swallowed so that the block is still freed and nothing is thrown at the
        // caller.
        try {
            record->destruct(record->object);
        } catch (...) {
        }
    }
    // Pairs with the malloc in CreatePlugInInstance. The interface lives in this block too, so the
    // caller's pointer is dead afterwards.
    std::free(record);
    return noErr;
}

OSStatus Initialize(void* self)
{
    return Unit(self).DispatchInitialize();
}

OSStatus Uninitialize(void* self)
{
    return Unit(self).DispatchUninitialize();
}

OSStatus GetPropertyInfo(void* self, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t* size,
                         Boolean* writable)
{
    return Unit(self).DispatchGetPropertyInfo(id, scope, element, size, writable);
}

OSStatus GetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data,
                     uint32_t* size)
{
    return Unit(self).DispatchGetProperty(id, scope, element, data, size);
}

OSStatus SetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                     uint32_t size)
{
    return Unit(self).DispatchSetProperty(id, scope, element, data, size);
}

OSStatus GetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                      AudioUnitParameterValue* value)
{
    return Unit(self).DispatchGetParameter(id, scope, element, value);
}

OSStatus SetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                      AudioUnitParameterValue value, uint32_t offset)
{
    return Unit(self).DispatchSetParameter(id, scope, element, value, offset);
}

OSStatus Reset(void* self, AudioUnitScope scope, AudioUnitElement element)
{
    return Unit(self).DispatchReset(scope, element);
}

OSStatus AddListener(void* self, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData)
{
    return Unit(self).DispatchAddPropertyListener(id, proc, userData);
}

OSStatus RemoveListener(void* self, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData)
{
    return Unit(self).DispatchRemovePropertyListener(id, proc, userData);
}

OSStatus Render(void* self, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* timeStamp, uint32_t bus, uint32_t frames,
                AudioBufferList* data)
{
    return Unit(self).DispatchRender(flags, timeStamp, bus, frames, data);
}

OSStatus MIDIEvent(void* self, uint32_t status, uint32_t data1, uint32_t data2, uint32_t offset)
{
    // A unit without a MIDI part gives null here and answers as if the selector were unknown.
    CAUMIDIBase* midi = Unit(self).GetMIDIBase();
    return midi != nullptr ? midi->DispatchMIDIEvent(status, data1, data2, offset) : badComponentSelector;
}

OSStatus SysEx(void* self, const uint8_t* data, uint32_t length)
{
    CAUMIDIBase* midi = Unit(self).GetMIDIBase();
    return midi != nullptr ? midi->DispatchSysEx(data, length) : badComponentSelector;
}

// Erases the signature so that functions of different types fit one lookup. The caller must cast
// back to the exact signature of the selector, as nothing checks it.
template <class F>
void* Method(F function)
{
    return reinterpret_cast<void*>(function);
}

// Null tells the caller that the selector has no function. Open and Close are absent because they
// are reached through the interface itself.
void* BaseLookup(int16_t selector)
{
    switch (selector) {
    case kAudioUnitInitializeSelect: return Method(&Initialize);
    case kAudioUnitUninitializeSelect: return Method(&Uninitialize);
    case kAudioUnitGetPropertyInfoSelect: return Method(&GetPropertyInfo);
    case kAudioUnitGetPropertySelect: return Method(&GetProperty);
    case kAudioUnitSetPropertySelect: return Method(&SetProperty);
    case kAudioUnitGetParameterSelect: return Method(&GetParameter);
    case kAudioUnitSetParameterSelect: return Method(&SetParameter);
    case kAudioUnitResetSelect: return Method(&Reset);
    case kAudioUnitAddPropertyListenerSelect: return Method(&AddListener);
    case kAudioUnitRemovePropertyListenerWithUserDataSelect: return Method(&RemoveListener);
    case kAudioUnitRenderSelect: return Method(&Render);
    default: return nullptr;
    }
}

// Adds two selectors and passes the rest on, so MIDI units answer the base selectors as well.
void* MIDILookup(int16_t selector)
{
    if (selector == kMusicDeviceMIDIEventSelect)
        return Method(&MIDIEvent);
    if (selector == kMusicDeviceSysExSelect)
        return Method(&SysEx);
    return BaseLookup(selector);
}

void* BaseTable(int16_t selector)
{
    return BaseLookup(selector);
}

void* MIDIEffectTable(int16_t selector)
{
    return MIDILookup(selector);
}

// Instruments take the same MIDI calls through their own table.
void* MusicDeviceTable(int16_t selector)
{
    return MIDILookup(selector);
}

// Reads one packed argument, index 0 being the first argument of the matching Dispatch method.
// Pointers are reinterpreted and numbers converted, so a slot wider than 32 bits keeps only its
// low 32 bits as uint32_t.
template <class T>
T Arg(const ComponentParameters& call, int index)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(call.params[index]);
    else
        return static_cast<T>(call.params[index]);
}

} // namespace

// For example, "aumu" gives kMusicDevice, while "aufx" matches neither test and gives kBase, whose
// table has no MIDI entries.
EAULookup LookupKindForType(OSType componentType)
{
    if (componentType == FourCC("aumf") || componentType == FourCC("aumi"))
        return EAULookup::kMIDIEffect;
    if (componentType == FourCC("aumu"))
        return EAULookup::kMusicDevice;
    return EAULookup::kBase;
}

void* LookupMethod(EAULookup kind, int16_t selector)
{
    // Pairs each kind with its table, as the switch in CreatePlugInInstance also does. A new kind
    // has to be added to both, or it falls back to BaseTable.
    switch (kind) {
    case EAULookup::kMIDIEffect: return MIDIEffectTable(selector);
    case EAULookup::kMusicDevice: return MusicDeviceTable(selector);
    default: return BaseTable(selector);
    }
}

AudioComponentPlugInInterface* CreatePlugInInstance(const AudioComponentDescription* description, size_t objectSize,
                                                    AUConstructProc construct) noexcept
{
    if (description == nullptr || construct == nullptr)
        return nullptr;
    // Counting from offsetof leaves out the placeholder byte and the tail padding: if storage
    // began at 96, a 400-byte object would take 496 bytes.
    void* memory = std::malloc(offsetof(CPlugInRecord, storage) + objectSize);
    if (memory == nullptr)
        return nullptr;
    auto* record = ::new (memory) CPlugInRecord{};
    record->face.Open = &Open;
    record->face.Close = &Close;
    switch (LookupKindForType(description->componentType)) {
    case EAULookup::kMIDIEffect: record->face.Lookup = &MIDIEffectTable; break;
    case EAULookup::kMusicDevice: record->face.Lookup = &MusicDeviceTable; break;
    default: record->face.Lookup = &BaseTable; break;
    }
    record->face.reserved = nullptr;
    record->construct = construct;
    record->destruct = &Destruct;
    // Copied because Open reads it later, when the caller's description may be gone.
    record->description = *description;
    record->object = nullptr;
    return &record->face;
}

// Also null before Open, or after an Open that failed.
CAUBase* GetPlugInObject(AudioComponentPlugInInterface* plugin)
{
    return plugin != nullptr ? Record(plugin)->object : nullptr;
}

OSStatus DispatchComponentCall(const ComponentParameters& call, CAUBase& unit)
{
    // May be null, so the two MIDI cases test it before use.
    CAUMIDIBase* midi = unit.GetMIDIBase();
    switch (call.what) {
    // The version travels in the status return, so a nonzero result is no error here: version
    // 0x00010002 comes back as 65538.
    case kComponentVersionSelect: return static_cast<OSStatus>(unit.Version());
    case kAudioUnitInitializeSelect: return unit.DispatchInitialize();
    case kAudioUnitUninitializeSelect: return unit.DispatchUninitialize();
    case kAudioUnitGetPropertyInfoSelect:
        return unit.DispatchGetPropertyInfo(Arg<uint32_t>(call, 0), Arg<uint32_t>(call, 1), Arg<uint32_t>(call, 2),
                                            Arg<uint32_t*>(call, 3), Arg<Boolean*>(call, 4));
    case kAudioUnitGetPropertySelect:
        return unit.DispatchGetProperty(Arg<uint32_t>(call, 0), Arg<uint32_t>(call, 1), Arg<uint32_t>(call, 2),
                                        Arg<void*>(call, 3), Arg<uint32_t*>(call, 4));
    case kAudioUnitSetPropertySelect:
        return unit.DispatchSetProperty(Arg<uint32_t>(call, 0), Arg<uint32_t>(call, 1), Arg<uint32_t>(call, 2),
                                        Arg<const void*>(call, 3), Arg<uint32_t>(call, 4));
    case kAudioUnitResetSelect: return unit.DispatchReset(Arg<uint32_t>(call, 0), Arg<uint32_t>(call, 1));
    case kMusicDeviceMIDIEventSelect:
        return midi != nullptr ? midi->DispatchMIDIEvent(Arg<uint32_t>(call, 0), Arg<uint32_t>(call, 1), Arg<uint32_t>(call, 2),
                                                         Arg<uint32_t>(call, 3))
                               : badComponentSelector;
    case kMusicDeviceSysExSelect:
        return midi != nullptr ? midi->DispatchSysEx(Arg<const uint8_t*>(call, 0), Arg<uint32_t>(call, 1)) : badComponentSelector;
    default: return badComponentSelector;
    }
}

} // namespace Vesk::Platform::AU
