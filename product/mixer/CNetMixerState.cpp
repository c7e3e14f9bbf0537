// The network mixer's own persistent state: its receive filters' settings.
#include <string>

#include "framework/core/serialization/CEmptyDataObject.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"

namespace PluginsFilters {

namespace {

// The names are the keys of the saved settings, "svr0" for bus 0, "svr1" for bus 1. Serialize and
// DeSerialize must build them alike, and a changed prefix would leave entries already saved
// unfound.
std::string EntryName(int32_t bus)
{
    return "svr" + std::to_string(bus);
}

} // namespace

bool CNetMixer::CPersistentState::Serialize(Vesk::Serialization::IWriteDataStream& stream) const
{
    // One failed entry does not stop the loop: the remaining receivers are still written, and the
    // caller learns of the failure at the end. A receiver without a state counts as written.
    bool written = true;
    for (int32_t i = 0; i < kBusses; ++i) {
        Vesk::Serialization::ISerializable* state = m_mixer.GetReceiver(i)->GetPersistentState();
        if (state && !stream.WriteObject(EntryName(i).c_str(), *state))
            written = false;
    }
    return written;
}

bool CNetMixer::CPersistentState::DeSerialize(const Vesk::Serialization::IReadDataStream& stream)
{
    bool read = true;
    for (int32_t i = 0; i < kBusses; ++i) {
        Vesk::Serialization::ISerializable* state = m_mixer.GetReceiver(i)->GetPersistentState();
        if (!state || stream.ReadObject(EntryName(i).c_str(), *state))
            continue;
        read = false;
        // In a full read a receiver whose entry is missing reads an empty object instead of being
        // passed over. An incremental read leaves it alone, since there a missing entry means no
        // change.
        if (!stream.IsIncremental()) {
            const Vesk::Serialization::CEmptyDataObject empty(false, stream.GetContext());
            (void)state->DeSerialize(empty);
        }
    }
    // With only "svr1" unreadable, a full read returns false and an incremental one true.
    return read || stream.IsIncremental();
}

void CNetMixer::UpdatePersistentState()
{
    for (auto* receiver : m_receivers)
        receiver->UpdatePersistentState();
}

uint32_t CNetMixer::GetPersistentStateRevision() const noexcept
{
    // Relaxed order suffices for the number itself, but the load orders no other data.
    return m_stateRevisions.load(std::memory_order_relaxed);
}

void CNetMixer::ApplyPersistentState()
{
    for (auto* receiver : m_receivers)
        receiver->ApplyPersistentState();
    // The senders' next settings are a document's: its destinations outside this machine wait for
    // the user's permission.
    for (auto* sender : m_senders)
        sender->GetDestinationPermit().NoteDocumentRead();
}

} // namespace PluginsFilters
