#pragma once
// The calls of our Audio Unit stand-in.
//
// Components come from a registry: component bundles found in one settable
// folder ("Name.component/Contents/x86_64-linux/Name.so" with an XML
// "Contents/Info.plist" whose "AudioComponents" array lists each component's
// "type", "subtype", "manufacturer", "name" and "factoryFunction"), and
// components registered in-process with a factory function. An instance is
// made by the component's factory function; every unit call goes through the
// returned plug-in interface's Lookup.
//
// The registry calls may come from any thread (they share one lock); unit
// calls follow the unit's own rules (render and parameter calls from the audio
// thread).
#include <string>

#include "platform/audiounit/AudioUnitTypes.h"

namespace Vesk::Platform::AU {

using AudioComponent = struct OpaqueAudioComponent*;

// The registry's folder (searched again by the next registry call after a
// change).
void AudioComponentSetRegistryFolder(const char* folder);
std::string AudioComponentGetRegistryFolder();
// Registers a component made in-process (kept for the process).
AudioComponent AudioComponentRegister(const AudioComponentDescription* description, CFStringRef name, uint32_t version,
                                      AudioComponentFactoryFunction factory);

// The next component after previous (null: the first) whose type, subtype
// and manufacturer match description; a 0 field matches anything.
AudioComponent AudioComponentFindNext(AudioComponent previous, const AudioComponentDescription* description);
OSStatus AudioComponentGetDescription(AudioComponent component, AudioComponentDescription* description);
// The display name "Maker: Name" (+1 reference).
OSStatus AudioComponentCopyName(AudioComponent component, CFStringRef* name);
OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* instance);
OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance);
AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance instance);
// The object an instance opened through the older component entry point keeps (null until set).
void SetComponentInstanceStorage(ComponentInstance instance, void* storage);
void* GetComponentInstanceStorage(ComponentInstance instance);
// A bare instance record for the older component entry point, of a described component, and
// its disposal (the caller closes the object first).
ComponentInstance ComponentInstanceCreate(const AudioComponentDescription& description);
void ComponentInstanceDispose(ComponentInstance instance);
OSStatus ComponentInstanceGetDescription(ComponentInstance instance, AudioComponentDescription* description);

// Unit calls.
OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  uint32_t* outDataSize, Boolean* outWritable);
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, uint32_t* ioDataSize);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, uint32_t inDataSize);
OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData);
OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                                     void* userData);
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue* outValue);
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue value, uint32_t bufferOffsetInFrames);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* timeStamp,
                         uint32_t outputBusNumber, uint32_t frames, AudioBufferList* ioData);
OSStatus MusicDeviceMIDIEvent(AudioUnit unit, uint32_t status, uint32_t data1, uint32_t data2, uint32_t offsetSampleFrame);
OSStatus MusicDeviceSysEx(AudioUnit unit, const uint8_t* data, uint32_t length);

// Host time in nanoseconds (the stand-in's timebase is 1/1).
uint64_t AudioGetCurrentHostTime();

} // namespace Vesk::Platform::AU
