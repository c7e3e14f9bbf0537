#pragma once

// The pieces the sub-mixer and the mixer share: where recordings go, how a chain of plug-in
// slots is made and numbered, and how the MIDI routing between parallel children orders them.

#include <cstdint>
#include <list>
#include <string>

#include "audio/midi/CMIDIRoutingTable.h"
#include "framework/core/core/Array.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::PluginHost {
struct HostedPluginSlot;
}
namespace Vesk::Audio::MIDI {
class CMIDIRouterClient;
}
namespace Vesk::Audio::DSP {
class IProcessInfo;
class CMultiCoreFilterParallelizer;
} // namespace Vesk::Audio::DSP

namespace Vesk::Audio::DSP::Filters {

class CPluginsChainFilter;

using SlotList = Core::Array<PluginHost::HostedPluginSlot*>;

// "Recordings" inside the user's document folder of the product (the maker and product folders
// are created when missing, the "Recordings" folder is not). Main thread.
[[nodiscard]] Core::CCharString GetRecordingsFolder();

// "B1".."B8": the name of bus number n (from 1), which prefixes its parameters. Any thread.
[[nodiscard]] std::string BusName(int32_t number);

// A new chain of slotCount slots whose slots accept dropped MP3, WAV and FLAC files as audio
// players. It is numbered for the MIDI router from firstSlot + the slots already in the list, and
// its slots are appended to the list. bypassSwitches adds "Bypass 1".."Bypass n". Set-up only.
[[nodiscard]] CPluginsChainFilter* CreatePluginsChain(SlotList& slots, const IProcessInfo& info, MIDI::CMIDIRouterClient* node,
                                                      int32_t slotCount, bool bypassSwitches, int32_t firstSlot);

// Where the children of a parallel group sit in the router's slot numbering: children of
// slotsPerChild slots from firstSlot on, with gap slots after the first child that belong to none.
// A second run of slots may belong to the children too (a bus's sub-mixer slots are its bus's):
// extraChildren children of extraSlotsPerChild slots from extraFirstSlot on, the first of them
// child extraFirstChild.
struct MIDIChildrenLayout {
    int32_t firstSlot = 0;
    int32_t slotsPerChild = 4;
    int32_t children = 8; // at most 8
    int32_t gap = 0;
    int32_t extraFirstSlot = 0;
    int32_t extraSlotsPerChild = 0; // 0: no second run
    int32_t extraChildren = 0;
    int32_t extraFirstChild = 0;
};

// Adds an ordering edge between every two children of which one writes and the other reads a
// common router port other than port 0 (the lower child runs first). The caller clears the old
// edges. Answers how many of the first seven children got an edge to a later one. Set-up, or the
// audio thread between blocks: allocates nothing.
int32_t AnalyseMIDIDependencies(CMultiCoreFilterParallelizer& parallelizer, const MIDIChildrenLayout& layout,
                                const MIDI::CMIDIRoutingTable::ConnectionList& connections, int32_t portCount);

} // namespace Vesk::Audio::DSP::Filters
