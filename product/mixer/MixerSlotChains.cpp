/*
 * Builds chains of plug-in slots and turns MIDI routing into a running order for parallel
 * children. CreatePluginsChain numbers each chain by the length of the shared slot list, so the
 * order of its calls fixes the router's slot numbers. AnalyseMIDIDependencies maps those numbers
 * back to children through a layout, which therefore has to describe the same order. Player
 * loaders and slot records are shared between chains instead of being made for each one.
 */
#include "product/mixer/MixerSlotChains.h"

#include <memory>
#include <string>
#include <utility>

#include "audio/dsp/core/CAutoAudioIOMapper.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/files/AudioFileLoaders.h"
#include "audio/files/CAudioPlayerLoader.h"
#include "audio/plugin/paths/DataFolders.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "framework/core/containers/TSharedWhileHeld.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr const char* kProductFolder = "Tarnwick's Lumbra";
constexpr int32_t kMaxChildren = 8;

// A dropped audio file becomes an audio-player slot.
DataModel::Objects::IDynamicPropertyValueLoader* MakePlayerLoader()
{
    return new CAudioPlayerLoader();
}

// The audio files a slot can load as a player, made once per module and shared read-only by
// every slot chain's metadata. Any thread.
const DataModel::Objects::CMTSharedMetadata& PlayerFileLoaders()
{
    static const DataModel::Objects::CMTSharedMetadata loaders = [] {
        DataModel::Objects::CMTSharedMetadata made;
        for (const char* name : {"mp3_file_loader", "wav_file_loader", "flac_file_loader"})
            made.AddObjectsFactory(CAudioFileLoaderFactory(name, &MakePlayerLoader));
        return made;
    }();
    return loaders;
}

// The child a slot of the layout's second run belongs to, or -1.
int32_t ChildOfExtraSlot(const MIDIChildrenLayout& layout, int32_t slot)
{
    // Example: with extraFirstSlot 40, 2 slots per child, 3 children and extraFirstChild 1, slot
    // 43 is local 3, which gives 1 + 3 / 2 = child 2. Slot 46 is local 6, past the run's 6 slots,
    // and gives -1.
    if (layout.extraSlotsPerChild < 1 || layout.extraChildren < 1 || slot < layout.extraFirstSlot)
        return -1;
    const int64_t local = int64_t{slot} - layout.extraFirstSlot;
    if (local >= int64_t{layout.extraSlotsPerChild} * layout.extraChildren)
        return -1;
    const int64_t child = layout.extraFirstChild + local / layout.extraSlotsPerChild;
    return child >= 0 && child < kMaxChildren ? static_cast<int32_t>(child) : -1;
}

// The child a router slot number belongs to, or -1.
int32_t ChildOfSlot(const MIDIChildrenLayout& layout, int32_t slot)
{
    // The second run is looked up first, so it wins wherever the two runs overlap.
    const int32_t extra = ChildOfExtraSlot(layout, slot);
    if (extra >= 0)
        return extra;
    if (slot < layout.firstSlot || layout.slotsPerChild < 1)
        return -1;
    int32_t local = slot - layout.firstSlot;
    if (layout.slotsPerChild < 1)
        return -1;
    // The gap lies only after the first child. With firstSlot 0, 4 slots per child and a gap of 2,
    // slots 4 and 5 belong to nobody, while slot 7 becomes local 5 and so child 1.
    if (local >= layout.slotsPerChild && local < layout.slotsPerChild + layout.gap)
        return -1;
    if (local >= layout.slotsPerChild + layout.gap)
        local -= layout.gap;
    // Held at the size of the reads and writes arrays, which the returned child indexes.
    const int32_t children = layout.children < kMaxChildren ? layout.children : kMaxChildren;
    if (local >= layout.slotsPerChild * children)
        return -1;
    return local / layout.slotsPerChild;
}

// The slot and bypass switch descriptions of the chains of count slots, made once while a chain
// holds them. Any thread but the audio thread.
std::shared_ptr<const CPluginsChainFilter::CSlotRecords> SharedSlotRecords(const CPluginsChainFilter::Config& config)
{
    using Key = std::pair<int32_t, bool>;
    // The key must name every config field the records depend on, for a later chain with an equal
    // key receives the records made for an earlier one.
    static Containers::TSharedWhileHeld<Key, const CPluginsChainFilter::CSlotRecords> alive;
    return alive.Get(Key{config.slotsCount, config.bypassParams}, [&] { return CPluginsChainFilter::MakeSlotRecords(config); });
}

} // namespace

Core::CCharString GetRecordingsFolder()
{
    const Core::CCharString product = Plugin::GetUserDocumentsFolder(Plugin::kDefaultVendor, kProductFolder, true);
    // An empty result tells the caller there is no folder; returning here also keeps path.back()
    // below off an empty string.
    if (product.GetLength() == 0)
        return product;
    std::string path = product.GetString();
    if (path.back() != '/')
        path += '/';
    path += "Recordings";
    return Core::CCharString(path.c_str());
}

std::string BusName(int32_t number)
{
    std::string name = "B";
    name += std::to_string(number);
    return name;
}

CPluginsChainFilter* CreatePluginsChain(SlotList& slots, const IProcessInfo& info, MIDI::CMIDIRouterClient* node,
                                        int32_t slotCount, bool bypassSwitches, int32_t firstSlot)
{
    const CAutoAudioIOMapper mapper(1, 1);
    CPluginsChainFilter::Config config;
    config.slotsCount = slotCount;
    config.bypassParams = bypassSwitches;
    config.ioMapper = &mapper;
    config.objectsFactory = &PlayerFileLoaders();
    // Comes after the slot count and the bypass switch are set, since both form the key of the
    // shared records.
    config.records = SharedSlotRecords(config);
    auto* chain = new CPluginsChainFilter(info, config);
    const int32_t used = slots.GetCount();
    // The number uses the list's length from before it grows: with firstSlot 10 and 4 slots
    // already listed, this chain starts at 14.
    chain->SetMIDIRouterClient(node, firstSlot + used);
    slots.Resize(used + chain->GetSlotsCount());
    for (int32_t i = 0; i < chain->GetSlotsCount(); ++i)
        slots[used + i] = chain->GetSlot(i);
    return chain;
}

// Collects for each child one bit per port it reads and one per port it writes, then compares
// every pair. If child 0 writes port 3 and child 2 reads it, both masks hold 8, the overlap
// exceeds 1 and the pair gets an edge. Sharing port 0 gives just 1 and no edge. Edges run from the
// lower to the higher child whichever of them writes, so they cannot form a cycle.
int32_t AnalyseMIDIDependencies(CMultiCoreFilterParallelizer& parallelizer, const MIDIChildrenLayout& layout,
                                const MIDI::CMIDIRoutingTable::ConnectionList& connections, int32_t portCount)
{
    using Table = MIDI::CMIDIRoutingTable;
    uint64_t reads[kMaxChildren] = {};
    uint64_t writes[kMaxChildren] = {};
    // A mask has 64 bits, so ports from 64 on take no part, and the shifts below stay in range.
    const int32_t ports = portCount < 64 ? portCount : 64;
    for (const Table::MIDIConnection& c : connections) {
        // A port feeding a slot counts as a read by the slot's child, and a slot feeding a port as
        // a write. Other endpoint pairs set no bit.
        if (c.sourceType == Table::kPortEndpoint && c.destinationType == Table::kSlotEndpoint && c.sourceIndex >= 0 &&
            c.sourceIndex < ports) {
            const int32_t child = ChildOfSlot(layout, c.destinationIndex);
            if (child >= 0)
                reads[child] |= uint64_t{1} << c.sourceIndex;
        } else if (c.sourceType == Table::kSlotEndpoint && c.destinationType == Table::kPortEndpoint && c.destinationIndex >= 0 &&
                   c.destinationIndex < ports) {
            const int32_t child = ChildOfSlot(layout, c.sourceIndex);
            if (child >= 0)
                writes[child] |= uint64_t{1} << c.destinationIndex;
        }
    }
    int32_t ordered = 0;
    for (int32_t i = 0; i < kMaxChildren; ++i) {
        bool edge = false;
        for (int32_t j = i + 1; j < kMaxChildren; ++j) {
            // Port 0 (bit 0) alone never orders two children.
            if ((writes[i] & reads[j]) > 1 || (reads[i] & writes[j]) > 1) {
                (void)parallelizer.AddChildDependency(i, j);
                edge = true;
            }
        }
        // A child counts once however many edges it got: edges 0-1, 0-2 and 1-2 give 2.
        if (edge && i < 7)
            ++ordered;
    }
    return ordered;
}

} // namespace Vesk::Audio::DSP::Filters
