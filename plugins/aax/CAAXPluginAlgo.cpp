// Set-up of the algorithm; its blocks are in CAAXPluginAlgoProcess.cpp.
#include "plugins/aax/CAAXPluginAlgo.h"

#include <algorithm>

#include "plugins/aax/AAXPluginDescribe.h"

namespace VeskExt::AAXPlugin {

namespace DSP = Vesk::Audio::DSP;

namespace {

// The mode value of the core's set-up record for this format.
constexpr int32_t kProcessMode = 1;

// A count above the number of buses is cut to it, so callers may pass a fixed limit such as 2.
int SumOfBuses(const Vesk::Containers::IConstVector<DSP::IBusInfo>& buses, int count)
{
    int sum = 0;
    for (int b = 0; b < std::min(count, buses.GetCount()); ++b)
        sum += buses.GetAt(b).GetChannelsCount();
    return sum;
}

// The most channels any layout of the DSP core lists in one direction.
int MostChannels(const DSP::IProcessInfo& info, bool inputs)
{
    auto count = [inputs](const DSP::IIOConfiguration& c) {
        return inputs ? c.GetInputs().GetCount() : c.GetOutputs().GetCount();
    };
    // The count starts from the core's own layout because that one is used when no listed
    // configuration is chosen (index -1).
    int most = count(info);
    for (int k = 0; k < info.GetIOConfigurations().GetCount(); ++k)
        most = std::max(most, count(info.GetIOConfigurations().GetAt(k)));
    return most;
}

} // namespace

CAAXPluginAlgo::CAAXPluginAlgo(Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals,
                               Vesk::Audio::Plugin::CCoreProcessor& processor)
    : m_internals(internals), m_processor(processor)
{
    const DSP::IProcessInfo& info = m_internals.GetDSPCore()->GetProcessInfo();
    // Streams are sized once for the largest layout, so changing the configuration later needs no
    // resizing on the audio thread.
    m_inputStreams.resize(static_cast<size_t>(MostChannels(info, true)));
    m_outputStreams.resize(static_cast<size_t>(MostChannels(info, false)));
    // The capacity set here is the limit TakeHostMIDI stops at. A slice holds at most the events
    // of its block, so both lists get the same room.
    m_blockMIDI.SetCapacity(kMIDIEventsCapacity);
    m_sliceMIDI.SetCapacity(kMIDIEventsCapacity);
}

void CAAXPluginAlgo::Bind(Vesk::Platform::Aax::IAaxController* controller, const Vesk::Platform::Aax::IAaxTransport* transport,
                          double sampleRate)
{
    m_controller = controller;
    m_transport = transport;
    m_sampleRate = sampleRate;
}

void CAAXPluginAlgo::SetStemCounts(int inputs, int outputs)
{
    m_stemInputs = std::max(0, inputs);
    m_stemOutputs = std::max(0, outputs);
}

// Matches the stem counts against normalised keys, so a layout with no inputs and two outputs is
// found for stems 2 and 2. The first match in key order wins, and without one the index stays -1.
void CAAXPluginAlgo::FindConfiguration()
{
    const DSP::IProcessInfo& info = m_internals.GetDSPCore()->GetProcessInfo();
    m_configurationIndex = -1;
    for (int k : ConfigurationsToDescribe(info)) {
        const CChannelKey key = NormalisedKeyOf(ConfigurationAt(info, k));
        if (key.inputs == m_stemInputs && key.outputs == m_stemOutputs) {
            // A core that lists no configurations can still match through its own layout, but
            // there is no list entry to name, so -1 is kept.
            m_configurationIndex = info.GetIOConfigurations().GetCount() > 0 ? k : -1;
            break;
        }
    }
}

// Replaces the scratch buffers and prepares the processor, so no block may run meanwhile. The stem
// counts must be set before, since the configuration is chosen from them.
void CAAXPluginAlgo::SetUp(bool reload)
{
    FindConfiguration();
    const DSP::IProcessInfo& info = m_internals.GetDSPCore()->GetProcessInfo();
    const DSP::IIOConfiguration& configuration = ConfigurationAt(info, m_configurationIndex);
    const auto& inBuses = configuration.GetInputBusses();
    const auto& outBuses = configuration.GetOutputBusses();
    m_sideChain = inBuses.GetCount() > 1;
    const int d = outBuses.GetCount() > 0 ? SumOfBuses(outBuses, outBuses.GetCount()) : configuration.GetOutputs().GetCount();
    // At most two input buses count, the main one and the side chain: buses of 2, 1 and 2 channels
    // give 3. Without buses the host's stem count stands in.
    const int e = inBuses.GetCount() > 0 ? SumOfBuses(inBuses, 2) : m_stemInputs;
    const int n =
        m_internals.GetFeatures().ioConfigurationSelection ? info.GetOutputs().GetCount() : configuration.GetOutputs().GetCount();
    // The outputs the host does not provide land in scratch buffers; every one the layout may
    // need has one, whatever the covered count was before.
    const int scratch = std::max({0, n - m_coveredOutputs, MostChannels(info, false)});
    // Each buffer holds one full slice and is allocated here so that BindOutputs only has to take
    // its address.
    m_scratch.assign(static_cast<size_t>(scratch), std::vector<float>(kMaxSlice, 0.0f));
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.leading = reload;
    setup.maxBlockSize = kMaxSlice;
    setup.mode = kProcessMode;
    setup.ioConfigurationIndex = m_configurationIndex;
    setup.inputsCount = e;
    setup.outputsCount = d;
    setup.offline = IsOffline();
    m_processor.Prepare(setup, m_sampleRate);
    m_coveredOutputs = std::max(d, m_stemOutputs);
    // Reported after Prepare, so that a latency changed by the new set-up reaches the host.
    ReportLatency();
}

void CAAXPluginAlgo::SetOffline(bool offline)
{
    // The exchange stores the new flag before SetUp reads it through IsOffline, and its old value
    // shows whether anything changed.
    if ((m_offline.exchange(offline ? 1 : 0) != 0) == offline)
        return;
    m_internals.BeginSetUpBlock();
    SetUp(false);
    m_internals.EndSetUpBlock(0);
}

// Runs after set-up and after each block, but calls the host only when the value differs from the
// last one sent. That value starts at 0, so a plug-in without latency sends nothing at first.
void CAAXPluginAlgo::ReportLatency() noexcept
{
    if (m_controller == nullptr)
        return;
    const int32_t latency = m_internals.GetBypassManager().GetLatency();
    if (latency == m_lastLatency)
        return;
    m_lastLatency = latency;
    (void)m_controller->SetSignalLatency(latency);
}

} // namespace VeskExt::AAXPlugin
