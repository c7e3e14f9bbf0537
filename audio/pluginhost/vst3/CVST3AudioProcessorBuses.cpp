/*
 * Finds the bus layouts a hosted plug-in accepts by offering it speaker arrangements and reading
 * back what its buses then report. Bus counts are read and bounded first, since they size
 * everything that follows; then the default layout is recorded, and after it a grid of main and
 * auxiliary widths is tried. The result lives in two parallel vectors, m_probed for channel
 * layouts and m_busTable for per-bus settings, so one index must select matching entries in both.
 * The finished pair is cached by class identifier for the life of the process, and a later
 * instance of the class copies it instead of probing.
 */
#include <bit>
#include <map>
#include <mutex>

#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"
#include "audio/pluginhost/vst3/VST3Text.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// What probing found for one class: its configurations and their bus tables.
struct CachedDescription {
    std::vector<DSP::CIOConfiguration> configurations;
    std::vector<std::vector<CVST3AudioProcessor::BusSetting>> table;
};

// The descriptions of every class probed in this process, by class identifier.
struct DescriptionCache {
    std::mutex lock;
    std::map<std::string, CachedDescription> entries;
};

DescriptionCache& Cache()
{
    static DescriptionCache cache;
    return cache;
}

// Compares channel totals and each bus's width and first channel, but not names or speaker
// arrangements. Two arrangements that give the same channel counts are therefore one layout.
bool SameLayout(const DSP::IIOConfiguration& a, const DSP::IIOConfiguration& b)
{
    if (a.GetInputs().GetCount() != b.GetInputs().GetCount() || a.GetOutputs().GetCount() != b.GetOutputs().GetCount())
        return false;
    const auto sameBusses = [](const Containers::IVector<DSP::IBusInfo>& x, const Containers::IVector<DSP::IBusInfo>& y) {
        if (x.GetCount() != y.GetCount())
            return false;
        for (int i = 0; i < x.GetCount(); ++i) {
            if (x.GetAt(i).GetChannelsCount() != y.GetAt(i).GetChannelsCount() ||
                x.GetAt(i).GetFirstChannel() != y.GetAt(i).GetFirstChannel())
                return false;
        }
        return true;
    };
    return sameBusses(a.GetInputBusses(), b.GetInputBusses()) && sameBusses(a.GetOutputBusses(), b.GetOutputBusses());
}

} // namespace

SpeakerArrangement CVST3AudioProcessor::DefaultArrangement(int channels)
{
    // Indexed by channel count; each mask has as many bits set as there are channels, for example
    // 0x37 for 5.
    static constexpr SpeakerArrangement kTable[15] = {0x0,  0x80000, 0x3,     0x7,     0x107,   0x37,    0x3f,   0x13f,
                                                      0xff, 0x2d037, 0x2d03f, 0x2d83f, 0x2f83f, 0x2fe37, 0x2fe3f};
    if (channels >= 0 && channels <= 14)
        return kTable[channels];
    if (channels == 24)
        return 0x7307ffff;
    // Other counts take the lowest bits, so 16 channels give 0xffff. Zero is also the answer for a
    // negative count or one of 32 and above.
    if (channels > 0 && channels < 32)
        return (SpeakerArrangement(1) << channels) - 1;
    return 0;
}

// Bounds the plug-in's answers before they are used as loop limits and sizes. A bus whose
// getBusInfo call fails is not a reason to refuse the plug-in here; RecordConfiguration gives up
// on a layout that needs such a bus.
bool CVST3AudioProcessor::ReadBusCounts()
{
    for (int32 media : {kAudio, kEvent}) {
        for (int32 dir : {kInput, kOutput}) {
            const int32 count = m_component->getBusCount(media, dir);
            if (count < 0 || count > kMaxBuses)
                return false;
            m_busCount[media][dir] = count;
        }
    }
    for (int32 dir : {kInput, kOutput}) {
        for (int32 i = 0; i < m_busCount[kAudio][dir]; ++i) {
            BusInfo info{};
            if (m_component->getBusInfo(kAudio, dir, i, info) == kResultOk &&
                (info.channelCount < 0 || info.channelCount > kMaxChannels))
                return false;
        }
    }
    return true;
}

void CVST3AudioProcessor::DiscoverConfigurations()
{
    {
        DescriptionCache& cache = Cache();
        std::lock_guard<std::mutex> lock(cache.lock);
        auto it = cache.entries.find(m_classId);
        // A hit makes no arrangement calls on the plug-in, so this instance keeps the arrangement
        // it already had.
        if (it != cache.entries.end()) {
            m_probed = it->second.configurations;
            m_busTable = it->second.table;
            FinishDescription();
            return;
        }
    }
    // Has to come before the grid: accepted arrangements change what the plug-in reports about its
    // buses, and slot 0 must hold the untouched default.
    AddDefaultConfiguration();
    const int ins = m_busCount[kAudio][kInput];
    const int outs = m_busCount[kAudio][kOutput];
    const int firstProbed = static_cast<int>(m_probed.size());
    // A direction without buses still makes one pass, with width 0. One input and one output bus
    // give 16 * 16 = 256 combinations; with auxiliary buses on both sides it is 16 * 16 * 4 * 4 =
    // 4096, which is why the result is cached.
    for (int mainIn = ins > 0 ? 1 : 0; mainIn <= (ins > 0 ? 16 : 0); ++mainIn)
        for (int mainOut = outs > 0 ? 1 : 0; mainOut <= (outs > 0 ? 16 : 0); ++mainOut)
            for (int auxIn = ins > 1 ? 1 : 0; auxIn <= (ins > 1 ? 4 : 0); ++auxIn)
                for (int auxOut = outs > 1 ? 1 : 0; auxOut <= (outs > 1 ? 4 : 0); ++auxOut)
                    ProbeArrangements(mainIn, mainOut, auxIn, auxOut);
    (void)firstProbed;
    FinishDescription();
    // The lock is not held while probing, so a slow plug-in does not block other classes. Two
    // instances that probe at once both store, and the later entry replaces the earlier.
    DescriptionCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.lock);
    cache.entries[m_classId] = CachedDescription{m_probed, m_busTable};
}

void CVST3AudioProcessor::AddDefaultConfiguration()
{
    std::vector<BusSetting> table;
    std::vector<SpeakerArrangement> arrangements;
    int lastActive[2] = {-1, -1};
    for (int32 dir : {kInput, kOutput}) {
        for (int32 i = 0; i < m_busCount[kAudio][dir]; ++i) {
            BusInfo info{};
            BusSetting setting;
            if (m_component->getBusInfo(kAudio, dir, i, info) == kResultOk) {
                if (m_processor->getBusArrangement(dir, i, setting.arrangement) != kResultOk)
                    setting.arrangement = DefaultArrangement(info.channelCount);
                setting.active = (info.flags & kDefaultActive) != 0;
                // Remembers the highest default-active bus. With flags on, off, on the layout
                // covers three buses, the inactive middle one included.
                if (setting.active)
                    lastActive[dir] = i;
            }
            table.push_back(setting);
            arrangements.push_back(setting.arrangement);
        }
    }
    // The default configuration covers the buses up to the last default-active one.
    RecordConfiguration(arrangements, lastActive[kInput] + 1, lastActive[kOutput] + 1);
    if (m_probed.empty()) {
        // An unusable default (an active bus without channels) still takes slot 0.
        m_probed.emplace_back();
        m_busTable.push_back(table);
    } else {
        // RecordConfiguration marks every bus below the count as active; this table keeps the
        // plug-in's own default flags instead.
        m_busTable.back() = table;
    }
}

// Offers one combination of widths, first with all buses and then with only the leading a inputs
// and b outputs. Each accepted set is recorded while it is still applied, because
// RecordConfiguration reads the channel counts from the plug-in.
void CVST3AudioProcessor::ProbeArrangements(int mainIn, int mainOut, int auxIn, int auxOut)
{
    const int ins = m_busCount[kAudio][kInput];
    const int outs = m_busCount[kAudio][kOutput];
    std::vector<SpeakerArrangement> full;
    for (int i = 0; i < ins; ++i)
        full.push_back(DefaultArrangement(i == 0 ? mainIn : auxIn));
    for (int i = 0; i < outs; ++i)
        full.push_back(DefaultArrangement(i == 0 ? mainOut : auxOut));
    const auto apply = [&](std::vector<SpeakerArrangement>& list) {
        return m_processor->setBusArrangements(list.data(), ins, list.data() + ins, outs) == kResultOk;
    };
    const bool fullAccepted = apply(full);
    if (fullAccepted)
        RecordConfiguration(full, ins, outs);
    // At least one bus stays on in a direction that has any. With 2 inputs and 1 output, only a =
    // 1, b = 1 is tried beyond the full set.
    for (int a = ins > 0 ? 1 : 0; a <= ins; ++a) {
        for (int b = outs > 0 ? 1 : 0; b <= outs; ++b) {
            if (a == ins && b == outs)
                continue;
            std::vector<SpeakerArrangement> trimmed = full;
            for (int i = a; i < ins; ++i)
                trimmed[static_cast<size_t>(i)] = 0;
            for (int i = b; i < outs; ++i)
                trimmed[static_cast<size_t>(ins + i)] = 0;
            if (apply(trimmed)) {
                RecordConfiguration(trimmed, a, b);
            } else if (fullAccepted) {
                // The plug-in refuses empty arrangements for the dropped buses but took the full
                // set. The full set is applied again so that the bus information matches it, and
                // the dropped buses are merely marked inactive.
                apply(full);
                RecordConfiguration(full, a, b);
            }
        }
    }
}

// Builds a layout from the channel counts the plug-in reports, not from the widths asked for. A
// failed query or a bus without channels among the active ones discards the whole layout.
void CVST3AudioProcessor::RecordConfiguration(const std::vector<SpeakerArrangement>& arrangements, int activeIns, int activeOuts)
{
    std::vector<DSP::CBusInfo> busses[2];
    int channels[2] = {0, 0};
    const int active[2] = {activeIns, activeOuts};
    for (int32 dir : {kInput, kOutput}) {
        for (int32 i = 0; i < active[dir]; ++i) {
            BusInfo info{};
            if (m_component->getBusInfo(kAudio, dir, i, info) != kResultOk)
                return;
            if (info.channelCount <= 0 || info.channelCount > kMaxChannels)
                return;
            // The running total is the bus's first channel: a stereo bus followed by a mono one
            // starts at 0 and 2, with 3 channels in all.
            busses[dir].emplace_back(Utf16FieldToUtf8(info.name).c_str(), channels[dir], info.channelCount);
            channels[dir] += info.channelCount;
        }
    }
    std::vector<BusSetting> table;
    const int ins = m_busCount[kAudio][kInput];
    for (size_t i = 0; i < arrangements.size(); ++i) {
        // Inputs come first in the list, so with 2 input buses entry 3 is output bus 1.
        const bool isInput = static_cast<int>(i) < ins;
        const int busIndex = isInput ? static_cast<int>(i) : static_cast<int>(i) - ins;
        table.push_back({busIndex < active[isInput ? 0 : 1], arrangements[i]});
    }
    DSP::CIOConfiguration configuration(channels[0], channels[1], "", nullptr, nullptr, static_cast<int32_t>(busses[0].size()),
                                        static_cast<int32_t>(busses[1].size()), busses[0].data(), busses[1].data());
    (void)StoreConfiguration(configuration, table);
}

bool CVST3AudioProcessor::StoreConfiguration(const DSP::CIOConfiguration& configuration, const std::vector<BusSetting>& table)
{
    // Probed configurations are compared with each other only, not with the default one.
    for (size_t i = 1; i < m_probed.size(); ++i) {
        if (SameLayout(m_probed[i], configuration))
            return false;
    }
    // Both vectors grow together, and a duplicate adds to neither. The first arrangement found for
    // a layout is thus the one kept.
    m_probed.push_back(configuration);
    m_busTable.push_back(table);
    return true;
}

// Needs m_probed complete, as the process information is built from its current contents. Both the
// cached and the probed path end here.
void CVST3AudioProcessor::FinishDescription()
{
    m_processInfo = DSP::CProcessInfo(static_cast<int32_t>(m_probed.size()), m_probed.data(), 0);
    m_processInfo.TakeWidestBusses();
}

} // namespace Vesk::Audio::VST3Host
