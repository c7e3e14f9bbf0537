#pragma once
// The plug-in dispatch of our Audio Unit base classes: the instance record a component's factory
// function returns (the plug-in interface, then the unit object's storage), the method tables
// chosen by component type, and the older component entry's dispatcher. Every method turns the
// unit's exceptions into result codes.
#include <cstddef>

#include "platform/audiounit/CAUBase.h"

namespace Vesk::Platform::AU {

// Constructs the unit in storage for an instance of a described component.
using AUConstructProc = CAUBase* (*)(void* storage, AudioComponentInstance instance,
                                     const AudioComponentDescription& description);

enum class EAULookup { kBase, kMIDIEffect, kMusicDevice };

// The method table a component type gets: MIDI-controlled effects ('aumf') and MIDI processors
// ('aumi') the MIDI-effect table, instruments ('aumu') the music-device table, every other type
// the base table.
[[nodiscard]] EAULookup LookupKindForType(OSType componentType);
// The table's method for a selector, or null.
[[nodiscard]] void* LookupMethod(EAULookup kind, int16_t selector);

// A new instance record (malloc'ed; its Close frees it) for a unit of objectSize bytes built by
// construct; null for a null description or when memory runs out. Throws nothing.
[[nodiscard]] AudioComponentPlugInInterface* CreatePlugInInstance(const AudioComponentDescription* description, size_t objectSize,
                                                                  AUConstructProc construct) noexcept;
// The unit an opened instance record holds (null before Open).
[[nodiscard]] CAUBase* GetPlugInObject(AudioComponentPlugInInterface* plugin);

// The older component entry: every selector but open and close on an opened unit; throws
// whatever the unit's methods throw (the entry maps it).
OSStatus DispatchComponentCall(const ComponentParameters& call, CAUBase& unit);

} // namespace Vesk::Platform::AU
