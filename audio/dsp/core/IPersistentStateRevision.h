#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// A filter whose persistent state is made from a few values that change seldom tells, through a
// count, when UpdatePersistentState would write something new: the count moves whenever one of
// those values changes, so that an owner which refreshed the state at some count may skip the
// refresh (and its lock) while the count stays there.
class IPersistentStateRevision {
public:
    // Audio thread (or set-up holding it off): no allocation, no lock.
    [[nodiscard]] virtual uint32_t GetPersistentStateRevision() const noexcept = 0;

protected:
    ~IPersistentStateRevision() = default;
};

} // namespace Vesk::Audio::DSP
