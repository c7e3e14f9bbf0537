// The room that only some features of the mixer need, given when they are switched on (and the
// longer alignment rings a section needs when a latency grows while it runs): made by a task of
// the shared default pool while the audio thread goes on without it, and taken over on the audio
// thread before it takes effect.
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/pluginhost/common/CPluginsChainFilter.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetMixer.h"

namespace PluginsFilters {

using Vesk::Audio::DSP::Filters::CircularBufferFilter;
using Vesk::Audio::DSP::Filters::CPluginsChainFilter;

CNetMixer::SectionList CNetMixer::GetSections() const noexcept
{
    SectionList sections{m_stripsSection, m_bussesSection, m_outputSection};
    for (int32_t k = 0; k < kBusses; ++k)
        sections[static_cast<size_t>(3 + k)] = m_busChains[static_cast<size_t>(k)]->GetSubMixer();
    return sections;
}

void CNetMixer::GiveRoom()
{
    if (m_midiRoomWanted.load(std::memory_order_acquire) && !m_midiRoomGiven.load(std::memory_order_acquire)) {
        m_router->PrepareClientsRoom();
        m_midiRoomGiven.store(true, std::memory_order_release);
    }
    // Taken first: a wish the audio thread makes meanwhile triggers the task again.
    if (m_timingRoomWanted.exchange(false, std::memory_order_acq_rel)) {
        for (auto* delay : m_stripDelays)
            if (delay != nullptr)
                delay->PrepareRoom();
    }
    if (m_latencyRoomWanted.exchange(false, std::memory_order_acq_rel))
        PrepareLatencyRooms();
    if (m_multiCoreRoomWanted.load(std::memory_order_acquire)) {
        for (Section* section : GetSections())
            section->PrepareMultiCoreRoom();
        // Asked again should a set-up have come between (the audio thread finds a section
        // still without its room).
        m_multiCoreRoomWanted.store(false, std::memory_order_release);
    }
}

bool CNetMixer::AdoptMultiCoreRooms() noexcept
{
    bool all = true;
    for (Section* section : GetSections())
        all = section->AdoptMultiCoreRoom() && all;
    if (!all && !m_multiCoreRoomWanted.exchange(true, std::memory_order_acq_rel) && m_roomTask)
        m_roomTask->Trigger();
    return all;
}

void CNetMixer::AskLatencyRoom() noexcept
{
    if (!m_offlineBlock) {
        if (!m_latencyRoomWanted.exchange(true, std::memory_order_acq_rel))
            m_latencyRoomAsked.store(true, std::memory_order_release);
        return;
    }
    // Offline the block may wait.
    PrepareLatencyRooms();
}

void CNetMixer::TriggerAskedLatencyRoom() noexcept
{
    // Read before it is taken: nearly every block asks for nothing, and a plain load costs none of
    // the exchange's locked write. A wish raised after the load is taken at the next block's end.
    if (m_latencyRoomAsked.load(std::memory_order_acquire) && m_latencyRoomAsked.exchange(false, std::memory_order_acq_rel) &&
        m_roomTask)
        m_roomTask->Trigger();
}

void CNetMixer::PrepareLatencyRooms()
{
    for (Section* section : GetSections())
        section->PrepareLatencyRoom();
    for (CPluginsChainFilter* chain : m_pluginChains)
        chain->PrepareLatencyRoom();
}

void CNetMixer::AskTimingRoom(int32_t samples, int32_t tolerance) noexcept
{
    if (!m_offlineBlock) {
        if (!m_timingRoomWanted.exchange(true, std::memory_order_acq_rel) && m_roomTask)
            m_roomTask->Trigger();
        return;
    }
    // Offline the block may wait: the delays grow here, before the block reads them.
    for (int32_t k = 0; k < m_activeStrips; ++k) {
        CircularBufferFilter<float>& delay = *m_stripDelays[static_cast<size_t>(k)];
        delay.PrepareRoom();
        (void)delay.AdoptRoom();
        (void)delay.FitDelay(samples, tolerance);
    }
}

} // namespace PluginsFilters
