#include "product/mixer/net/CLinkTimeline.h"

#include <random>

namespace Vesk::Audio::IO::TCPIO {

CLinkTimeline::CLinkTimeline()
{
    std::random_device source;
    do
        m_id = static_cast<uint32_t>(source());
    while (m_id == 0);
}

void CLinkTimeline::Publish(int place, uint32_t sender, int64_t lag, int64_t needed) noexcept
{
    if (place < 0 || place >= kPlaces)
        return;
    m_places[size_t(place)].lag.store(lag, std::memory_order_relaxed);
    m_places[size_t(place)].needed.store(needed, std::memory_order_relaxed);
    m_places[size_t(place)].sender.store(sender, std::memory_order_release);
}

int64_t CLinkTimeline::GetAlignedLag(int place, uint32_t sender) const noexcept
{
    if (sender == 0)
        return kNone;
    int leader = -1;
    int64_t most = kNone;
    for (int other = 0; other < kPlaces; ++other) {
        const CPlace& at = m_places[size_t(other)];
        if (at.sender.load(std::memory_order_acquire) != sender || at.lag.load(std::memory_order_relaxed) < 0)
            continue;
        const int64_t needed = at.needed.load(std::memory_order_relaxed);
        if (leader < 0 || needed > most) {
            leader = other;
            most = needed;
        }
    }
    return leader < 0 || leader == place ? kNone : m_places[size_t(leader)].lag.load(std::memory_order_relaxed);
}

} // namespace Vesk::Audio::IO::TCPIO
