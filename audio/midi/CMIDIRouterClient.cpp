#include "audio/midi/CMIDIRouterClient.h"

#include "audio/midi/MIDIMessageFunctions.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::MIDI {

CMIDIRouterClient::CMIDIRouterClient(CMIDIRouter* router) : m_router(router), m_buffer(std::make_unique<CBufferMIDITarget>())
{
    m_buffer->SetGrowable(false);
    const int ports = router != nullptr ? router->GetPortCount() : 0;
    if (ports > 0)
        m_mux.GetTargets().SetCapacity(ports);
    if (router != nullptr)
        router->AddClient(this);
}

CMIDIRouterClient::~CMIDIRouterClient()
{
    if (m_router != nullptr)
        m_router->RemoveClient(this);
}

void CMIDIRouterClient::PrepareRoom()
{
    if (HasRoom() || m_preparedWaits.load(std::memory_order_acquire))
        return;
    m_prepared = std::make_unique<CBufferMIDITarget>(kBufferCapacity);
    m_preparedWaits.store(true, std::memory_order_release);
}

bool CMIDIRouterClient::AdoptRoom() noexcept
{
    if (m_preparedWaits.load(std::memory_order_acquire)) {
        // The empty buffer stays in m_prepared: nothing is freed here.
        std::swap(m_buffer, m_prepared);
        m_preparedWaits.store(false, std::memory_order_relaxed);
        m_hasRoom.store(true, std::memory_order_release);
    }
    return HasRoom();
}

void CMIDIRouterClient::AddOutputPort(int port)
{
    CMIDITargetMux::TargetArray& targets = m_mux.GetTargets();
    IMIDITarget* target = m_router->GetPortTarget(port);
    // One entry per port at most: a port listed twice (a loaded table may route a slot to a
    // port on several channels) would get every event twice, and the list would outgrow the
    // room reserved for it on the audio thread.
    for (int i = 0; i < targets.GetCount(); ++i)
        if (targets[i] == target)
            return;
    if (targets.GetCount() >= m_router->GetPortCount())
        return;
    targets.Resize(targets.GetCount() + 1, target);
}

void CMIDIRouterClient::PrepareSlot(int slotIndex, const DSP::MIDIEventVector* incoming, DSP::CProcessData& context) noexcept
{
    StartEmpty(context);
    const CMIDIRoutingTable* table = m_router != nullptr ? m_router->GetRoutingTable() : nullptr;
    if (table == nullptr)
        return;

    const int portCount = m_router->GetPortCount();
    InputAssembly assembly;
    // Table order: a slot's inputs come in ascending port order.
    for (const CMIDIRoutingTable::MIDIConnection& c : *table) {
        const bool isOutput = c.sourceType == CMIDIRoutingTable::kSlotEndpoint && c.sourceIndex == slotIndex &&
                              c.destinationType == CMIDIRoutingTable::kPortEndpoint;
        const bool isInput = c.sourceType == CMIDIRoutingTable::kPortEndpoint &&
                             c.destinationType == CMIDIRoutingTable::kSlotEndpoint && c.destinationIndex == slotIndex;
        if (isOutput) {
            if (c.destinationIndex < 0 || c.destinationIndex >= portCount)
                continue;
            context.midiOutput = &m_mux;
            AddOutputPort(c.destinationIndex);
            continue;
        }
        if (isInput && c.sourceIndex >= 0 && c.sourceIndex < portCount)
            AddInput(c, incoming, context, assembly);
    }
    FinishAssembledInput(context);
}

void CMIDIRouterClient::StartEmpty(DSP::CProcessData& context)
{
    m_mux.GetTargets().Resize(0);
    m_buffer->Clear();
    m_buffer->SetEndTime(-1.0);
    context.midiInput = nullptr;
    context.midiOutput = nullptr;
    context.midiReturn = nullptr;
}

void CMIDIRouterClient::AddInput(const CMIDIRoutingTable::MIDIConnection& c, const DSP::MIDIEventVector* incoming,
                                 DSP::CProcessData& context, InputAssembly& assembly)
{
    const int port = c.sourceIndex;
    CBufferMIDITarget* portBuffer = m_router->GetPortBuffer(port);
    VESK_ASSERT(portBuffer != nullptr); // the caller checked the port
    if (assembly.inputsUsed++ == 0 && c.channel == 0) {
        // The only input so far, on all channels: passed by reference.
        if (port == 0) {
            context.midiInput = incoming;
        } else {
            portBuffer->SortByTime();
            portBuffer->SetEndTime(context.samplesCount);
            context.midiInput = &portBuffer->GetEvents();
        }
        assembly.takenDirectly = true;
        return;
    }
    // A further input: everything is assembled in the private buffer.
    if (assembly.takenDirectly) {
        if (context.midiInput != nullptr)
            m_buffer->ReceiveEvents(*context.midiInput);
        assembly.takenDirectly = false;
    }
    context.midiInput = &m_buffer->GetEvents();
    const DSP::MIDIEventVector& source = port == 0 && incoming != nullptr ? *incoming : portBuffer->GetEvents();
    if (c.channel == 0) {
        m_buffer->ReceiveEvents(source);
        return;
    }
    const int count = source.GetCount();
    for (int i = 0; i < count; ++i) {
        const IConstMIDIEvent& event = source.GetAt(i);
        const int channel = GetChannel(event);
        if (channel == 0 || channel == c.channel)
            m_buffer->ReceiveEvent(event);
    }
}

// The assembled input: in time order, nothing before the block, nothing after it.
void CMIDIRouterClient::FinishAssembledInput(DSP::CProcessData& context)
{
    if (context.midiInput != &m_buffer->GetEvents())
        return;
    m_buffer->SortByTime();
    m_buffer->DropBeforeAndRebase(0.0);
    m_buffer->SetEndTime(context.samplesCount);
}

} // namespace Vesk::Audio::MIDI
