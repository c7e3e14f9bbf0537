#pragma once
// Finding hosted Audio Units: the hosted component types, the components a component bundle
// lists, display names split into plug-in name and maker, and creating a plug-in adapter from a
// component description. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

class CAUPluginAdapter;

// One listed component of a bundle; the name is empty when no registered component answers.
struct AUComponentEntry {
    Platform::AU::OSType type = 0;
    Platform::AU::OSType subType = 0;
    Platform::AU::OSType manufacturer = 0;
    std::string name;
};

// The folder offered when the user loads an Audio Unit by hand.
const char* GetDefaultComponentsFolder();
// Whether the registry has a component of a hosted type: an Audio Unit the user can load.
bool HasHostedAudioUnits();
// Whether a component type is one Lumbra hosts (effects, generators, music effects, MIDI
// processors, instruments, mixers, panners).
bool IsHostedComponentType(Platform::AU::OSType type);
// The components of the bundle at a POSIX path, from its "AudioComponents" list; empty for a null
// or empty path or when the bundle cannot be opened.
std::vector<AUComponentEntry> GetBundleAudioComponents(const char* path);
// Packs up to four characters into a code (first character in the high byte, missing ones 0);
// a null text leaves the code as it was.
void StringToOSType(const char* text, Platform::AU::OSType& code);
// The four characters of a code.
std::string OSTypeToString(Platform::AU::OSType code);
// Splits "Maker: Name" into its parts; without a colon after the first character the whole
// text is the name and the maker is left as it was. False (nothing changed) when the display
// name cannot be read.
bool GetComponentNames(Platform::AU::AudioComponent component, std::string& name, std::string& maker);
// The splitting rule alone.
void SplitComponentName(const std::string& displayName, std::string& name, std::string& maker);
// A new adapter for the first registered component of the description, or null.
std::unique_ptr<CAUPluginAdapter> CreateAUPluginAdapter(const Platform::AU::AudioComponentDescription& description);

} // namespace Vesk::Audio::AUHost
