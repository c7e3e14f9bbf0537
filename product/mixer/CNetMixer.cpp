/*
 * Wires the mixer together at construction and takes it apart in a fixed order at destruction. The
 * constructor lets the builder make the graph, gives the sections and plug-in chains one shared
 * latency agent, then creates the task that makes room on a worker. The destructor ends that task
 * first, then cuts the ties between recorders, router, held map values and network busses, because
 * the base chain is destroyed only after the members of this class.
 */
#include "product/mixer/CNetMixer.h"

#include "product/mixer/CNetMixerBuilder.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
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

CNetMixer::CNetMixer(bool standalone, int32_t ioChannels, int32_t stripChannels)
    : CFilterChain(6), m_standalone(standalone), m_ioChannels(ioChannels), m_channels(stripChannels)
{
    // Has to come first: it fills the section and chain pointers the loops below use.
    CNetMixerBuilder(*this).Build();
    // "Multicore" starts off: no section holds the room for workers until it is switched on.
    for (Section* section : GetSections()) {
        section->multiCore = false;
        section->SetLatencyRoomAgent(&m_latencyRoomAsk);
    }
    for (CPluginsChainFilter* chain : m_pluginChains)
        chain->SetLatencyRoomAgent(&m_latencyRoomAsk);
    m_roomTask.reset(Vesk::System::CWorkerThreadsPool::GetSharedDefaultPool()->NewTask(&m_roomCommand, false));
}

CNetMixer::~CNetMixer()
{
    // A room being given ends first.
    m_roomTask.reset();
    // The recorders go with the chains, after the block count: a take still open keeps the
    // silence it was skipped through until now.
    for (auto* recorder : m_recorders)
        if (recorder != nullptr)
            recorder->DetachBlockClock();
    // The routing table belongs to the held map value, so the router lets go of it before that
    // value is released.
    m_router->SetRoutingTable(nullptr);
    if (m_midiMapItem)
        m_midiMapItem->Release();
    // Set only while a map still waits for the router clients' room.
    if (m_waitingMIDIMapItem)
        m_waitingMIDIMapItem->Release();
    if (m_paramsMapItem)
        m_paramsMapItem->Release();
    // The maps dropped while processing go before the mixer.
    m_valueReleaser.reset();
    if (m_selfSlot)
        m_selfSlot->Unload();
    // The senders and receivers work with m_linkTimeline, a member that is gone by the time the
    // base chain is destroyed, so they are told to stop here while it still exists.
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

} // namespace PluginsFilters
