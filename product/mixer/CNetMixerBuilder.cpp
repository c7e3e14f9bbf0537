// Builds the network mixer's graph once: the input strips and Self, the network busses, the
// master and aux sections, the mixer's own controls, custom properties, routing and timing.
#include "product/mixer/CNetMixerBuilder.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBrickwallLimiter.h"
#include "audio/dsp/filters/CBusSelector.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CStereoSpread.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/core/containers/TSharedWhileHeld.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CMultiBusSummer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/MixerInitConfigs.h"
#include "product/mixer/StripRecords.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace Vesk::Audio::DSP::Filters::StripRecords;
using namespace Vesk::DataModel::Objects;

namespace {

constexpr int32_t kReservedMixerParams = 95;
// Both summers use this count: eight sources times two destinations. Route i belongs to source i /
// 2, with the destination given by i % 2.
constexpr int32_t kRoutes = 16;
// One timing switch per input strip. Each bus has the same number of "Enabled" and "Delayed"
// copies, and AddRoutingAndTiming steps through all three together.
constexpr int32_t kGroups = 8;

// One supported configuration: stereo input busses over all inputs, output bus 0 "Master" and
// every further one "Aux".
CIOConfiguration MixerConfiguration(int32_t inputs, int32_t outputs, int32_t step)
{
    // With 16 inputs and a step of 2 this makes eight input busses, starting at channels 0, 2, 4
    // and so on up to 14. The integer division ignores a remainder smaller than one step.
    std::vector<CBusInfo> inputBusses;
    for (int32_t j = 0; j < inputs / step; ++j)
        inputBusses.emplace_back(CIOConfiguration::InputBusName, j * step, step);
    // With 4 outputs and a step of 2, "Master" starts at channel 0 and "Aux" at channel 2.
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
    // This must come before the loops. A step of zero would never advance them and would also be
    // the divisor in MixerConfiguration.
    if (stripChannels <= 0)
        return CProcessInfo(ioChannels, 2 * stripChannels);
    // For 16 channels and stereo strips this gives 16 entries: 2 to 16 inputs with 2 outputs, then
    // the same eight input widths with 4 outputs. The widest pair is therefore the last one
    // pushed, while index 0 is the narrowest.
    std::vector<CIOConfiguration> configurations;
    for (int32_t outputs = stripChannels; outputs <= 2 * stripChannels; outputs += stripChannels)
        for (int32_t inputs = stripChannels; inputs <= ioChannels; inputs += stripChannels)
            configurations.push_back(MixerConfiguration(inputs, outputs, stripChannels));
    CProcessInfo info(static_cast<int32_t>(configurations.size()), configurations.data(), 0);
    info.TakeWidestBusses();
    return info;
}

// The descriptions of the mixer's controls ("Control 01" ...), with their metadata (display name,
// macro flag, default value, control type): the same in every instance and never written, so
// they are made once while an instance holds them. Any thread but the audio thread (it locks
// the table and may make them).
std::shared_ptr<const std::vector<CParamInfo>> ControlRecords()
{
    using Records = std::vector<CParamInfo>;
    // The constant key 0 gives every mixer the same entry. The table does not keep the records
    // alive by itself, so a caller has to hold on to the returned pointer, as AddControls does in
    // m_controlRecords.
    static Vesk::Containers::TSharedWhileHeld<int, const Records> alive;
    return alive.Get(0, [] {
        auto records = std::make_shared<Records>();
        records->reserve(CNetMixer::kControls);
        // Counting starts at 1 because the number is part of the visible name. "Control 01" takes
        // 10 characters plus the terminator, so it fits the 16-byte buffer, and snprintf would cut
        // a longer name instead of overrunning.
        for (int32_t i = 1; i <= CNetMixer::kControls; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Control %02d", static_cast<int>(i));
            CMTSharedMetadata metadata;
            metadata.AddString("display_name", CStringInfo("Display Name", nullptr, name));
            // Minimum, maximum and default are all 1.0, so this entry is a fixed flag and not
            // something that can be switched off.
            metadata.AddParam("is_macro", CParamInfo(kParamBoolean, "is_macro", nullptr, nullptr, nullptr, 1.0, 1.0, 1.0));
            metadata.AddParam("default_value", CParamInfo(kParamContinuous, "Default Value", "%", nullptr,
                                                          new CParamValueToText("%.1f", false, "{value}"), 0.0, 100.0, 0.0));
            metadata.AddParam("control_type", CParamInfo(kParamInteger, "Control Type", nullptr, nullptr,
                                                         new CEnumToText("Knob;Switch", 0, false), 0.0, 1.0, 0.0));
            records->emplace_back(kParamContinuous, name, "%", "", new CParamValueToText("%.1f", false, "{value}"), 0.0, 100.0,
                                  0.0, nullptr, &metadata);
        }
        return std::shared_ptr<const Records>(std::move(records));
    });
}

std::string NowStamp()
{
    // The pattern yields exactly 19 characters (4 + 2 + 2 + 2 + 2 + 2 digits and 5 separators),
    // which is the stamp length kTakeStampRoom counts on. The time part uses dashes, so the text
    // holds no colon.
    char text[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// Recorders keep room for the 19-character take stamp and 8 more.
constexpr int32_t kTakeStampRoom = 27;
// Positions in the recorder's own lists: its parameter 0 starts recording and its string 1 is the
// file. AddRecorder and BuildOutputChain both address the recorder through them.
constexpr int32_t kRecordParam = 0;
constexpr int32_t kFileString = 1;
// The receive filter's output strings: "Receiving From", "External IP", then one name per channel.
constexpr int32_t kFirstChannelName = 2;
// The stride from one channel's meter outputs to the next. AddMeterOutputs publishes just the
// first two of each four.
constexpr int32_t kMeterOutputsPerChannel = 4;
// Bus chain parameters that stay inside the mixer (send and receive "Latency Comp",
// "Resampling") are found by these offsets from the first one.
constexpr int32_t kBusFirstHidden = 5;

// The limit is a template argument so that each test is a plain function without state, which can
// sit in a table and be handed over as a BypassTest.
template <int N>
bool Above(double value)
{
    return value > N;
}
// Entry i is true when the value is greater than i. An "Inputs" value of 3 passes entries 0, 1 and
// 2 and fails entry 3, so three strips are in use. There are eight entries, which limits how many
// strips and busses can be tested this way.
constexpr CAggregateFilter::BypassTest kAbove[] = {Above<0>, Above<1>, Above<2>, Above<3>,
                                                   Above<4>, Above<5>, Above<6>, Above<7>};

// The strips, busses and output sections are all created with this one shared pool, so they draw
// on the same worker threads.
Vesk::System::CWorkerThreadsPool* Pool()
{
    return Vesk::System::CWorkerThreadsPool::GetSharedPool();
}

} // namespace

// The builder works directly on the mixer it is given and leaves its results there, so the mixer
// has to outlive it.
CNetMixerBuilder::CNetMixerBuilder(CNetMixer& mixer) : m_mixer(mixer) {}

// The order of the steps is part of the result. Parameters, strings, properties and slots are
// numbered as they are added, and later steps read what earlier ones stored: the busses need the
// strips' delays, the output section needs the bus chains, and the routing needs the indices of
// both. Moving or inserting a step shifts the numbers that follow. It must run once per mixer, as
// every step appends.
void CNetMixerBuilder::Build()
{
    m_mixer.SetProductInfo(m_mixer.GetProductInfo());
    m_mixer.SetProcessInfo(MixerProcessInfo(m_mixer.m_ioChannels, m_mixer.m_channels));
    m_mixer.ReserveParams(kReservedMixerParams);

    // The router has to exist before the endpoint clients, which are constructed with its address.
    // Both must be ready before the sections are built, since AddSlots hands out the endpoints and
    // BuildBus passes the router to the sub-mixers.
    m_mixer.m_valueReleaser = std::make_unique<Vesk::Audio::DSP::CPropertyValueReleaser>();
    m_mixer.m_router = std::make_unique<Vesk::Audio::MIDI::CMIDIRouter>(CNetMixer::kEndpoints, true);
    for (auto& endpoint : m_mixer.m_endpoints)
        endpoint = std::make_unique<Vesk::Audio::MIDI::CMIDIRouterClient>(m_mixer.m_router.get());

    // These three metadata objects are filled first because the parameters and strings created
    // from here on are given their addresses.
    m_mixer.m_lockedOn.AddLockedMetadata(1.0);
    m_mixer.m_lockedOff.AddLockedMetadata(0.0);
    m_mixer.m_notPersistent.AddPersistentMetadata(0.0);
    // Has to be set before any section is built: AddRecorder passes this folder to every recorder
    // it constructs.
    m_mixer.m_recordings = GetRecordingsFolder();
    (void)NowStamp();

    // One trigger per bus, all with the same name, so code that looks for a particular bus has to
    // go by position and not by name.
    for (int32_t i = 0; i < CNetMixer::kBusses; ++i)
        m_mixer.AddPrivateParam(
            CParamInfo(kParamTrigger, "Reset Sub Strips", "", "", nullptr, 0.0, 1.0, 0.0, nullptr, &m_mixer.m_notPersistent));
    m_mixer.m_indices.spillover = m_mixer.AddParam(Switch("Spillover", "Off;On", 0.0, &m_mixer.m_lockedOn));
    m_mixer.m_indices.multicore = m_mixer.AddParam(Switch("Multicore", "Off;On", 0.0, nullptr));

    // The strips come before the latency filter because that filter is sized by the section's
    // output count. It is then added between the strips and the busses, so it handles what the
    // strips send on.
    BuildStripsSection();
    m_mixer.m_networkLatency = new CBypassFilter(m_mixer.m_stripsSection->GetOutputsCount());
    m_mixer.AddFilter(m_mixer.m_networkLatency, true);
    m_mixer.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // Needs the finished strips, because each bus's selector is given the rings of the strip
    // delays. The output section comes after the busses for a similar reason: it collects the
    // slots of every bus's sub-mixer.
    BuildBussesSection();
    BuildOutputSection();
    AddControls();
    AddCustomProperties();
    // The rest of the output section: "Aux" and the aux chain.
    MapRange(m_mixer, m_mixer.m_outputItem, m_mixer.m_outputAux, m_mixer.m_outputSection->GetInputParamsInfo().GetCount());
    // BuildOutputSection leaves these properties unpublished on purpose of order: mapped here, the
    // master's and aux's slots are numbered after "Params Map", "MIDI Map" and "Self".
    for (int32_t i = 0; i < m_mixer.m_outputSection->GetInputCustomPropertiesInfo().GetCount(); ++i)
        m_mixer.MapCustomProperty(m_mixer.m_outputItem, i);
    // Must follow the strips and busses sections, whose item numbers and summer offsets it uses.
    // The sub-mixers' parameters are mapped after it, so they come behind all routing and timing
    // parameters.
    AddRoutingAndTiming();
    MapSubMixers();
    // Only the index of bus 1 is kept. The outputs are added one after another, so bus n is found
    // n - 1 places further on.
    m_mixer.m_indices.firstLatencyOutput = -1;
    for (int32_t n = 1; n <= CNetMixer::kBusses; ++n) {
        const std::string name = BusName(n) + " Latency";
        const int32_t index = m_mixer.AddPrivateOutputParam(CParamInfo(
            kParamContinuous, name.c_str(), "ms", "", new CParamValueToText("%.1f", false, "{value}"), 0.0, 1000.0, 0.0));
        if (n == 1)
            m_mixer.m_indices.firstLatencyOutput = index;
    }
}

// Makes a child's parameter follow one of the owner's existing parameters without publishing a new
// one. It writes the mapper directly, where MapParam would add an entry to the owner's list.
void CNetMixerBuilder::Bind(CAggregateFilter& owner, int32_t item, int32_t childParam, int32_t source)
{
    auto& mappers = owner.GetItem(item).paramMappers;
    // A negative index is expected here, since ExposeBus stores -1 for parameters it did not map.
    // Any index out of range is skipped silently, so a miscounted offset past the end shows up as
    // a control that does nothing, not as an error.
    if (childParam < 0 || static_cast<size_t>(childParam) >= mappers.size())
        return;
    auto& mapper = mappers[static_cast<size_t>(childParam)];
    // Scale 1 and offset 0 pass the source value through unchanged. The changed flag is set
    // because the fields are written here without going through a mapping call.
    mapper.source = source;
    mapper.scale = 1.0;
    mapper.offset = 0.0;
    mapper.changed = true;
}

// Maps the half-open range from first up to but not including end, in order, and returns the
// owner's index of the first one. An empty range maps nothing and returns -1. Callers use the
// result as a base: child parameter i ends up at the result plus i - first.
int32_t CNetMixerBuilder::MapRange(CAggregateFilter& owner, int32_t item, int32_t first, int32_t end)
{
    int32_t firstIndex = -1;
    for (int32_t i = first; i < end; ++i) {
        const int32_t index = owner.MapParam(item, i);
        if (i == first)
            firstIndex = index;
    }
    return firstIndex;
}

void CNetMixerBuilder::AddControls()
{
    // Holding the shared table in the mixer is what keeps it alive for other instances to reuse.
    m_mixer.m_controlRecords = ControlRecords();
    for (const CParamInfo& record : *m_mixer.m_controlRecords) {
        // Each mixer gets its own copy of the record, so the shared table stays unwritten.
        const int32_t index = m_mixer.AddParam(std::make_unique<CParamInfo>(record));
        // Relies on firstControl being negative on entry. The first pass stores the index and
        // later passes leave it alone, so control n sits n - 1 places after it.
        if (m_mixer.m_indices.firstControl < 0)
            m_mixer.m_indices.firstControl = index;
    }
}

void CNetMixerBuilder::AddCustomProperties()
{
    m_mixer.m_indices.paramsMap = m_mixer.AddCustomProperty(CCustomPropertyInfo("Params Map"));
    Vesk::Audio::MIDI::CMIDIRoutingTable table;
    using Connection = Vesk::Audio::MIDI::CMIDIRoutingTable::MIDIConnection;
    // The default MIDI map gets one connection per slot, with the slot number as the only part
    // that varies. The count is complete only after BuildOutputSection has added the aux's and the
    // sub-mixers' slots. Run earlier, this would leave the later slots without a connection.
    for (int32_t i = 0; i < m_mixer.m_slots.GetCount(); ++i)
        (void)table.AddConnection(Connection(0, 0, 1, i, 0));
    CCustomPropertyInfo midiMap("MIDI Map");
    // The default is set before the property is added, since the mixer is given the description as
    // it stands at that call.
    midiMap.SetDefault(table);
    m_mixer.m_indices.midiMap = m_mixer.AddCustomProperty(midiMap);
    Metadata self;
    self.AddSelfPluginMetadata();
    m_mixer.m_indices.self = m_mixer.AddCustomProperty(CCustomPropertyInfo("Self", nullptr, &self));
}

void CNetMixerBuilder::AddRoutingAndTiming()
{
    // The strips section's summer: route i -> j at 2i + j, then the eight groups.
    for (int32_t i = 0; i < kRoutes; ++i) {
        // Route 0 becomes "IN1->Me", route 1 "IN1->Others" and route 15 "IN8->Others". All sixteen
        // start on.
        const std::string name = "IN" + std::to_string(i / 2 + 1) + (i % 2 == 0 ? "->Me" : "->Others");
        m_mixer.MapParam(m_mixer.m_stripsItem, m_mixer.m_stripsSummerParams + i,
                         Switch(name, "Off;On", 1.0, &m_mixer.m_lockedOff));
    }
    // Same layout as the strips' routes, but with different defaults: the even routes, to the
    // master, start on and the odd ones, to the aux, start off.
    for (int32_t i = 0; i < kRoutes; ++i) {
        const std::string name = BusName(i / 2 + 1) + (i % 2 == 0 ? "->Master" : "->Aux");
        m_mixer.MapParam(m_mixer.m_bussesItem, m_mixer.m_bussesSummerParams + i,
                         Switch(name, "Off;On", i % 2 == 0 ? 1.0 : 0.0, &m_mixer.m_lockedOff));
    }
    // The texts are numbered from -2: "None" is -2, "Local" is -1, and "Bus 1" to "Bus 7" are 0 to
    // 6. A value of zero or more can thus serve as a zero-based bus number.
    m_mixer.m_indices.masterClock = m_mixer.AddParam(CParamInfo(
        kParamInteger, "Master Clock", "", "", new CEnumToText("None;Local;Bus 1;Bus 2;Bus 3;Bus 4;Bus 5;Bus 6;Bus 7", -2, false),
        -2.0, 6.0, -2.0, nullptr, &m_mixer.m_lockedOff));
    // This index is also the anchor from which the routes are found below, so its distance to them
    // matters.
    m_mixer.m_indices.latencyComp = m_mixer.MapParam(m_mixer.m_bussesItem, m_mixer.m_bussesLatencyComp);
    // These eight must be the last parameters added before the timing index is worked out, because
    // that index is taken as the parameter count minus eight.
    for (int32_t i = 0; i < kGroups; ++i) {
        m_mixer.MapParam(m_mixer.m_stripsItem, m_mixer.m_stripsSummerParams + kRoutes + i,
                         std::make_unique<CParamInfo>(kParamBoolean, ("IN" + std::to_string(i + 1) + " Timing").c_str(), "", "",
                                                      new CEnumToText("Live;Synced", 0, false), 0.0, 1.0, 0.0, nullptr,
                                                      &m_mixer.m_lockedOff));
    }
    // Every bus: "Inputs" follows "Inputs", "Enabled" j follows "INj->Others", "Delayed" j follows
    // "INj Timing" (the chain's own copies are not published).
    const int32_t timing = m_mixer.GetInputParamsInfo().GetCount() - kGroups;
    // This comes to latencyComp - 32. If the first strip route is at 200, the strip routes take
    // 200 to 215, the bus routes 216 to 231, "Master Clock" 232 and "Latency Comp" 233. The result
    // is 201, which is "IN1->Others". Adding or moving a parameter between the routes and "Latency
    // Comp" would make it point at the wrong route.
    const int32_t others = m_mixer.m_indices.latencyComp - 1 - 2 * kRoutes + 1;
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        // Translates a position in the bus chain into a position in the busses section. Both are
        // needed, as the send parameters are counted within the chain but Bind works on the
        // section.
        const auto& section = m_mixer.m_busSectionParams[static_cast<size_t>(k)];
        const int32_t send = m_mixer.m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex();
        Bind(m_mixer, m_mixer.m_bussesItem, section[static_cast<size_t>(send + 1)], m_mixer.m_indices.inputs);
        // After the "Inputs" copy at send + 1 come eight "Enabled" at send + 2 to send + 9 and
        // eight "Delayed" at send + 10 to send + 17. The others step by two because "->Me" and
        // "->Others" alternate, while the timing switches are adjacent.
        for (int32_t j = 0; j < kGroups; ++j) {
            Bind(m_mixer, m_mixer.m_bussesItem, section[static_cast<size_t>(send + 2 + j)], others + 2 * j);
            Bind(m_mixer, m_mixer.m_bussesItem, section[static_cast<size_t>(send + 10 + j)], timing + j);
        }
    }
}

void CNetMixerBuilder::MapSubMixers()
{
    // Taken before the first sub-mixer parameter is mapped, so the current count is exactly the
    // index that parameter will get.
    m_mixer.m_indices.firstSubMixerParam = m_mixer.GetInputParamsInfo().GetCount();
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        const auto& section = m_mixer.m_busSectionParams[static_cast<size_t>(k)];
        // BuildBus maps the sub-mixer's parameters last, right after the block of send parameters,
        // so everything from here to the end of the chain's list belongs to the sub-mixer.
        const int32_t first =
            m_mixer.m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex() + CCustomLumbraFilterChain::kSendParamsCount;
        for (size_t i = static_cast<size_t>(first); i < section.size(); ++i)
            m_mixer.MapParam(m_mixer.m_bussesItem, section[i]);
    }
    MapBussesSlots();
}

// The busses section holds its slots as Self's four, then per bus the bus's four followed by its
// sub-mixer's. The sub-mixers' slots come first at the top, bus after bus; Self's and the busses'
// own follow, so that the slots published before (strips, master, aux) keep their indices.
void CNetMixerBuilder::MapBussesSlots()
{
    // Has to match the number of slots AddSlots asks for in each chain.
    constexpr int32_t kChainSlots = 4;
    constexpr int32_t kBusProperties = kChainSlots + CNetMixer::kSubMixerSlots;
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        // Skips Self's four, the complete blocks of the earlier busses and this bus's own four.
        // For the first bus that gives 8, and for the second 12 + kSubMixerSlots.
        const int32_t first = kChainSlots + k * kBusProperties + kChainSlots;
        for (int32_t i = 0; i < CNetMixer::kSubMixerSlots; ++i)
            m_mixer.MapCustomProperty(m_mixer.m_bussesItem, first + i);
    }
    for (int32_t i = 0; i < kChainSlots; ++i)
        m_mixer.MapCustomProperty(m_mixer.m_bussesItem, i);
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        for (int32_t i = 0; i < kChainSlots; ++i)
            m_mixer.MapCustomProperty(m_mixer.m_bussesItem, kChainSlots + k * kBusProperties + i);
    }
}

void CNetMixerBuilder::AddTrim(Chain& chain, const std::string& prefix)
{
    // The gain is sized by the strip's channel count, and its parameter 0 is published under the
    // strip's name.
    auto* trim = new CGain(CGain::Create{m_mixer.m_channels, -40.0, 40.0, "%+.2f"});
    chain.AddFilter(trim, true);
    chain.MapLastFilterParam(0, Renamed(trim->GetInputParamsInfo().GetAt(0), prefix + "Trim", &m_mixer.m_lockedOff));
}

// The position in the chain decides what is recorded: the signal as it leaves the filter added
// just before. The slot is the recorder's place in m_recorders: strips first, then Self at
// kStrips, then the busses, with 16 and 17 used for master and aux.
void CNetMixerBuilder::AddRecorder(Chain& chain, const std::string& name, int32_t slot, bool exposeArm, bool fileNotPersistent)
{
    auto* recorder =
        new CFileRecorder(CFileRecorder::Create{m_mixer.m_channels, name.c_str(), m_mixer.m_recordings, kTakeStampRoom});
    m_mixer.m_recorders[static_cast<size_t>(slot)] = recorder;
    // Every recorder is given the same block clock, the mixer's own.
    recorder->SetBlockClock(&m_mixer.m_blockClock);
    chain.AddFilter(recorder, true);
    // Without an exposed arm the recorder is still part of the chain, but neither its record
    // parameter nor its file string is published. The caller then has to set the record parameter
    // itself, as BuildOutputChain does for the master.
    if (!exposeArm)
        return;
    std::string prefix = name;
    // Callers pass the name with or without a trailing space. "IN1 " stays as it is and "Self"
    // becomes "Self ", so the results read "IN1 Arm" and "Self Arm". The check for an empty name
    // must come first, because back() on an empty string is undefined.
    if (!prefix.empty() && prefix.back() != ' ')
        prefix += ' ';
    chain.MapLastFilterParam(kRecordParam, Switch(prefix + "Arm", "Off;Armed", 0.0, &m_mixer.m_lockedOff));
    // Strips use the locked metadata for their file name. The other recorders pass
    // fileNotPersistent and get the non-persistent metadata instead.
    const Vesk::Runtime::IClonableNamedObjectsFactory* fileMetadata = &m_mixer.m_lockedOff;
    if (fileNotPersistent)
        fileMetadata = &m_mixer.m_notPersistent;
    chain.MapLastFilterString(kFileString,
                              RenamedString(recorder->GetInputStringsInfo().GetAt(kFileString), prefix + "File", fileMetadata));
}

// The new chain's slots go into the mixer's common slot list, so the order in which the strips,
// Self, the busses, master and aux call this fixes the slot numbers. Each caller uses its own MIDI
// endpoint: strips from 0, Self at kStrips, the busses after it, master and aux at the last two.
void CNetMixerBuilder::AddSlots(Chain& chain, const std::string& prefix, int32_t endpoint)
{
    const CProcessInfo info(m_mixer.m_channels, m_mixer.m_channels);
    CPluginsChainFilter* slots =
        CreatePluginsChain(m_mixer.m_slots, info, m_mixer.m_endpoints[static_cast<size_t>(endpoint)].get(), 4, true, 0);
    m_mixer.m_pluginChains.push_back(slots);
    chain.AddFilter(slots, true);
    chain.ExposeAllLastFilterProperties(prefix.c_str());
}

void CNetMixerBuilder::AddPanAndFader(Chain& chain, const std::string& prefix, bool spread)
{
    if (spread)
        chain.AddFilter(new CStereoSpread(), true);
    else
        chain.AddFilter(new CSimplePan(), true);
    // With the spread filter, the master's parameters are published without a prefix, while the
    // aux keeps "Aux ". The fader that follows uses the full prefix in every case, so it still
    // reads "Master ".
    const std::string first = spread && prefix == "Master " ? std::string() : prefix;
    chain.ExposeLastFilterParams(first.c_str(), nullptr, &m_mixer.m_lockedOff);
    chain.AddFilter(new CFaderGain(CFaderGain::Create{m_mixer.m_channels, 0.125, -50.0, 20.0}), true);
    chain.ExposeLastFilterParams(prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
}

// Adds a meter at the current end of the chain, so it shows the signal after all filters added
// before it.
void CNetMixerBuilder::AddMeterOutputs(Chain& chain, const std::string& prefix)
{
    auto* meter = new CPeakMeter(CPeakMeter::Create{m_mixer.m_channels, -60.0, 0.0, 0.0, true, true});
    chain.AddFilter(meter, true);
    const auto& outputs = meter->GetPrivateOutputParamsInfo();
    for (int32_t c = 0; c < m_mixer.m_channels; ++c) {
        // With two channels this publishes the meter's outputs 0, 1, 4 and 5. The other two of
        // each channel stay unmapped.
        for (int32_t which = 0; which < 2; ++which) {
            const int32_t index = kMeterOutputsPerChannel * c + which;
            chain.MapLastFilterPrivateOutputParam(
                index, Renamed(outputs.GetAt(index), prefix + outputs.GetAt(index).GetName(), nullptr));
        }
    }
}

// ---- input strips ----

CNetMixer::Chain* CNetMixerBuilder::BuildInputStrip(int32_t n)
{
    const std::string prefix = "IN" + std::to_string(n) + " ";
    auto* strip = new Chain(11);
    // Picks the strip's channels out of all the mixer's input channels, so every strip can be
    // given the full input and choose its own part.
    strip->AddFilter(new CChannelsSelector(m_mixer.m_ioChannels, m_mixer.m_channels, true), true);
    strip->ExposeLastFilterParams(prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    AddTrim(*strip, prefix);
    // In an input strip the plug-ins come before the recorder, so the recording contains their
    // effect but not the pan, fader or mute. Self and the network busses have it the other way
    // round and record ahead of their plug-ins.
    AddSlots(*strip, prefix, n - 1);
    AddRecorder(*strip, prefix, n - 1, true, false);
    AddPanAndFader(*strip, prefix, false);
    strip->AddFilter(new CMuteFilter(m_mixer.m_channels), true);
    // The bypass parameter applies to the filter added last, so this has to follow the mute filter
    // directly, before the meter is added.
    const int32_t mute = strip->AddBypassParam((prefix + "Mute").c_str(), false, &m_mixer.m_lockedOff);
    strip->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_mixer.m_lockedOff));
    // Takes up a place in the strip's numbering with no filter mapped to it. Removing it would
    // move every parameter of the following strips.
    strip->AddParam(
        std::make_unique<CParamInfo>(kParamContinuous, (prefix + "Reserved").c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    AddMeterOutputs(*strip, prefix);
    auto* delay = new CircularBufferFilter<float>(m_mixer.m_channels, 10.0);
    // Room for the shortest timing delay from the set-up on; following a longer network latency
    // has more made off the audio thread.
    delay->SetMaxDelay(CNetMixer::kMaxTimingDelayMs);
    delay->SetReservedDelay(CNetMixer::kMinTimingDelay);
    // Kept for BuildBus, where each bus's selector reads the strips straight from the rings of
    // these delays.
    m_mixer.m_stripDelays[static_cast<size_t>(n - 1)] = delay;
    // Each strip overwrites this with its own value. Since every strip is built by the same steps,
    // the item number is the same for all of them.
    m_mixer.m_stripDelayItem = strip->AddFilter(delay, true);
    strip->GetItem(m_mixer.m_stripDelayItem).bypassManager = std::make_unique<CFilterBypassManager>();
    m_mixer.m_stripChains[static_cast<size_t>(n - 1)] = strip;
    // All strips have the same layout, so the first one's figures serve for all. Strip n starts (n
    // - 1) * stripParams after the first strip, and its mute lies stripMute further on.
    if (n == 1) {
        m_mixer.m_indices.stripMute = mute;
        m_mixer.m_indices.stripParams = strip->GetInputParamsInfo().GetCount();
    }
    return strip;
}

void CNetMixerBuilder::BuildStripsSection()
{
    m_mixer.m_stripsSection = new Section(CNetMixer::kStrips + 1, Pool());
    // "Inputs" is added before any strip so that it is the section's parameter 0. The code that
    // publishes the section relies on this to find its index.
    const int32_t inputs = m_mixer.m_stripsSection->AddParam(CParamInfo(kParamInteger, "Inputs", "strips", "",
                                                                        new CParamValueToText("%.0f", false, "{value}"), 1.0, 8.0,
                                                                        1.0, nullptr, &m_mixer.m_lockedOff));
    for (int32_t n = 1; n <= CNetMixer::kStrips; ++n) {
        m_mixer.m_stripsSection->AddFilter(BuildInputStrip(n), true);
        // Strip n is tested against n - 1. With "Inputs" at 2, strip 1 (2 > 0) and strip 2 (2 > 1)
        // are in use and strip 3 (2 > 2) is not.
        m_mixer.m_stripsSection->BindBypassParam(inputs, kAbove[n - 1]);
        m_mixer.m_stripsSection->ExposeAllLastFilterProperties();
    }
    // Read before the summer's parameters are exposed, so it is the position of the first route.
    m_mixer.m_stripsSummerParams = m_mixer.m_stripsSection->GetInputParamsInfo().GetCount();
    m_mixer.m_stripsSection->AddSummingFilter(new CMultiBusSummer(2, 8, 2, 1, true), true);
    m_mixer.m_stripsSection->ExposeLastFilterParams();
    m_mixer.m_stripsItem = m_mixer.AddFilter(m_mixer.m_stripsSection, true);
    m_mixer.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // Stops short of the summer: its routes and timing switches are published later by
    // AddRoutingAndTiming under names of their own. The returned index is that of "Inputs", the
    // first in the range.
    m_mixer.m_indices.inputs = MapRange(m_mixer, m_mixer.m_stripsItem, 0, m_mixer.m_stripsSummerParams);
    m_mixer.ExposeLastFilterStrings();
    m_mixer.ExposeLastFilterCustomProperties();
    m_mixer.ExposeLastFilterPrivateOutputParams();
    m_mixer.ExposeLastFilterOutputStrings();
}

// ---- Self and the network busses ----

CNetMixer::Chain* CNetMixerBuilder::BuildSelfChain()
{
    const std::string prefix = "Self ";
    auto* self = new Chain(12);
    self->AddFilter(new CBusSelector(2, 4), true);
    self->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // Selects the first of the strips section's two stereo outputs, the "->Me" mix. The network
    // busses select the second one, "->Others".
    self->SetLastFilterParamValue(0, 0.0);
    m_mixer.m_selfLatency = new CLumbraLatencyFilter(2, 2);
    self->AddFilter(m_mixer.m_selfLatency, true);
    AddTrim(*self, prefix);
    // Recording happens right after the trim, ahead of the plug-ins, pan and fader. The arm is
    // exposed, and the file name is not persistent.
    AddRecorder(*self, "Self", CNetMixer::kStrips, true, true);
    AddSlots(*self, prefix, CNetMixer::kStrips);
    AddPanAndFader(*self, prefix, false);
    self->AddFilter(new CMuteFilter(m_mixer.m_channels), true);
    m_mixer.m_selfMute = self->AddBypassParam((prefix + "Mute").c_str(), false, &m_mixer.m_lockedOff);
    self->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_mixer.m_lockedOff));
    self->AddParam(
        std::make_unique<CParamInfo>(kParamContinuous, (prefix + "Reserved").c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    AddMeterOutputs(*self, prefix);
    return self;
}

void CNetMixerBuilder::AddBusSendFilter(CCustomLumbraFilterChain& bus, int32_t k, int32_t scope, int32_t nickname)
{
    using S = CNetworkClientFilter;
    const std::string prefix = BusName(k + 1) + " ";
    // The sender carries every source on its own channels instead of one mix, hence the number of
    // sources times the channels per strip.
    auto* sender = new S(CCustomLumbraFilterChain::kSources * m_mixer.m_channels, false);
    sender->GetDestinationPermit().SetBusName(BusName(k + 1));
    m_mixer.m_senders[static_cast<size_t>(k)] = sender;
    sender->SetTimeline(&m_mixer.m_linkTimeline);
    // The item number is kept for SetSendFilter. The "LastFilter" calls below all address this
    // sender, so no other filter may be added to the chain until they are done.
    const int32_t item = bus.AddFilter(sender, true);
    bus.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus.SetSendFilter(sender, item);
    // Sender and receiver both follow the bus's single "Scope" parameter, with scale 1 and offset
    // 0.
    bus.SetLastFilterParamMapping(S::kScope, scope, 1.0, 0.0);
    const auto& params = sender->GetInputParamsInfo();
    bus.MapLastFilterParamDecorated(S::kSend, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    auto port = Renamed(params.GetAt(S::kPort), prefix + "Send Port", &m_mixer.m_lockedOff);
    // Bus 1 defaults to port 8010, bus 2 to 8020 and so on. The receiver of the same bus uses the
    // same formula, so the two defaults have to change together.
    port->SetDefault(8000.0 + 10.0 * (k + 1));
    bus.MapLastFilterParam(S::kPort, std::move(port));
    bus.MapLastFilterParamDecorated(S::kPacket, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    bus.MapLastFilterParamDecorated(S::kCompression, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    // Fixed values, not published: the sender transmits audio and no MIDI.
    bus.SetLastFilterParamValue(S::kSendAudio, 1.0);
    bus.SetLastFilterParamValue(S::kSendMIDI, 0.0);
    // This becomes parameter 5 of the bus chain, after "Scope" and the four sender parameters
    // above it. MapBusses hides that position through kBusFirstHidden, so inserting a parameter
    // earlier would hide the wrong one.
    bus.MapLastFilterParamDecorated(S::kLatencyComp, prefix.c_str(), nullptr, nullptr);
    bus.ExposeLastFilterOutputStrings();
    bus.SetLastFilterStringSource(0, nickname);
    auto host = RenamedString(sender->GetInputStringsInfo().GetAt(1), prefix + "Hostname", &m_mixer.m_lockedOff);
    host->SetDefault("");
    bus.MapLastFilterString(1, std::move(host));
}

void CNetMixerBuilder::AddBusReceiveFilter(CCustomLumbraFilterChain& bus, int32_t k, int32_t scope, int32_t nickname)
{
    using R = CNetworkServerFilter;
    const std::string prefix = BusName(k + 1) + " ";
    const int32_t channels = CCustomLumbraFilterChain::kSources * m_mixer.m_channels;
    auto* receiver = new R(channels, "QV Lumbra", true);
    m_mixer.m_receivers[static_cast<size_t>(k)] = receiver;
    receiver->SetStateRevisionSum(&m_mixer.m_stateRevisions);
    // Sender and receiver of all busses share the mixer's one link timeline. The receiver also
    // gives its bus number.
    receiver->SetTimeline(&m_mixer.m_linkTimeline, k);
    receiver->SetProcessInfo(CProcessInfo(channels, channels));
    // The sender of this bus must already exist, so AddBusSendFilter has to run first.
    m_mixer.m_senders[static_cast<size_t>(k)]->SetServerLatency(receiver);
    bus.AddFilter(receiver, true);
    bus.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus.SetReceiveFilter(receiver);
    bus.SetLastFilterParamMapping(R::kScope, scope, 1.0, 0.0);
    const auto& params = receiver->GetInputParamsInfo();
    bus.MapLastFilterParamDecorated(R::kReceive, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    auto port = Renamed(params.GetAt(R::kPort), prefix + "Rcv Port", &m_mixer.m_lockedOff);
    port->SetDefault(8000.0 + 10.0 * (k + 1));
    bus.MapLastFilterParam(R::kPort, std::move(port));
    // "Resampling" is published here with the bus name in front, and ExposeBus later finds it by
    // exactly that text to tie it to the common setting. Changing the name in one place only would
    // break that link.
    for (int32_t p : {R::kBuffer, R::kResampling}) // NOLINT
        bus.MapLastFilterParamDecorated(p, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    auto drift = Renamed(params.GetAt(R::kDriftComp), prefix + "Drift Comp", &m_mixer.m_lockedOff);
    drift->SetDefault(1.0);
    bus.MapLastFilterParam(R::kDriftComp, std::move(drift));
    for (int32_t p : {R::kDropoutsReset, R::kUPnP}) // NOLINT
        bus.MapLastFilterParamDecorated(p, prefix.c_str(), nullptr, &m_mixer.m_lockedOff);
    bus.MapLastFilterParamDecorated(R::kLatencyComp, prefix.c_str(), nullptr, nullptr);
    bus.SetLastFilterStringSource(0, nickname);
    bus.ExposeLastFilterPrivateOutputParams(prefix.c_str());
    bus.MapLastFilterOutputStringDecorated(0, prefix.c_str(), nullptr);
    bus.MapLastFilterOutputStringDecorated(1, prefix.c_str(), nullptr);
    // The first channel of every received stereo pair is named after its sending strip until the
    // sender names it; those names are published with the bus prefix.
    for (int32_t i = 0; i < CCustomLumbraFilterChain::kSources; ++i) {
        // The steps of two assume stereo sources. For the third source, i = 2: channel 4 gets the
        // default name "IN 3", and output string 6 is published.
        receiver->SetChannelDefaultName(2 * i, ("IN " + std::to_string(i + 1)).c_str());
        bus.MapLastFilterOutputStringDecorated(kFirstChannelName + 2 * i, prefix.c_str(), nullptr);
    }
}

CCustomLumbraFilterChain* CNetMixerBuilder::BuildBus(int32_t k, int32_t)
{
    const int32_t n = k + 1;
    const std::string prefix = BusName(n) + " ";
    auto* bus = new CCustomLumbraFilterChain(13, m_mixer.m_channels);
    // Registered at once, because ExposeBus, MapBusses, MapSubMixers and the output section all
    // reach the chain through this array.
    m_mixer.m_busChains[static_cast<size_t>(k)] = bus;
    bus->ReserveParams(16 * m_mixer.m_channels + 50);
    // The nickname has to be the chain's string 0 and the scope its parameter 0: ExposeBus ties
    // string 0 to the common nickname, and the fixed offset in kBusFirstHidden counts from the
    // scope.
    const int32_t nickname = bus->AddString(CStringInfo("Nickname", nullptr, "YOUR NAME"));
    const int32_t scope = bus->AddParam(CParamInfo(kParamInteger, (prefix + "Scope").c_str(), "", "",
                                                   new CEnumToText("Local Machine;Network", 1, false), 1.0, 2.0, 2.0, nullptr,
                                                   &m_mixer.m_lockedOff));
    bus->AddFilter(new CBusSelector(2, 4), true);
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus->SetLastFilterParamValue(0, 1.0);
    auto* summer = new CLumbraLatencyFilter(2, 2);
    m_mixer.m_busSummers[static_cast<size_t>(k)] = summer;
    bus->SetSummer(summer, bus->AddFilter(summer, true));
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    auto* selector = new CLumbraMultiChSelector(CCustomLumbraFilterChain::kSources, m_mixer.m_channels);
    // The selector is given addresses inside the strips' delay filters, so the strips section must
    // have been built and its delays must stay alive as long as the busses use them.
    for (int32_t s = 0; s < CCustomLumbraFilterChain::kSources; ++s)
        selector->SetSourceLines(s, &m_mixer.m_stripDelays[static_cast<size_t>(s)]->GetRings());
    selector->SetActiveSourcesCount(CCustomLumbraFilterChain::kSources);
    bus->SetSelector(selector, bus->AddFilter(selector, true));
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    AddBusSendFilter(*bus, k, scope, nickname);
    // The sender is the last child only at this moment. Its item number is needed further down,
    // when the receiver and the sub-mixer have been added behind it.
    const int32_t senderItem = bus->GetChildrenCount() - 1;
    AddBusReceiveFilter(*bus, k, scope, nickname);

    // Each bus gets a consecutive block of slot numbers. The second bus starts kSubMixerSlots
    // after the first, which matches the order in which BuildOutputSection appends the slots.
    auto* subMixer = new CLumbraSubMixer(m_mixer.m_router.get(), m_mixer.m_channels,
                                         CNetMixer::kFirstSubMixerSlot + CNetMixer::kSubMixerSlots * k, BusName(n).c_str());
    const int32_t subItem = bus->AddSubMixer(subMixer, true);
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus->ExposeLastFilterPrivateOutputParams();
    // Uses the sender's item number because the sender is no longer the last filter. Mapping the
    // clock here places it after the receiver's parameters.
    bus->MapParam(senderItem, CNetworkClientFilter::kClock,
                  Renamed(m_mixer.m_senders[static_cast<size_t>(k)]->GetInputParamsInfo().GetAt(CNetworkClientFilter::kClock),
                          prefix + "Send Clock", &m_mixer.m_lockedOff));

    AddTrim(*bus, prefix);
    AddRecorder(*bus, prefix, CNetMixer::kStrips + 1 + k, true, true);
    AddSlots(*bus, prefix, CNetMixer::kStrips + 1 + k);
    AddPanAndFader(*bus, prefix, false);
    bus->AddFilter(new CMuteFilter(m_mixer.m_channels), true);
    m_mixer.m_busMute = bus->AddBypassParam((prefix + "Mute").c_str(), false, &m_mixer.m_lockedOff);
    bus->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_mixer.m_lockedOff));
    AddMeterOutputs(*bus, prefix);

    // The send parameters must follow all of the bus's own controls and directly precede the
    // sub-mixer's parameters. MapBusses publishes up to the first of them, and MapSubMixers skips
    // the block by its fixed length.
    bus->AddSendParams(&m_mixer.m_lockedOff, prefix.c_str());
    for (int32_t i = 0; i < subMixer->GetInputParamsInfo().GetCount(); ++i)
        bus->MapParam(subItem, i);
    for (int32_t i = 0; i < subMixer->GetInputStringsInfo().GetCount(); ++i)
        bus->MapString(subItem, i);
    // The sub-mixer's slots come after the bus's own four, the layout MapBussesSlots calculates
    // with.
    for (int32_t i = 0; i < subMixer->GetInputCustomPropertiesInfo().GetCount(); ++i)
        bus->MapCustomProperty(subItem, i);
    return bus;
}

void CNetMixerBuilder::ExposeBus(int32_t k, int32_t item, int32_t resampling, int32_t nickname)
{
    CCustomLumbraFilterChain& bus = *m_mixer.m_busChains[static_cast<size_t>(k)];
    const std::string hidden = BusName(k + 1) + " Resampling";
    auto& section = m_mixer.m_busSectionParams[static_cast<size_t>(k)];
    const auto& params = bus.GetInputParamsInfo();
    // Every entry starts at -1, meaning not published by the section. Entries that are mapped
    // receive the section's index, and the rest are recognised later by their negative value.
    section.assign(static_cast<size_t>(params.GetCount()), -1);
    for (int32_t i = 0; i < params.GetCount(); ++i) {
        // The bus's own "Resampling" follows the section's common one instead of being published,
        // so a single setting drives every bus.
        if (hidden == params.GetAt(i).GetName())
            Bind(*m_mixer.m_bussesSection, item, i, resampling);
        else
            section[static_cast<size_t>(i)] = m_mixer.m_bussesSection->MapParam(item, i);
    }
    // String 0 is the nickname, which follows the common one. The loop below therefore starts at
    // 1.
    m_mixer.m_bussesSection->SetStringSource(item, 0, nickname);
    for (int32_t i = 1; i < bus.GetInputStringsInfo().GetCount(); ++i)
        m_mixer.m_bussesSection->MapString(item, i);
    // These calls address the section's last filter, so this method has to run right after the bus
    // is added and before the next one is.
    m_mixer.m_bussesSection->ExposeLastFilterCustomProperties();
    m_mixer.m_bussesSection->ExposeLastFilterPrivateOutputParams();
    m_mixer.m_bussesSection->ExposeLastFilterOutputStrings();
}

void CNetMixerBuilder::BuildBussesSection()
{
    // Room for Self, the network busses and the summer.
    m_mixer.m_bussesSection = new Section(CNetMixer::kBusses + 2, Pool());
    m_mixer.m_bussesSection->AddFilter(BuildSelfChain(), true);
    m_mixer.m_bussesSection->ExposeAllLastFilterProperties();
    // "Resampling" and "Busses" are added after Self's parameters and before the first bus, in
    // this order. MapBusses relies on "Busses" being the last parameter ahead of bus 1.
    const int32_t resampling = m_mixer.m_bussesSection->AddParam(
        CParamInfo(kParamInteger, "Resampling", "", "", new CEnumToText("Fast;Medium;Best", 0, false), 0.0, 2.0, 0.0));
    const int32_t busses = m_mixer.m_bussesSection->AddParam(CParamInfo(kParamInteger, "Busses", "busses", "",
                                                                        new CParamValueToText("%.0f", false, "{value}"), 1.0, 8.0,
                                                                        2.0, nullptr, &m_mixer.m_lockedOff));
    CStringInfo nicknameRecord("Nickname", nullptr, "YOUR NAME");
    nicknameRecord.SetFactory(&m_mixer.m_lockedOff);
    const int32_t nickname = m_mixer.m_bussesSection->AddString(nicknameRecord);
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        const int32_t item = m_mixer.m_bussesSection->AddFilter(BuildBus(k, nickname), true);
        // The value counts Self too, so the tests start one entry later than for the strips. With
        // "Busses" at 3, the first bus (3 > 1) and the second (3 > 2) are in use and the third (3
        // > 3) is not; at 1 there is just Self. The table's eight entries allow at most seven
        // network busses.
        m_mixer.m_bussesSection->BindBypassParam(busses, kAbove[k + 1]);
        ExposeBus(k, item, resampling, nickname);
    }
    m_mixer.m_bussesLatencyComp = m_mixer.m_bussesSection->AddParam(Switch("Latency Comp", "Off;On", 0.0, &m_mixer.m_lockedOff));
    // As in the strips section, read before the summer's parameters are exposed, to mark where its
    // routes start.
    m_mixer.m_bussesSummerParams = m_mixer.m_bussesSection->GetInputParamsInfo().GetCount();
    m_mixer.m_bussesSection->AddSummingFilter(new CMultiBusSummer(2, 8, 2, 0, true), true);
    m_mixer.m_bussesSection->ExposeLastFilterParams();
    m_mixer.m_bussesItem = m_mixer.AddFilter(m_mixer.m_bussesSection, true);
    m_mixer.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    MapBusses();
}

void CNetMixerBuilder::MapBusses()
{
    // Self, "Resampling" and "Busses" come first in the section.
    const int32_t selfAndGlobals = m_mixer.m_busSectionParams[0].empty() ? 0 : m_mixer.m_busSectionParams[0][0];
    m_mixer.m_indices.firstBussesParam = MapRange(m_mixer, m_mixer.m_bussesItem, 0, selfAndGlobals);
    // If 20 parameters precede the first bus and the first is published at 100, they take 100 to
    // 119 and "Busses" is at 119.
    m_mixer.m_indices.busses = m_mixer.m_indices.firstBussesParam + selfAndGlobals - 1;
    for (int32_t k = 0; k < CNetMixer::kBusses; ++k) {
        const auto& section = m_mixer.m_busSectionParams[static_cast<size_t>(k)];
        const int32_t send = m_mixer.m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex();
        const int32_t hiddenSend = kBusFirstHidden;
        // Runs up to and including the first send parameter. The "Inputs", "Enabled" and "Delayed"
        // copies behind it are bound in AddRoutingAndTiming, and the sub-mixer's parameters are
        // left to MapSubMixers.
        for (int32_t i = 0; i <= send; ++i) {
            const std::string name = m_mixer.m_busChains[static_cast<size_t>(k)]->GetInputParamsInfo().GetAt(i).GetName();
            const bool hidden =
                i == hiddenSend || section[static_cast<size_t>(i)] < 0 || name.find("Latency Comp") != std::string::npos;
            if (!hidden)
                m_mixer.MapParam(m_mixer.m_bussesItem, section[static_cast<size_t>(i)]);
        }
        // Measured after the first bus: the published count minus everything ahead of it. With the
        // start at 100, 20 parameters before the bus and a count of 150, the stride is 30. It
        // holds for every bus because all chains are built alike and hide the same parameters.
        if (k == 0)
            m_mixer.m_indices.busStride =
                m_mixer.GetInputParamsInfo().GetCount() - m_mixer.m_indices.firstBussesParam - selfAndGlobals;
    }
    // The custom properties are left out here on purpose, as MapBussesSlots publishes them later
    // in an order of its own.
    m_mixer.ExposeLastFilterStrings();
    m_mixer.ExposeLastFilterPrivateOutputParams();
    m_mixer.ExposeLastFilterOutputStrings();
}

// ---- master and aux ----

CNetMixer::Chain* CNetMixerBuilder::BuildOutputChain(bool master)
{
    const std::string prefix = master ? "Master " : "Aux ";
    auto* chain = new Chain(9);
    chain->AddFilter(new CBusSelector(2, 2), true);
    chain->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // Master and aux are fed from the busses section's two stereo outputs, 0 for the master and 1
    // for the aux, the same order as the "->Master" and "->Aux" routes.
    chain->SetLastFilterParamValue(0, master ? 0.0 : 1.0);
    AddSlots(*chain, prefix, master ? CNetMixer::kEndpoints - 2 : CNetMixer::kEndpoints - 1);
    AddPanAndFader(*chain, prefix, true);
    chain->AddFilter(new CMuteFilter(m_mixer.m_channels), true);
    const Vesk::Runtime::IClonableNamedObjectsFactory* muteMetadata = nullptr;
    if (!master)
        muteMetadata = &m_mixer.m_lockedOff;
    chain->AddBypassParam(master ? "Mute" : "Aux Mute", false, muteMetadata);
    chain->AddFilter(new CBrickwallLimiter(CBrickwallLimiter::Create{m_mixer.m_channels, true}), true);
    chain->ExposeLastFilterPrivateOutputParams(prefix.c_str());
    chain->AddBypassParam(master ? "Limiter" : "Aux Limiter", true, &m_mixer.m_lockedOn);
    // The aux always has a recorder, the master only when the mixer runs standalone. Otherwise the
    // master's place in m_recorders is not filled here, and the chain has one filter fewer. The
    // recorder follows the limiter, so it takes the limited signal.
    if (!master || m_mixer.m_standalone) {
        AddRecorder(*chain, master ? "Master" : "Aux", master ? 16 : 17, !master, true);
        // The master's recorder publishes no arm, so its record parameter is fixed at 1 here.
        if (master)
            chain->SetLastFilterParamValue(kRecordParam, 1.0);
        chain->MapLastFilterOutputString(0);
    }
    AddMeterOutputs(*chain, prefix);
    return chain;
}

void CNetMixerBuilder::BuildOutputSection()
{
    m_mixer.m_outputSection = new Section(3, Pool());
    m_mixer.m_outputSection->AddFilter(BuildOutputChain(true), true);
    m_mixer.m_outputSection->ExposeAllLastFilterProperties();
    // The holder of the "Self" plug-in sits between the master's and the aux's slots.
    m_mixer.m_selfSlot = std::make_unique<Vesk::Audio::PluginHost::HostedPluginSlot>();
    m_mixer.m_selfSlot->Init();
    // The list holds a plain pointer while m_selfSlot owns the slot. This has to stay between the
    // two BuildOutputChain calls, because the aux's AddSlots puts its slots behind whatever is in
    // the list.
    m_mixer.m_slots.Resize(m_mixer.m_slots.GetCount() + 1);
    m_mixer.m_slots[m_mixer.m_slots.GetCount() - 1] = m_mixer.m_selfSlot.get();
    // Added after the master's parameters and before the aux chain's, so its index equals the
    // number of master parameters. It also splits the section when publishing: everything below it
    // is mapped in this method, the rest later in Build.
    m_mixer.m_outputAux = m_mixer.m_outputSection->AddParam(CParamInfo(kParamInteger, "Aux", "", "",
                                                                       new CEnumToText("Aux Disabled;Aux Enabled", 0, false), 0.0,
                                                                       1.0, 0.0, nullptr, &m_mixer.m_lockedOff));
    m_mixer.m_outputSection->AddFilter(BuildOutputChain(false), true);
    m_mixer.m_outputSection->BindBypassParam(m_mixer.m_outputAux, kAbove[0]);
    m_mixer.m_outputSection->ExposeAllLastFilterProperties();
    m_mixer.m_outputSection->AddSummingFilter(new CMultiBusSummer(2, 2, 2, 0, true), true);
    // The four values form a two-by-two matrix, source i to output j at 2i + j. Entries 0 and 3
    // are on, so the master goes only to the first output pair and the aux only to the second.
    for (int32_t i = 0; i < 4; ++i)
        m_mixer.m_outputSection->SetLastFilterParamValue(i, i == 0 || i == 3 ? 1.0 : 0.0);
    m_mixer.m_outputItem = m_mixer.AddFilter(m_mixer.m_outputSection, true);
    m_mixer.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    MapRange(m_mixer, m_mixer.m_outputItem, 0, m_mixer.m_outputAux);
    m_mixer.ExposeLastFilterStrings();
    m_mixer.ExposeLastFilterPrivateOutputParams();
    m_mixer.ExposeLastFilterOutputStrings();
    // The sub-mixers' slots follow the aux's in the slot list.
    for (auto* bus : m_mixer.m_busChains) {
        // The sub-mixer keeps its own list, and the mixer's list gets the same pointers. The old
        // count is read before resizing, because it is the position where this bus's block starts.
        SlotList& slots = bus->GetSubMixer()->GetSlots();
        const int32_t used = m_mixer.m_slots.GetCount();
        m_mixer.m_slots.Resize(used + slots.GetCount());
        for (int32_t i = 0; i < slots.GetCount(); ++i)
            m_mixer.m_slots[used + i] = slots[i];
    }
}

} // namespace PluginsFilters
