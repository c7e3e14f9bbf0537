#pragma once

namespace Vesk::Core {

// One registration in an event provider's listener list. Callers see it only as the opaque result
// of AddListener.
template <class Cmd>
struct TListenerEntry {
    Cmd* command = nullptr;
    // Set while the command runs, so that nested passes skip it.
    bool busy = false;
    // Removed while a pass was running: the entry stays in its place (and is skipped) until the
    // outermost pass has ended, so that no pass loses its position.
    bool removed = false;
};

} // namespace Vesk::Core
