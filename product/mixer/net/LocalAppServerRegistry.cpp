/*
 * Pairs a sender and a receiver in the same process through one shared state per port. The public
 * calls only choose the side; Attach and Detach do the work under the registry's lock. The first
 * side to attach creates the state, the second makes it connected, and the last to leave destroys
 * it.
 */
#include "product/mixer/net/LocalAppServerRegistry.h"

#include <map>
#include <memory>
#include <mutex>

#include "framework/core/system/CCriticalSection.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

struct Entry {
    std::unique_ptr<AudioReceiveState> state;
    bool senderAttached = false;
    bool receiverAttached = false;
};

struct Registry {
    System::CCriticalSection lock;
    std::map<int, Entry> entries;
};

Registry& TheRegistry()
{
    static Registry registry; // created on first use, destroyed at exit
    return registry;
}

AudioReceiveState* Attach(int port, bool sender)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    Entry& entry = registry.entries[port];
    if (!entry.state)
        entry.state = std::make_unique<AudioReceiveState>(port);
    bool& mine = sender ? entry.senderAttached : entry.receiverAttached;
    // A refused side changes nothing: a new entry has both flags clear, so a refusal only happens
    // on an entry already in use.
    if (mine)
        return nullptr;
    mine = true;
    // Connected follows the other side's flag: false for the first to attach, true for the second.
    entry.state->SetConnected(sender ? entry.receiverAttached : entry.senderAttached);
    return entry.state.get();
}

void Detach(AudioReceiveState* state, bool sender)
{
    if (state == nullptr)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.entries.find(state->GetPort());
    // The port alone is not enough, as its entry may hold a different state from the one passed
    // in.
    if (found == registry.entries.end() || found->second.state.get() != state)
        return;
    Entry& entry = found->second;
    (sender ? entry.senderAttached : entry.receiverAttached) = false;
    if (sender ? entry.receiverAttached : entry.senderAttached) {
        if (sender)
            state->SetClientName(AudioReceiveState::kNotConnected);
        else
            state->SetServerName(AudioReceiveState::kNotConnected);
        state->SetConnected(false);
        return;
    }
    // Erasing the entry deletes the state, so the caller's pointer is dangling from here on; the
    // next attach to this port makes a new one.
    registry.entries.erase(found);
}

} // namespace

AudioReceiveState* LocalAppServerRegistry::AttachSender(int port)
{
    return Attach(port, true);
}

AudioReceiveState* LocalAppServerRegistry::AttachReceiver(int port)
{
    return Attach(port, false);
}

void LocalAppServerRegistry::DetachSender(AudioReceiveState* state)
{
    Detach(state, true);
}

void LocalAppServerRegistry::DetachReceiver(AudioReceiveState* state)
{
    Detach(state, false);
}

} // namespace Vesk::Audio::IO::TCPIO
