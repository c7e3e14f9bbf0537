// The sections of the network mixer: input strips, Self and the network busses, master and aux.
#include <memory>
#include <string>

#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBrickwallLimiter.h"
#include "audio/dsp/filters/CBusSelector.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CStereoSpread.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CMultiBusSummer.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/MixerInitConfigs.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace Vesk::DataModel::Objects;

namespace {

// Recorders keep room for the 19-character take stamp and 8 more.
constexpr int32_t kTakeStampRoom = 27;
// Index of the recorder's record switch among its input parameters. It is published as "Arm", or
// set to a fixed 1 for the master.
constexpr int32_t kRecordParam = 0;
constexpr int32_t kFileString = 1;
// The receive filter's output strings: "Receiving From", "External IP", then one name per channel.
constexpr int32_t kFirstChannelName = 2;
// Stride between channels in the meter's private outputs. AddMeterOutputs publishes the first two
// of each four.
constexpr int32_t kMeterOutputsPerChannel = 4;
// Bus chain parameters that stay inside the mixer (send and receive "Latency Comp",
// "Resampling") are found by these offsets from the first one.
constexpr int32_t kBusFirstHidden = 5;

// The threshold is a template argument, so each test is a plain function that can sit in a table
// and needs no captured state.
template <int N>
bool Above(double value)
{
    return value > N;
}
// Indexed by the number of units that come before the one tested. With "Inputs" at 3, the tests
// for strips 1 to 3 are true (3 > 0, 3 > 1, 3 > 2) and those for strips 4 to 8 are false.
constexpr CAggregateFilter::BypassTest kAbove[] = {Above<0>, Above<1>, Above<2>, Above<3>,
                                                   Above<4>, Above<5>, Above<6>, Above<7>};

// Makes a two-state parameter of range 0 to 1. The texts are separated by a semicolon, the one for
// 0 first.
CParamInfo Switch(const std::string& name, const char* texts, double defaultValue,
                  const Vesk::Runtime::IClonableNamedObjectsFactory* metadata)
{
    return CParamInfo(kParamBoolean, name.c_str(), "", "", new CEnumToText(texts, 0, false), 0.0, 1.0, defaultValue, nullptr,
                      metadata);
}

// Copies a child filter's record, so range, default and text conversion stay those of the filter
// and only the name changes. A null metadata keeps whatever factory the copy brought along.
CParamInfo Renamed(const IConstParamInfo& source, const std::string& name,
                   const Vesk::Runtime::IClonableNamedObjectsFactory* metadata)
{
    CParamInfo record(source);
    record.SetName(name.c_str());
    if (metadata)
        record.SetFactory(metadata);
    return record;
}

// The three sections are given this same pool, so they share its threads instead of each starting
// their own.
Vesk::System::CWorkerThreadsPool* Pool()
{
    return Vesk::System::CWorkerThreadsPool::GetSharedPool();
}

} // namespace

// ---- pieces of the strips ----

void CNetMixer::AddTrim(Chain& chain, const std::string& prefix)
{
    auto* trim = new CGain(CGain::Create{m_channels, -40.0, 40.0, "%+.2f"});
    chain.AddFilter(trim, true);
    // The range of -40 to 40 comes from the gain's own record. The mapping call works on the
    // filter added last, so it has to come before another AddFilter.
    const CParamInfo record = Renamed(trim->GetInputParamsInfo().GetAt(0), prefix + "Trim", &m_lockedOff);
    chain.MapLastFilterParam(0, &record);
}

// Slots in m_recorders run 0 to 7 for the input strips, 8 for Self, 9 to 15 for the network
// busses, 16 for the master and 17 for aux. Without exposeArm neither the switch nor the file name
// is published, but the recorder is still remembered.
void CNetMixer::AddRecorder(Chain& chain, const std::string& name, int32_t slot, bool exposeArm, bool fileNotPersistent)
{
    auto* recorder = new CFileRecorder(CFileRecorder::Create{m_channels, name.c_str(), m_recordings, kTakeStampRoom});
    m_recorders[static_cast<size_t>(slot)] = recorder;
    chain.AddFilter(recorder, true);
    if (!exposeArm)
        return;
    // Callers pass both "IN1 " and "Self". The space is added only where it is missing, which
    // gives "IN1 Arm" and "Self Arm".
    std::string prefix = name;
    if (!prefix.empty() && prefix.back() != ' ')
        prefix += ' ';
    const CParamInfo arm = Switch(prefix + "Arm", "Off;Armed", 0.0, &m_lockedOff);
    chain.MapLastFilterParam(kRecordParam, &arm);
    CStringInfo file(recorder->GetInputStringsInfo().GetAt(kFileString));
    file.SetName((prefix + "File").c_str());
    // Input strips use the locked-off metadata for the file name. Self, the busses and aux ask for
    // the not-persistent one.
    const Vesk::Runtime::IClonableNamedObjectsFactory* fileMetadata = &m_lockedOff;
    if (fileNotPersistent)
        fileMetadata = &m_notPersistent;
    file.SetFactory(fileMetadata);
    chain.MapLastFilterString(kFileString, &file);
}

// The chain's plug-in slots go into m_slots as it is created, so the order of AddSlots calls
// decides the slot numbers. DriveMacroTarget looks plug-ins up by these numbers, so moving a call
// would send macros to other plug-ins. The endpoint index picks the MIDI endpoint and must be
// different for each chain.
void CNetMixer::AddSlots(Chain& chain, const std::string& prefix, int32_t endpoint)
{
    const CProcessInfo info(m_channels, m_channels);
    chain.AddFilter(CreatePluginsChain(m_slots, info, m_endpoints[static_cast<size_t>(endpoint)].get(), 4, true, 0), true);
    chain.ExposeAllLastFilterProperties(prefix.c_str());
}

// Input strips, Self and the busses get the simple pan; master and aux get the stereo spread. The
// parameters of this filter are published before those of the fader.
void CNetMixer::AddPanAndFader(Chain& chain, const std::string& prefix, bool spread)
{
    if (spread)
        chain.AddFilter(new CStereoSpread(), true);
    else
        chain.AddFilter(new CSimplePan(), true);
    // The master's spread parameters are published without a prefix, while its fader keeps "Master
    // ". Aux has the prefix on both.
    const std::string first = spread && prefix == "Master " ? std::string() : prefix;
    chain.ExposeLastFilterParams(first.c_str(), nullptr, &m_lockedOff);
    chain.AddFilter(new CFaderGain(CFaderGain::Create{m_channels, 0.125, -50.0, 20.0}), true);
    chain.ExposeLastFilterParams(prefix.c_str(), nullptr, &m_lockedOff);
}

void CNetMixer::AddMeterOutputs(Chain& chain, const std::string& prefix)
{
    auto* meter = new CPeakMeter(CPeakMeter::Create{m_channels, -60.0, 0.0, 0.0, true, true});
    chain.AddFilter(meter, true);
    const auto& outputs = meter->GetPrivateOutputParamsInfo();
    // For two channels this publishes the meter's outputs 0, 1, 4 and 5, in that order, under the
    // strip's prefix.
    for (int32_t c = 0; c < m_channels; ++c) {
        for (int32_t which = 0; which < 2; ++which) {
            const int32_t index = kMeterOutputsPerChannel * c + which;
            const CParamInfo record = Renamed(outputs.GetAt(index), prefix + outputs.GetAt(index).GetName(), nullptr);
            chain.MapLastFilterPrivateOutputParam(index, &record);
        }
    }
}

// ---- input strips ----

CNetMixer::Chain* CNetMixer::BuildInputStrip(int32_t n)
{
    // Strips are numbered from 1 in names and from 0 in the arrays, so strip 1 is "IN1 " and uses
    // endpoint, recorder and delay 0.
    const std::string prefix = "IN" + std::to_string(n) + " ";
    // The order of the calls below is both the signal path and the parameter order. Inserting or
    // moving one shifts the index of every later parameter in the strip, and of all strips after
    // it.
    auto* strip = new Chain(11);
    strip->AddFilter(new CChannelsSelector(m_ioChannels, m_channels, true), true);
    strip->ExposeLastFilterParams(prefix.c_str(), nullptr, &m_lockedOff);
    AddTrim(*strip, prefix);
    AddSlots(*strip, prefix, n - 1);
    AddRecorder(*strip, prefix, n - 1, true, false);
    AddPanAndFader(*strip, prefix, false);
    strip->AddFilter(new CMuteFilter(m_channels), true);
    const int32_t mute = strip->AddBypassParam((prefix + "Mute").c_str(), false, &m_lockedOff);
    strip->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_lockedOff));
    // Tied to no child filter. It holds a place in the parameter order, so removing it would move
    // the indices that follow.
    strip->AddParam(CParamInfo(kParamContinuous, (prefix + "Reserved").c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    AddMeterOutputs(*strip, prefix);
    auto* delay = new CircularBufferFilter<float>(m_channels, 10.0);
    // Room for the longest timing delay, so that following the network latency never allocates.
    delay->SetMaxDelay(kMaxTimingDelayMs);
    // Kept because BuildBus hands the rings of these delays to the busses' selectors. The delay is
    // added after fader and mute, so what the selectors read has already passed through both.
    m_stripDelays[static_cast<size_t>(n - 1)] = delay;
    // Each strip adds the same filters in the same order, so this item number is the same in all
    // of them and one member is enough.
    m_stripDelayItem = strip->AddFilter(delay, true);
    strip->GetItem(m_stripDelayItem).bypassManager = std::make_unique<CFilterBypassManager>();
    m_stripChains[static_cast<size_t>(n - 1)] = strip;
    // All strips have the same layout, so the first one gives the numbers for all. stripMute is an
    // offset inside a strip and stripParams is the distance between strips: with "Inputs" first in
    // the section, the mute of strip n sits at inputs + 1 + (n - 1) * stripParams + stripMute.
    if (n == 1) {
        m_indices.stripMute = mute;
        m_indices.stripParams = strip->GetInputParamsInfo().GetCount();
    }
    return strip;
}

void CNetMixer::BuildStripsSection()
{
    // Room for the strips and the summing filter behind them.
    m_stripsSection = new Section(kStrips + 1, Pool());
    // Added before the strips, so it is parameter 0 of the section and the strips' parameters
    // follow it.
    const int32_t inputs = m_stripsSection->AddParam(CParamInfo(kParamInteger, "Inputs", "strips", "",
                                                                new CParamValueToText("%.0f", false, "{value}"), 1.0, 8.0, 1.0,
                                                                nullptr, &m_lockedOff));
    for (int32_t n = 1; n <= kStrips; ++n) {
        m_stripsSection->AddFilter(BuildInputStrip(n), true);
        m_stripsSection->BindBypassParam(inputs, kAbove[n - 1]);
        m_stripsSection->ExposeAllLastFilterProperties();
    }
    // Counted before the summer's parameters are exposed, so the number marks where they begin.
    // The MapRange call below stops there, which keeps them on the section and off the mixer.
    m_stripsSummerParams = m_stripsSection->GetInputParamsInfo().GetCount();
    m_stripsSection->AddSummingFilter(new CMultiBusSummer(2, 8, 2, 1, true), true);
    m_stripsSection->ExposeLastFilterParams();
    m_stripsItem = AddFilter(m_stripsSection, true);
    SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    m_indices.inputs = MapRange(*this, m_stripsItem, 0, m_stripsSummerParams);
    // MapRange handles parameters only, so the other kinds of property are exposed here, while the
    // section is still the filter added last.
    ExposeLastFilterStrings();
    ExposeLastFilterCustomProperties();
    ExposeLastFilterPrivateOutputParams();
    ExposeLastFilterOutputStrings();
}

// ---- Self and the network busses ----

CNetMixer::Chain* CNetMixer::BuildSelfChain()
{
    // Self has the same pieces as an input strip from trim to meters, but takes its signal from a
    // bus selector and a latency filter instead of a channel selector, and ends without a timing
    // delay.
    const std::string prefix = "Self ";
    auto* self = new Chain(12);
    self->AddFilter(new CBusSelector(2, 4), true);
    self->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // The selector's value is set and not published, so a host can't change it. Self uses 0 and
    // the network busses use 1.
    self->SetLastFilterParamValue(0, 0.0);
    m_selfLatency = new CLumbraLatencyFilter(2, 2);
    self->AddFilter(m_selfLatency, true);
    AddTrim(*self, prefix);
    AddRecorder(*self, "Self", kStrips, true, true);
    AddSlots(*self, prefix, kStrips);
    AddPanAndFader(*self, prefix, false);
    self->AddFilter(new CMuteFilter(m_channels), true);
    // An index inside the Self chain, not a mixer parameter index.
    m_selfMute = self->AddBypassParam((prefix + "Mute").c_str(), false, &m_lockedOff);
    self->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_lockedOff));
    self->AddParam(CParamInfo(kParamContinuous, (prefix + "Reserved").c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    AddMeterOutputs(*self, prefix);
    return self;
}

// Adds the sending end of bus k. Parameters are mapped in the order they are to appear, with
// "Scope" already at 0: send 1, port 2, packet 3, compression 4, "Latency Comp" 5. That last
// position is the one kBusFirstHidden names, so a mapping added before it must move the constant
// too.
void CNetMixer::AddBusSendFilter(CCustomLumbraFilterChain& bus, int32_t k, int32_t scope, int32_t nickname)
{
    using S = CNetworkClientFilter;
    const std::string prefix = BusName(k + 1) + " ";
    // One set of channels per source strip, so the strips travel separately and are not mixed
    // before sending.
    auto* sender = new S(CCustomLumbraFilterChain::kSources * m_channels, false);
    m_senders[static_cast<size_t>(k)] = sender;
    const int32_t item = bus.AddFilter(sender, true);
    bus.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus.SetSendFilter(sender, item);
    // One "Scope" parameter drives both the sender and the receiver; scale 1 and offset 0 pass its
    // value on unchanged.
    bus.SetLastFilterParamMapping(S::kScope, scope, 1.0, 0.0);
    const auto& params = sender->GetInputParamsInfo();
    bus.MapLastFilterParamDecorated(S::kSend, prefix.c_str(), nullptr, &m_lockedOff);
    CParamInfo port = Renamed(params.GetAt(S::kPort), prefix + "Send Port", &m_lockedOff);
    // Each bus gets its own default port: 8010 for the first (k = 0) up to 8070 for the seventh.
    // The receiver uses the same formula.
    port.SetDefault(8000.0 + 10.0 * (k + 1));
    bus.MapLastFilterParam(S::kPort, &port);
    bus.MapLastFilterParamDecorated(S::kPacket, prefix.c_str(), nullptr, &m_lockedOff);
    bus.MapLastFilterParamDecorated(S::kCompression, prefix.c_str(), nullptr, &m_lockedOff);
    // Audio is fixed on and MIDI off. Neither is mapped, so they don't appear among the bus
    // parameters.
    bus.SetLastFilterParamValue(S::kSendAudio, 1.0);
    bus.SetLastFilterParamValue(S::kSendMIDI, 0.0);
    // Mapped on the bus but skipped by MapBusses, so it stays reachable inside the mixer without
    // being published.
    bus.MapLastFilterParamDecorated(S::kLatencyComp, prefix.c_str(), nullptr, nullptr);
    bus.ExposeLastFilterOutputStrings();
    bus.SetLastFilterStringSource(0, nickname);
    CStringInfo host(sender->GetInputStringsInfo().GetAt(1));
    host.SetName((prefix + "Hostname").c_str());
    host.SetDefault("");
    host.SetFactory(&m_lockedOff);
    bus.MapLastFilterString(1, &host);
}

// Adds the receiving end of bus k. AddBusSendFilter must have run for the same bus, because the
// sender in m_senders is used here to link it to this receiver.
void CNetMixer::AddBusReceiveFilter(CCustomLumbraFilterChain& bus, int32_t k, int32_t scope, int32_t nickname)
{
    using R = CNetworkServerFilter;
    const std::string prefix = BusName(k + 1) + " ";
    const int32_t channels = CCustomLumbraFilterChain::kSources * m_channels;
    auto* receiver = new R(channels, "QV Lumbra", true);
    m_receivers[static_cast<size_t>(k)] = receiver;
    receiver->SetProcessInfo(CProcessInfo(channels, channels));
    m_senders[static_cast<size_t>(k)]->SetServerLatency(receiver);
    bus.AddFilter(receiver, true);
    bus.SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus.SetReceiveFilter(receiver);
    bus.SetLastFilterParamMapping(R::kScope, scope, 1.0, 0.0);
    const auto& params = receiver->GetInputParamsInfo();
    bus.MapLastFilterParamDecorated(R::kReceive, prefix.c_str(), nullptr, &m_lockedOff);
    CParamInfo port = Renamed(params.GetAt(R::kPort), prefix + "Rcv Port", &m_lockedOff);
    port.SetDefault(8000.0 + 10.0 * (k + 1));
    bus.MapLastFilterParam(R::kPort, &port);
    // These mappings fix the published order. "Resampling" gets an ordinary bus parameter here,
    // which ExposeBus later finds by name and ties to the section's shared one.
    for (int32_t p : {R::kBuffer, R::kResampling}) // NOLINT
        bus.MapLastFilterParamDecorated(p, prefix.c_str(), nullptr, &m_lockedOff);
    CParamInfo drift = Renamed(params.GetAt(R::kDriftComp), prefix + "Drift Comp", &m_lockedOff);
    drift.SetDefault(1.0);
    bus.MapLastFilterParam(R::kDriftComp, &drift);
    for (int32_t p : {R::kDropoutsReset, R::kUPnP}) // NOLINT
        bus.MapLastFilterParamDecorated(p, prefix.c_str(), nullptr, &m_lockedOff);
    bus.MapLastFilterParamDecorated(R::kLatencyComp, prefix.c_str(), nullptr, nullptr);
    bus.SetLastFilterStringSource(0, nickname);
    bus.ExposeLastFilterPrivateOutputParams(prefix.c_str());
    bus.MapLastFilterOutputStringDecorated(0, prefix.c_str(), nullptr);
    bus.MapLastFilterOutputStringDecorated(1, prefix.c_str(), nullptr);
    // The first channel of every received stereo pair is named after its sending strip until the
    // sender names it; those names are published with the bus prefix.
    for (int32_t i = 0; i < CCustomLumbraFilterChain::kSources; ++i) {
        // Names go to the first channel of a pair. For i = 1 that is channel 2, named "IN 2" and
        // published from output string 2 + 2 * 1 = 4.
        receiver->SetChannelDefaultName(2 * i, ("IN " + std::to_string(i + 1)).c_str());
        bus.MapLastFilterOutputStringDecorated(kFirstChannelName + 2 * i, prefix.c_str(), nullptr);
    }
}

CCustomLumbraFilterChain* CNetMixer::BuildBus(int32_t k, int32_t)
{
    const int32_t n = k + 1;
    const std::string prefix = BusName(n) + " ";
    auto* bus = new CCustomLumbraFilterChain(13, m_channels);
    m_busChains[static_cast<size_t>(k)] = bus;
    // With two channels this reserves 16 * 2 + 50 = 82 places before parameters are added one by
    // one.
    bus->ReserveParams(16 * m_channels + 50);
    // Has to be the first string of the bus: ExposeBus ties string 0 to the section's nickname and
    // maps the rest from 1.
    const int32_t nickname = bus->AddString(CStringInfo("Nickname", nullptr, "YOUR NAME"));
    const int32_t scope =
        bus->AddParam(CParamInfo(kParamInteger, (prefix + "Scope").c_str(), "", "",
                                 new CEnumToText("Local Machine;Network", 1, false), 1.0, 2.0, 2.0, nullptr, &m_lockedOff));
    bus->AddFilter(new CBusSelector(2, 4), true);
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus->SetLastFilterParamValue(0, 1.0);
    auto* summer = new CLumbraLatencyFilter(2, 2);
    m_busSummers[static_cast<size_t>(k)] = summer;
    bus->SetSummer(summer, bus->AddFilter(summer, true));
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    auto* selector = new CLumbraMultiChSelector(CCustomLumbraFilterChain::kSources, m_channels);
    // The selector gets the address of each strip delay's rings, not a copy. The strips section
    // must therefore be built before the busses, and its delays must stay alive as long as the
    // selectors use them.
    for (int32_t s = 0; s < CCustomLumbraFilterChain::kSources; ++s)
        selector->SetSourceLines(s, &m_stripDelays[static_cast<size_t>(s)]->GetRings());
    selector->SetActiveSourcesCount(CCustomLumbraFilterChain::kSources);
    bus->SetSelector(selector, bus->AddFilter(selector, true));
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    AddBusSendFilter(*bus, k, scope, nickname);
    // Read between the two calls, while the sender is still the last child. The "Send Clock"
    // mapping further down needs this number, since by then other filters have been added.
    const int32_t senderItem = bus->GetChildrenCount() - 1;
    AddBusReceiveFilter(*bus, k, scope, nickname);

    // The first slot number is worked out here, before the slots are in m_slots.
    // BuildOutputSection appends them later in bus order, and the two must agree: each bus takes
    // kSubMixerSlots places after the one before it.
    auto* subMixer = new CLumbraSubMixer(m_router.get(), m_channels, kFirstSubMixerSlot + kSubMixerSlots * k,
                                         BusName(n).c_str());
    const int32_t subItem = bus->AddSubMixer(subMixer, true);
    bus->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    bus->ExposeLastFilterPrivateOutputParams();
    const CParamInfo clock = Renamed(m_senders[static_cast<size_t>(k)]->GetInputParamsInfo().GetAt(CNetworkClientFilter::kClock),
                                     prefix + "Send Clock", &m_lockedOff);
    // Mapped after the receiver's parameters rather than beside the other send settings, so it
    // comes later in the bus's order.
    bus->MapParam(senderItem, CNetworkClientFilter::kClock, &clock);

    AddTrim(*bus, prefix);
    AddRecorder(*bus, prefix, kStrips + 1 + k, true, true);
    AddSlots(*bus, prefix, kStrips + 1 + k);
    AddPanAndFader(*bus, prefix, false);
    bus->AddFilter(new CMuteFilter(m_channels), true);
    // Written again for each bus with the same value, as the busses share one layout. It is an
    // index inside the bus chain.
    m_busMute = bus->AddBypassParam((prefix + "Mute").c_str(), false, &m_lockedOff);
    bus->AddParam(Switch(prefix + "Solo", "Off;On", 0.0, &m_lockedOff));
    AddMeterOutputs(*bus, prefix);

    // The send parameters come before the sub-mixer's. MapBusses stops at GetSendParamsIndex(), so
    // what is mapped after them doesn't land among the bus parameters it publishes.
    bus->AddSendParams(&m_lockedOff, prefix.c_str());
    for (int32_t i = 0; i < subMixer->GetInputParamsInfo().GetCount(); ++i)
        bus->MapParam(subItem, i);
    for (int32_t i = 0; i < subMixer->GetInputStringsInfo().GetCount(); ++i)
        bus->MapString(subItem, i);
    for (int32_t i = 0; i < subMixer->GetInputCustomPropertiesInfo().GetCount(); ++i)
        bus->MapCustomProperty(subItem, i);
    return bus;
}

// Publishes bus k on the section and records in m_busSectionParams where each bus parameter went.
// An entry of -1 means the parameter has no section parameter of its own. It must follow the
// AddFilter of that bus directly, because the last calls work on the filter added last.
void CNetMixer::ExposeBus(int32_t k, int32_t item, int32_t resampling, int32_t nickname)
{
    CCustomLumbraFilterChain& bus = *m_busChains[static_cast<size_t>(k)];
    const std::string hidden = BusName(k + 1) + " Resampling";
    auto& section = m_busSectionParams[static_cast<size_t>(k)];
    const auto& params = bus.GetInputParamsInfo();
    section.assign(static_cast<size_t>(params.GetCount()), -1);
    for (int32_t i = 0; i < params.GetCount(); ++i) {
        // The match is on the full name, which BuildBus made from the same bus name. A change to
        // either name would give each bus its own "Resampling" instead of the shared one.
        if (hidden == params.GetAt(i).GetName())
            Bind(*m_bussesSection, item, i, resampling);
        else
            section[static_cast<size_t>(i)] = m_bussesSection->MapParam(item, i);
    }
    // All busses take their nickname from the one string of the section, so the bus's own string 0
    // is not mapped.
    m_bussesSection->SetStringSource(item, 0, nickname);
    for (int32_t i = 1; i < bus.GetInputStringsInfo().GetCount(); ++i)
        m_bussesSection->MapString(item, i);
    m_bussesSection->ExposeLastFilterCustomProperties();
    m_bussesSection->ExposeLastFilterPrivateOutputParams();
    m_bussesSection->ExposeLastFilterOutputStrings();
}

void CNetMixer::BuildBussesSection()
{
    // Room for Self, the network busses and the summing filter.
    m_bussesSection = new Section(kBusses + 2, Pool());
    m_bussesSection->AddFilter(BuildSelfChain(), true);
    m_bussesSection->ExposeAllLastFilterProperties();
    // "Resampling" and "Busses" must be added in this order, after Self and before the first bus.
    // MapBusses counts on "Busses" being the last parameter ahead of the busses.
    const int32_t resampling = m_bussesSection->AddParam(
        CParamInfo(kParamInteger, "Resampling", "", "", new CEnumToText("Fast;Medium;Best", 0, false), 0.0, 2.0, 0.0));
    const int32_t busses = m_bussesSection->AddParam(CParamInfo(kParamInteger, "Busses", "busses", "",
                                                                new CParamValueToText("%.0f", false, "{value}"), 1.0, 8.0, 2.0,
                                                                nullptr, &m_lockedOff));
    CStringInfo nicknameRecord("Nickname", nullptr, "YOUR NAME");
    nicknameRecord.SetFactory(&m_lockedOff);
    const int32_t nickname = m_bussesSection->AddString(nicknameRecord);
    for (int32_t k = 0; k < kBusses; ++k) {
        const int32_t item = m_bussesSection->AddFilter(BuildBus(k, nickname), true);
        // The count includes Self, hence k + 1. At the default of 2 the first network bus passes
        // (2 > 1) and the second doesn't (2 > 2). The seventh uses the last table entry,
        // kAbove[7].
        m_bussesSection->BindBypassParam(busses, kAbove[k + 1]);
        ExposeBus(k, item, resampling, nickname);
    }
    // Added behind the busses, so it lies outside the ranges MapBusses publishes. Its section
    // index is kept for the mixer.
    m_bussesLatencyComp = m_bussesSection->AddParam(Switch("Latency Comp", "Off;On", 0.0, &m_lockedOff));
    m_bussesSummerParams = m_bussesSection->GetInputParamsInfo().GetCount();
    m_bussesSection->AddSummingFilter(new CMultiBusSummer(2, 8, 2, 0, true), true);
    m_bussesSection->ExposeLastFilterParams();
    m_bussesItem = AddFilter(m_bussesSection, true);
    SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    MapBusses();
}

void CNetMixer::MapBusses()
{
    // Self, "Resampling" and "Busses" come first in the section.
    const int32_t selfAndGlobals = m_busSectionParams[0].empty() ? 0 : m_busSectionParams[0][0];
    // The first parameter of the first bus has a section index equal to the number of parameters
    // before it, so that index serves as the end of this range. If it were 30, parameters 0 to 29
    // would be mapped and "Busses" would be the thirtieth.
    m_indices.firstBussesParam = MapRange(*this, m_bussesItem, 0, selfAndGlobals);
    m_indices.busses = m_indices.firstBussesParam + selfAndGlobals - 1;
    for (int32_t k = 0; k < kBusses; ++k) {
        const auto& section = m_busSectionParams[static_cast<size_t>(k)];
        const int32_t send = m_busChains[static_cast<size_t>(k)]->GetSendParamsIndex();
        const int32_t hiddenSend = kBusFirstHidden;
        // The loop includes the index send itself. Parameters are mapped one by one instead of as
        // a range because the hidden ones lie between published ones.
        for (int32_t i = 0; i <= send; ++i) {
            const std::string name = m_busChains[static_cast<size_t>(k)]->GetInputParamsInfo().GetAt(i).GetName();
            // Three cases stay unpublished: the send "Latency Comp" by its fixed position,
            // "Resampling" by its -1 entry, and the receive "Latency Comp" by its name. The -1
            // test also keeps an invalid index from reaching MapParam.
            const bool hidden =
                i == hiddenSend || section[static_cast<size_t>(i)] < 0 || name.find("Latency Comp") != std::string::npos;
            if (!hidden)
                MapParam(m_bussesItem, section[static_cast<size_t>(i)]);
        }
        // Measured once after the first bus and valid for the others because they skip the same
        // parameters. Bus k then starts at firstBussesParam + selfAndGlobals + k * busStride.
        if (k == 0)
            m_indices.busStride = GetInputParamsInfo().GetCount() - m_indices.firstBussesParam - selfAndGlobals;
    }
    ExposeLastFilterStrings();
    ExposeLastFilterPrivateOutputParams();
    ExposeLastFilterOutputStrings();
}

// ---- master and aux ----

CNetMixer::Chain* CNetMixer::BuildOutputChain(bool master)
{
    // Builds both outputs from one recipe, so a change here touches both unless it tests master.
    // Signal order is selector, plug-ins, spread, fader, mute, limiter, recorder if there is one,
    // then meters.
    const std::string prefix = master ? "Master " : "Aux ";
    auto* chain = new Chain(9);
    chain->AddFilter(new CBusSelector(2, 2), true);
    chain->SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    // The master takes selector value 0 and aux takes 1, fixed and unpublished.
    chain->SetLastFilterParamValue(0, master ? 0.0 : 1.0);
    // Master and aux use the last two endpoints, behind those of the strips, Self and the busses.
    AddSlots(*chain, prefix, master ? kEndpoints - 2 : kEndpoints - 1);
    AddPanAndFader(*chain, prefix, true);
    chain->AddFilter(new CMuteFilter(m_channels), true);
    const Vesk::Runtime::IClonableNamedObjectsFactory* muteMetadata = nullptr;
    if (!master)
        muteMetadata = &m_lockedOff;
    // The master's switches have plain names, "Mute" and "Limiter"; those of aux carry the prefix.
    chain->AddBypassParam(master ? "Mute" : "Aux Mute", false, muteMetadata);
    chain->AddFilter(new CBrickwallLimiter(CBrickwallLimiter::Create{m_channels, true}), true);
    chain->ExposeLastFilterPrivateOutputParams(prefix.c_str());
    chain->AddBypassParam(master ? "Limiter" : "Aux Limiter", true, &m_lockedOn);
    // Aux has a recorder in either case, the master only when standalone; otherwise slot 16 of
    // m_recorders is not filled here. The recorder comes after the limiter, so it records the
    // limited signal.
    if (!master || m_standalone) {
        AddRecorder(*chain, master ? "Master" : "Aux", master ? 16 : 17, !master, true);
        // The master publishes no "Arm", so its record parameter is held at 1.
        if (master)
            chain->SetLastFilterParamValue(kRecordParam, 1.0);
        chain->MapLastFilterOutputString(0);
    }
    AddMeterOutputs(*chain, prefix);
    return chain;
}

void CNetMixer::BuildOutputSection()
{
    m_outputSection = new Section(3, Pool());
    m_outputSection->AddFilter(BuildOutputChain(true), true);
    m_outputSection->ExposeAllLastFilterProperties();
    // The holder of the "Self" plug-in sits between the master's and the aux's slots.
    m_selfSlot = std::make_unique<Vesk::Audio::PluginHost::HostedPluginSlot>();
    m_selfSlot->Init();
    m_slots.Resize(m_slots.GetCount() + 1);
    // The list holds a plain pointer while m_selfSlot owns the holder, so the holder must not be
    // replaced while the list is in use.
    m_slots[m_slots.GetCount() - 1] = m_selfSlot.get();
    // Added after all master parameters and before those of aux, so its index is also the number
    // of master parameters. The MapRange call below uses it as its end, which leaves "Aux" and the
    // aux parameters out at this point.
    m_outputAux =
        m_outputSection->AddParam(CParamInfo(kParamInteger, "Aux", "", "", new CEnumToText("Aux Disabled;Aux Enabled", 0, false),
                                             0.0, 1.0, 0.0, nullptr, &m_lockedOff));
    m_outputSection->AddFilter(BuildOutputChain(false), true);
    // "Aux" at 1 passes the test 1 > 0 and at 0 fails it.
    m_outputSection->BindBypassParam(m_outputAux, kAbove[0]);
    m_outputSection->ExposeAllLastFilterProperties();
    m_outputSection->AddSummingFilter(new CMultiBusSummer(2, 2, 2, 0, true), true);
    // Sets the summer's first four parameters to 1, 0, 0, 1. Unlike in the other two sections they
    // are not exposed, so these values stay as set here.
    for (int32_t i = 0; i < 4; ++i)
        m_outputSection->SetLastFilterParamValue(i, i == 0 || i == 3 ? 1.0 : 0.0);
    m_outputItem = AddFilter(m_outputSection, true);
    SetLastFilterInitConfig(CHardWiredInitConfig::Get());
    MapRange(*this, m_outputItem, 0, m_outputAux);
    ExposeLastFilterStrings();
    ExposeLastFilterPrivateOutputParams();
    ExposeLastFilterOutputStrings();
    // The sub-mixers' slots follow the aux's in the slot list.
    for (auto* bus : m_busChains) {
        // Needs the busses and their sub-mixers, so the busses section must have been built. Going
        // through the busses in order puts each sub-mixer's slots where BuildBus said they would
        // start.
        SlotList& slots = bus->GetSubMixer()->GetSlots();
        const int32_t used = m_slots.GetCount();
        // The old count is read before the list grows and is where the copy begins: with 90 slots
        // in use and 4 to add, they go to 90 to 93. Only pointers are copied, so the sub-mixer's
        // list and this one refer to the same slots.
        m_slots.Resize(used + slots.GetCount());
        for (int32_t i = 0; i < slots.GetCount(); ++i)
            m_slots[used + i] = slots[i];
    }
}

} // namespace PluginsFilters
