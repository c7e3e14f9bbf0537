/*
 * Builds eight identical strip chains and lets the parallelizer base class run them, adding solo
 * logic, MIDI nodes and slot bookkeeping around it. The constructor exposes the strips' parameters
 * one strip after another, so a parameter of strip k lies k * m_paramsPerStrip after the same one
 * of strip 0. ApplySolo depends on that even spacing to find the Solo switches, and turns them
 * into mappings of each strip's Mute. The property and block entry points call it before they hand
 * over to the base class. A copy does not rebuild strips: it looks up the recorder and slot chain
 * inside the strips it got from the base class.
 */
#include "product/mixer/CLumbraSubMixer.h"

#include <memory>
#include <string>

#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "product/mixer/StripRecords.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;
using namespace StripRecords;

namespace {

// The filters BuildStrip adds, in order: channel pick 0, trim 1, recorder 2, slots 3, pan 4, fader
// 5, mute 6, meter 7.
constexpr int32_t kStripFilters = 8;
constexpr int32_t kStripReservedParams = 16;
constexpr int32_t kRecorderRecordParam = 0;
constexpr int32_t kRecorderFileString = 1;
constexpr int32_t kMeterOutputsPerChannel = 4;
// Places of the filters inside a strip chain.
constexpr int32_t kRecorderItem = 2;
// AdoptStrip finds filters by these places, so they must follow any change to the order of the
// AddFilter calls in BuildStrip.
constexpr int32_t kSlotsItem = 3;

} // namespace

// The two metadata sets every strip shares while it is built (the records take copies).
struct CLumbraSubMixer::CStripParts {
    CMTSharedMetadata locked;
    CMTSharedMetadata persistent;
};

CLumbraSubMixer::CLumbraSubMixer(MIDI::CMIDIRouter* router, int32_t channels, int32_t firstSlot, const char* name)
    : CMultiCoreFilterParallelizer(kStrips, System::CWorkerThreadsPool::GetSharedPool()), m_router(router),
      m_firstSlot(firstSlot), m_name(name)
{
    CStripParts parts;
    parts.locked.AddLockedMetadata(0.0);
    parts.persistent.AddPersistentMetadata(0.0);
    const Core::CCharString folder = GetRecordingsFolder();
    // The nodes must exist before the strips, since BuildStrip passes each strip's node to its
    // plug-in chain.
    for (auto& node : m_nodes)
        node = std::make_unique<MIDI::CMIDIRouterClient>(m_router);

    const std::string busses = std::string(GetName()) + " Busses";
    m_bussesIndex =
        AddPrivateOutputParam(CParamInfo(kParamInteger, busses.c_str(), "", "", new CParamValueToText("%.0f", false, "{value}"),
                                         0.0, static_cast<double>(kStrips), 0.0));
    for (int32_t k = 0; k < kStrips; ++k) {
        IFilter* strip = BuildStrip(k, channels, folder, parts);
        AddFilter(strip, true);
        ExposeAllLastFilterProperties();
        // Strip 0 stands for all: every strip must have the same number of parameters, or
        // ApplySolo reads the wrong ones.
        if (k == 0)
            m_paramsPerStrip = strip->GetInputParamsInfo().GetCount();
    }
    // The input carries all strips side by side and the output is their sum: with 2 channels, 16
    // in and 2 out.
    SetProcessInfo(CProcessInfo(kStrips * channels, channels));
    // No strip is active until the owner sets a count.
    SetActiveCount(0);
}

// The indices can be copied because the layout is the same, but the recorder, chain and slot
// pointers cannot: those of the other object lead to its own filters. They start empty here and
// AdoptStrip fills them.
CLumbraSubMixer::CLumbraSubMixer(const CLumbraSubMixer& other)
    : CMultiCoreFilterParallelizer(other), m_router(other.m_router), m_muteIndex(other.m_muteIndex),
      m_paramsPerStrip(other.m_paramsPerStrip), m_bussesIndex(other.m_bussesIndex), m_firstSlot(other.m_firstSlot),
      m_name(other.m_name)
{
    for (auto& node : m_nodes)
        node = std::make_unique<MIDI::CMIDIRouterClient>(m_router);
    // Ascending order matters, as AdoptStrip numbers the slots by how many earlier strips have
    // added.
    for (int32_t k = 0; k < kStrips && k < GetChildrenCount(); ++k)
        AdoptStrip(k);
}

void CLumbraSubMixer::AdoptStrip(int32_t k)
{
    auto* strip = dynamic_cast<CFilterChain*>(GetItem(k).GetFilter());
    // Checking for the slots' place covers the recorder too, which comes before it. A strip that
    // fails here leaves its recorder and chain null.
    if (!strip || strip->GetChildrenCount() <= kSlotsItem)
        return;
    m_recorders[static_cast<size_t>(k)] = dynamic_cast<CFileRecorder*>(strip->GetItem(kRecorderItem).GetFilter());
    auto* chain = dynamic_cast<CPluginsChainFilter*>(strip->GetItem(kSlotsItem).GetFilter());
    m_chains[static_cast<size_t>(k)] = chain;
    if (!chain)
        return;
    const int32_t used = m_slots.GetCount();
    // With a first slot of 32 and four slots per strip, strip 2 finds 8 slots in the list and
    // starts at 40. A strip without a chain adds none, so the numbers of later strips move down.
    chain->SetMIDIRouterClient(m_nodes[static_cast<size_t>(k)].get(), m_firstSlot + used);
    m_slots.Resize(used + chain->GetSlotsCount());
    for (int32_t i = 0; i < chain->GetSlotsCount(); ++i)
        m_slots[used + i] = chain->GetSlot(i);
}

void CLumbraSubMixer::SetLatencyRoomAgent(Core::ICommand* agent)
{
    CMultiCoreFilterParallelizer::SetLatencyRoomAgent(agent);
    // An entry is null when AdoptStrip found no slot chain in a copied strip.
    for (CPluginsChainFilter* chain : m_chains)
        if (chain != nullptr)
            chain->SetLatencyRoomAgent(agent);
}

void CLumbraSubMixer::PrepareLatencyRoom()
{
    CMultiCoreFilterParallelizer::PrepareLatencyRoom();
    for (CPluginsChainFilter* chain : m_chains)
        if (chain != nullptr)
            chain->PrepareLatencyRoom();
}

// The base class, with the strips it holds, is destroyed only after this body and the members, so
// the nodes go before the chains that point to them.
CLumbraSubMixer::~CLumbraSubMixer()
{
    // The strips' slot chains keep a pointer to their node but never use it outside a block.
    for (auto& node : m_nodes)
        node.reset();
    m_slots.FreeStorage();
}

IFilter* CLumbraSubMixer::BuildStrip(int32_t k, int32_t channels, const Core::CCharString& folder, const CStripParts& parts)
{
    const std::string prefix = std::string(GetName()) + "-" + std::to_string(k + 1) + " ";
    const char* p = prefix.c_str();
    auto* strip = new CFilterChain(kStripFilters);
    strip->ReserveParams(kStripReservedParams);
    // Each strip is given the whole input of the sub-mixer and narrows it to its own channels in
    // the first filter.
    strip->SetProcessInfo(CProcessInfo(kStrips * channels, channels));

    strip->AddFilter(new CChannelsSelector(kStrips * channels, channels, false), true);
    // With 2 channels, strip 2 picks inputs 4 and 5. These parameters are not mapped to the strip,
    // unlike those of the trim, so the choice stays fixed.
    for (int32_t i = 0; i < channels; ++i)
        strip->SetLastFilterParamValue(i, static_cast<double>(k * channels + i));

    auto* trim = new CGain(CGain::Create{channels, -40.0, 40.0, "%+.2f"});
    strip->AddFilter(trim, true);
    strip->MapLastFilterParam(0, Renamed(trim->GetInputParamsInfo().GetAt(0), prefix + "Trim", &parts.locked));

    // Placed after the trim and before the slots, the recorder takes the trimmed signal without
    // plug-ins, pan, fader or mute.
    auto* recorder = new CFileRecorder(CFileRecorder::Create{channels, Core::CCharString(p), folder, 0});
    m_recorders[static_cast<size_t>(k)] = recorder;
    strip->AddFilter(recorder, true);
    strip->MapLastFilterParam(kRecorderRecordParam, Switch(prefix + "Arm", "Off;Armed", 0.0, &parts.locked));
    strip->MapLastFilterString(kRecorderFileString, RenamedString(recorder->GetInputStringsInfo().GetAt(kRecorderFileString),
                                                                  prefix + "File", &parts.persistent));

    const CProcessInfo slotsInfo(channels, channels);
    CPluginsChainFilter* chain =
        CreatePluginsChain(m_slots, slotsInfo, m_nodes[static_cast<size_t>(k)].get(), kSlotsPerStrip, true, m_firstSlot);
    m_chains[static_cast<size_t>(k)] = chain;
    strip->AddFilter(chain, true);
    strip->ExposeAllLastFilterProperties(p);

    strip->AddFilter(new CSimplePan(), true);
    strip->ExposeLastFilterParams(p, nullptr, &parts.locked);
    strip->AddFilter(new CFaderGain(CFaderGain::Create{channels, 0.125, -50.0, 20.0}), true);
    strip->ExposeLastFilterParams(p, nullptr, &parts.locked);

    strip->AddFilter(new CMuteFilter(channels), true);
    // Every strip assigns the same index, counted within the strip. For strip 0 it is also the
    // index in the sub-mixer.
    m_muteIndex = strip->AddBypassParam((prefix + "Mute").c_str(), false, &parts.locked);
    // Solo must directly follow Mute, because ApplySolo looks for it at the Mute index plus one.
    // It drives no filter in the strip itself.
    strip->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &parts.locked));
    // Connected to no filter here, yet it takes an index and counts towards m_paramsPerStrip.
    strip->AddParam(
        std::make_unique<CParamInfo>(kParamContinuous, (prefix + "Reserved").c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));

    auto* meter = new CPeakMeter(CPeakMeter::Create{channels, -60.0, 0.0, 0.0, true, true});
    strip->AddFilter(meter, true);
    const auto& outputs = meter->GetPrivateOutputParamsInfo();
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t which = 0; which < 2; ++which) {
            // Only the first two of the four outputs per channel are published: for 2 channels,
            // indices 0, 1, 4 and 5.
            const int32_t index = kMeterOutputsPerChannel * c + which;
            strip->MapLastFilterPrivateOutputParam(
                index, Renamed(outputs.GetAt(index), prefix + outputs.GetAt(index).GetName(), nullptr));
        }
    }
    return strip;
}

void CLumbraSubMixer::ApplySolo(const IConstFilterProperties& values) noexcept
{
    int32_t active = GetActiveCount();
    if (active > kStrips)
        active = kStrips;
    // Returning here leaves the mappings as they were.
    if (active < 1 || m_muteIndex < 0)
        return;
    const auto& params = values.GetParamsValues();
    auto soloed = [&](int32_t strip) {
        // If a strip had 20 parameters with Mute at 15, the Solo of strip 2 would be at 15 + 2 *
        // 20 + 1 = 56. An index past the end of the values counts as not soloed.
        const int32_t index = m_muteIndex + strip * m_paramsPerStrip + 1;
        return index < params.GetCount() && params.GetAt(index) > 0.5;
    };
    bool anySolo = false;
    for (int32_t j = 0; j < active && !anySolo; ++j)
        anySolo = soloed(j);
    // A second pass is needed because the mapping of the first strip may depend on the Solo of the
    // last.
    for (int32_t j = 0; j < active; ++j) {
        const bool own = !anySolo || soloed(j);
        // The pair 1, 0 passes on the strip's own Mute value; 0, 1 replaces it with a constant 1,
        // which mutes. A soloed strip thus still obeys its own Mute, and several strips can be
        // soloed together.
        SetParamMapping(j, m_muteIndex, own ? 1.0 : 0.0, own ? 0.0 : 1.0);
    }
}

void CLumbraSubMixer::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    // The mappings must be renewed first, so that the base class hands out these values through
    // them.
    ApplySolo(properties);
    CMultiCoreFilterParallelizer::SetInputProperties(properties);
}

void CLumbraSubMixer::Process(const CProcessData& data) noexcept
{
    if (data.variations) {
        ApplySolo(data.variations->GetStartProperties());
        // This call rewrites the mapping of every active strip, so the solo state at the end of
        // the block is the one the base class finds. Without variations the earlier mappings stay
        // in force.
        ApplySolo(data.variations->GetEndProperties());
    }
    CMultiCoreFilterParallelizer::Process(data);
}

bool CLumbraSubMixer::ProcessIfNeeded(const CProcessData& data) noexcept
{
    // Same preparation as in Process, so that solo is current whichever of the two entry points
    // the caller uses.
    if (data.variations) {
        ApplySolo(data.variations->GetStartProperties());
        ApplySolo(data.variations->GetEndProperties());
    }
    return CMultiCoreFilterParallelizer::ProcessIfNeeded(data);
}

bool CLumbraSubMixer::UpdateOutputParams()
{
    bool changed = CMultiCoreFilterParallelizer::UpdateOutputParams();
    CDynamicParamsValues& store = GetPrivateOutputParamsStore();
    const double active = static_cast<double>(GetActiveCount());
    // Writes and reports a change only when the count differs. Comparing doubles exactly is sound
    // here, as both hold small whole numbers.
    if (m_bussesIndex >= 0 && m_bussesIndex < store.GetCount() && store.GetAt(m_bussesIndex) != active) {
        store.SetAt(m_bussesIndex, active);
        changed = true;
    }
    return changed;
}

} // namespace Vesk::Audio::DSP::Filters
