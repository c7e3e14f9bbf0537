#include "product/mixer/CNetMixer.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CMultiBusSummer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/MixerInitConfigs.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace Vesk::DataModel::Objects;

namespace {

constexpr int32_t kReservedMixerParams = 95;
constexpr int32_t kRoutes = 16;
constexpr int32_t kGroups = 8;

CParamInfo Switch(const std::string& name, const char* texts, double defaultValue,
                  const Vesk::Runtime::IClonableNamedObjectsFactory* metadata)
{
    return CParamInfo(kParamBoolean, name.c_str(), "", "", new CEnumToText(texts, 0, false), 0.0, 1.0, defaultValue, nullptr,
                      metadata);
}

// One supported configuration: stereo input busses over all inputs, output bus 0 "Master" and
// every further one "Aux".
CIOConfiguration MixerConfiguration(int32_t inputs, int32_t outputs, int32_t step)
{
    std::vector<CBusInfo> inputBusses;
    for (int32_t j = 0; j < inputs / step; ++j)
        inputBusses.emplace_back(CIOConfiguration::InputBusName, j * step, step);
    std::vector<CBusInfo> outputBusses;
    for (int32_t j = 0; j < outputs / step; ++j)
        outputBusses.emplace_back(j == 0 ? "Master" : "Aux", j * step, step);
    return CIOConfiguration(inputs, outputs, nullptr, nullptr, nullptr, static_cast<int32_t>(inputBusses.size()),
                            static_cast<int32_t>(outputBusses.size()), inputBusses.data(), outputBusses.data());
}

// Every (k step) inputs x (m step) outputs, outputs-major, defaulting to the first (one stereo
// pair each way); the main configuration is the widest and borrows the widest bus lists.
CProcessInfo MixerProcessInfo(int32_t ioChannels, int32_t stripChannels)
{
    if (stripChannels <= 0)
        return CProcessInfo(ioChannels, 2 * stripChannels);
    std::vector<CIOConfiguration> configurations;
    for (int32_t outputs = stripChannels; outputs <= 2 * stripChannels; outputs += stripChannels)
        for (int32_t inputs = stripChannels; inputs <= ioChannels; inputs += stripChannels)
            configurations.push_back(MixerConfiguration(inputs, outputs, stripChannels));
    CProcessInfo info(static_cast<int32_t>(configurations.size()), configurations.data(), 0);
    info.TakeWidestBusses();
    return info;
}

std::string NowStamp()
{
    char text[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

} // namespace

CNetMixer::CNetMixer(bool standalone, int32_t ioChannels, int32_t stripChannels)
    : CFilterChain(6), m_standalone(standalone), m_ioChannels(ioChannels), m_channels(stripChannels)
{
    SetProductInfo(GetProductInfo());
    SetProcessInfo(MixerProcessInfo(ioChannels, stripChannels));
    ReserveParams(kReservedMixerParams);

    m_valueReleaser = std::make_unique<Vesk::Audio::DSP::CPropertyValueReleaser>();
    m_router = std::make_unique<Vesk::Audio::MIDI::CMIDIRouter>(kEndpoints, true);
    for (auto& endpoint : m_endpoints)
        endpoint = std::make_unique<Vesk::Audio::MIDI::CMIDIRouterClient>(m_router.get());

    m_lockedOn.AddLockedMetadata(1.0);
    m_lockedOff.AddLockedMetadata(0.0);
    m_notPersistent.AddPersistentMetadata(0.0);
    m_recordings = GetRecordingsFolder();
    (void)NowStamp();

    for (int32_t i = 0; i < kBusses; ++i)
        AddPrivateParam(CParamInfo(kParamTrigger, "Reset Sub Strips", "", "", nullptr, 0.0, 1.0, 0.0, nullptr, &m_notPersistent));
    m_indices.spillover = AddParam(Switch("Spillover", "Off;On", 0.0, &m_lockedOn));
    m_indices.multicore = AddParam(Switch("Multicore", "Off;On", 0.0, nullptr));

    BuildStripsSection();
    m_networkLatency = new CBypassFilter(m_stripsSection->GetOutputsCount());
    AddFilter(m_networkLatency, true);
    SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    BuildBussesSection();
    BuildOutputSection();
    AddControls();
    AddCustomProperties();
    // The rest of the output section: "Aux" and the aux chain.
    MapRange(*this, m_outputItem, m_outputAux, m_outputSection->GetInputParamsInfo().GetCount());
    for (int32_t i = 0; i < m_outputSection->GetInputCustomPropertiesInfo().GetCount(); ++i)
        MapCustomProperty(m_outputItem, i);
    AddRoutingAndTiming();
    MapSubMixers();
    m_indices.firstLatencyOutput = -1;
    for (int32_t n = 1; n <= kBusses; ++n) {
        const std::string name = BusName(n) + " Latency";
        const int32_t index = AddPrivateOutputParam(CParamInfo(
            kParamContinuous, name.c_str(), "ms", "", new CParamValueToText("%.1f", false, "{value}"), 0.0, 1000.0, 0.0));
        if (n == 1)
            m_indices.firstLatencyOutput = index;
    }
}

CNetMixer::~CNetMixer()
{
    m_router->SetRoutingTable(nullptr);
    if (m_midiMapItem)
        m_midiMapItem->Release();
    if (m_paramsMapItem)
        m_paramsMapItem->Release();
    // The maps dropped while processing go before the mixer.
    m_valueReleaser.reset();
    if (m_selfSlot)
        m_selfSlot->Unload();
    for (int32_t k = 0; k < kBusses; ++k) {
        if (m_receivers[static_cast<size_t>(k)])
            m_receivers[static_cast<size_t>(k)]->StopServer();
        if (m_senders[static_cast<size_t>(k)])
            m_senders[static_cast<size_t>(k)]->RequestStop();
    }
}

const IConstFilterProductInfo& CNetMixer::GetProductInfo() const
{
    static const CFilterProductInfo info("Tarnwick Audio", "Lumbra", "1.3", "", "Network Mixer", 13, "");
    return info;
}

void CNetMixer::Bind(CAggregateFilter& owner, int32_t item, int32_t childParam, int32_t source)
{
    auto& mappers = owner.GetItem(item).paramMappers;
    if (childParam < 0 || static_cast<size_t>(childParam) >= mappers.size())
        return;
    auto& mapper = mappers[static_cast<size_t>(childParam)];
    mapper.source = source;
    mapper.scale = 1.0;
    mapper.offset = 0.0;
    mapper.changed = true;
}

int32_t CNetMixer::MapRange(CAggregateFilter& owner, int32_t item, int32_t first, int32_t end)
{
    int32_t firstIndex = -1;
    for (int32_t i = first; i < end; ++i) {
        const int32_t index = owner.MapParam(item, i);
        if (i == first)
            firstIndex = index;
    }
    return firstIndex;
}

void CNetMixer::AddControls()
{
    for (int32_t i = 1; i <= kControls; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Control %02d", static_cast<int>(i));
        Metadata metadata;
        metadata.AddString("display_name", CStringInfo("Display Name", nullptr, name));
        metadata.AddParam("is_macro", CParamInfo(kParamBoolean, "is_macro", nullptr, nullptr, nullptr, 1.0, 1.0, 1.0));
        metadata.AddParam("default_value", CParamInfo(kParamContinuous, "Default Value", "%", nullptr,
                                                      new CParamValueToText("%.1f", false, "{value}"), 0.0, 100.0, 0.0));
        metadata.AddParam("control_type", CParamInfo(kParamInteger, "Control Type", nullptr, nullptr,
                                                     new CEnumToText("Knob;Switch", 0, false), 0.0, 1.0, 0.0));
        const int32_t index =
            AddParam(CParamInfo(kParamContinuous, name, "%", "", new CParamValueToText("%.1f", false, "{value}"), 0.0, 100.0, 0.0,
                                nullptr, &metadata));
        if (i == 1)
            m_indices.firstControl = index;
    }
}

void CNetMixer::AddCustomProperties()
{
    m_indices.paramsMap = AddCustomProperty(CCustomPropertyInfo("Params Map"));
    Vesk::Audio::MIDI::CMIDIRoutingTable table;
    using Connection = Vesk::Audio::MIDI::CMIDIRoutingTable::MIDIConnection;
    for (int32_t i = 0; i < m_slots.GetCount(); ++i)
        (void)table.AddConnection(Connection(0, 0, 1, i, 0));
    CCustomPropertyInfo midiMap("MIDI Map");
    midiMap.SetDefault(table);
    m_indices.midiMap = AddCustomProperty(midiMap);
    Metadata self;
    self.AddSelfPluginMetadata();
    m_indices.self = AddCustomProperty(CCustomPropertyInfo("Self", nullptr, &self));
}

void CNetMixer::AddRoutingAndTiming()
{
    // The strips section's summer: route i -> j at 2i + j, then the eight groups.
    for (int32_t i = 0; i < kRoutes; ++i) {
        const std::string name = "IN" + std::to_string(i / 2 + 1) + (i % 2 == 0 ? "->Me" : "->Others");
        const CParamInfo record = Switch(name, "Off;On", 1.0, &m_lockedOff);
        MapParam(m_stripsItem, m_stripsSummerParams + i, &record);
    }
    for (int32_t i = 0; i < kRoutes; ++i) {
        const std::string name = BusName(i / 2 + 1) + (i % 2 == 0 ? "->Master" : "->Aux");
        const CParamInfo record = Switch(name, "Off;On", i % 2 == 0 ? 1.0 : 0.0, &m_lockedOff);
        MapParam(m_bussesItem, m_bussesSummerParams + i, &record);
    }
    m_indices.masterClock = AddParam(CParamInfo(
        kParamInteger, "Master Clock", "", "", new CEnumToText("None;Local;Bus 1;Bus 2;Bus 3;Bus 4;Bus 5;Bus 6;Bus 7", -2, false),
        -2.0, 6.0, -2.0, nullptr, &m_lockedOff));
    m_indices.latencyComp = MapParam(m_bussesItem, m_bussesLatencyComp);
    for (int32_t i = 0; i < kGroups; ++i) {
        const CParamInfo record = CParamInfo(kParamBoolean, ("IN" + std::to_string(i + 1) + " Timing").c_str(), "", "",
                                             new CEnumToText("Live;Synced", 0, false), 0.0, 1.0, 0.0, nullptr, &m_lockedOff);
        MapParam(m_stripsItem, m_stripsSummerParams + kRoutes + i, &record);
    }
    // Every bus: "Inputs" follows "Inputs", "Enabled" j follows "INj->Others", "Delayed" j follows
    // "INj Timing" (the chain's own copies are not published).
    const int32_t timing = GetInputParamsInfo().GetCount() - kGroups;
    const int32_t others = m_indices.latencyComp - 1 - 2 * kRoutes + 1;
    for (int32_t k = 0; k < kBusses; ++k) {
        const auto& section = m_busSectionParams[static_cast<size_t>(k)];
        const int32_t send = m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex();
        Bind(*this, m_bussesItem, section[static_cast<size_t>(send + 1)], m_indices.inputs);
        for (int32_t j = 0; j < kGroups; ++j) {
            Bind(*this, m_bussesItem, section[static_cast<size_t>(send + 2 + j)], others + 2 * j);
            Bind(*this, m_bussesItem, section[static_cast<size_t>(send + 10 + j)], timing + j);
        }
    }
}

void CNetMixer::MapSubMixers()
{
    m_indices.firstSubMixerParam = GetInputParamsInfo().GetCount();
    for (int32_t k = 0; k < kBusses; ++k) {
        const auto& section = m_busSectionParams[static_cast<size_t>(k)];
        const int32_t first =
            m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex() + CCustomLumbraFilterChain::kSendParamsCount;
        for (size_t i = static_cast<size_t>(first); i < section.size(); ++i)
            MapParam(m_bussesItem, section[i]);
    }
}

} // namespace PluginsFilters
