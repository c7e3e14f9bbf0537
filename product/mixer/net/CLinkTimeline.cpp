/*
 * Gives a mixer's time line its random number and lets receivers of one sender agree on a common
 * lag. Each receiver publishes its lag in its place, then asks GetAlignedLag whether to follow
 * another; kNone means it keeps its own.
 */
#include "product/mixer/net/CLinkTimeline.h"

#include <random>

namespace Vesk::Audio::IO::TCPIO {

CLinkTimeline::CLinkTimeline()
{
    std::random_device source;
    // Drawn again on 0, which stands for no sender.
    do
        m_id = static_cast<uint32_t>(source());
    while (m_id == 0);
}

void CLinkTimeline::Publish(int place, uint32_t sender, int64_t lag, int64_t needed, bool held) noexcept
{
    if (place < 0 || place >= kPlaces)
        return;
    m_places[size_t(place)].lag.store(lag, std::memory_order_relaxed);
    m_places[size_t(place)].needed.store(needed, std::memory_order_relaxed);
    m_places[size_t(place)].held.store(held, std::memory_order_relaxed);
    m_places[size_t(place)].sender.store(sender, std::memory_order_release);
}

int64_t CLinkTimeline::GetAlignedLag(int place, uint32_t sender) const noexcept
{
    if (sender == 0)
        return kNone;
    int leader = -1;
    int64_t most = kNone;
    int64_t leaderLag = kNone;
    int held = -1;
    int64_t heldLag = kNone;
    // If place 0 has lag 480 and needs 480, and place 1 needs 300, place 1 gets 480 and place 0
    // kNone. If place 1 is held at 600, place 0 gets 600 and place 1 kNone.
    for (int other = 0; other < kPlaces; ++other) {
        const CPlace& at = m_places[size_t(other)];
        const int64_t lag = at.lag.load(std::memory_order_relaxed);
        if (at.sender.load(std::memory_order_acquire) != sender || lag < 0)
            continue;
        const int64_t needed = at.needed.load(std::memory_order_relaxed);
        if (leader < 0 || needed > most) {
            leader = other;
            most = needed;
            leaderLag = lag;
        }
        if (at.held.load(std::memory_order_relaxed) && lag > heldLag) {
            held = other;
            heldLag = lag;
        }
    }
    if (leader < 0)
        return kNone;
    // A place that cannot play as early as the leader holds every place at its lag instead.
    if (held >= 0 && heldLag > leaderLag)
        return held == place ? kNone : heldLag;
    return leader == place ? kNone : leaderLag;
}

} // namespace Vesk::Audio::IO::TCPIO
