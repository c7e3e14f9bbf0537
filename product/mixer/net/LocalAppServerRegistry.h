#pragma once
#include "product/mixer/net/AudioReceiveState.h"

namespace Vesk::Audio::IO::TCPIO {

// The process-wide meeting point of Application-scope links: one receive state per port, shared
// by at most one sender and one receiver, living while either is attached. Any thread; every
// operation takes the registry's lock.
class LocalAppServerRegistry {
public:
    // The port's state with the sender side attached, or null when a sender already holds it.
    [[nodiscard]] static AudioReceiveState* AttachSender(int port);
    // The same for the receiver side.
    [[nodiscard]] static AudioReceiveState* AttachReceiver(int port);
    // Detaches a side (null does nothing): the other side, when still attached, sees its peer's
    // name become "[NOT CONNECTED]" and connected cleared; otherwise the state is deleted.
    static void DetachSender(AudioReceiveState* state);
    static void DetachReceiver(AudioReceiveState* state);
};

} // namespace Vesk::Audio::IO::TCPIO
