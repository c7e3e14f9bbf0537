/*
 * Passes ring storage from a preparing thread to the thread running the lines through one atomic
 * pointer. A fit that finds a ring too short raises m_wanted; Prepare builds a ring of that size
 * per channel, publishes the room and raises m_made. A later fit takes the room, swaps its rings
 * in and retires it, leaving the freeing to Prepare or SetChannels.
 */
#include "audio/dsp/core/CDelayLinesRoom.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

using Ring = Core::TCircularBuffer<float>;

CDelayLinesRoom::~CDelayLinesRoom()
{
    delete m_prepared.exchange(nullptr);
}

void CDelayLinesRoom::SetChannels(int32_t channels)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_channels = std::max(channels, int32_t(0));
    delete m_prepared.exchange(nullptr);
    m_retired.FreeAll();
    m_wanted.store(0, std::memory_order_release);
    m_made.store(0, std::memory_order_release);
}

void CDelayLinesRoom::Release()
{
    SetChannels(0);
}

void CDelayLinesRoom::Prepare()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_retired.FreeAll();
    const int32_t wanted = m_wanted.load(std::memory_order_acquire);
    if (wanted <= m_made.load(std::memory_order_acquire))
        return;
    auto storage = std::make_unique<CStorage>();
    storage->capacity = wanted;
    storage->rings.resize(static_cast<size_t>(m_channels));
    for (auto& ring : storage->rings)
        ring = Ring::MakeStorage(wanted);
    // A smaller room still waiting is replaced (unless the running thread takes it first).
    delete m_prepared.exchange(storage.release(), std::memory_order_acq_rel);
    // Raised only once the room is published, so IsWanted stays true until a fit can take it; a
    // larger wish made meanwhile stays above this value for the next Prepare.
    m_made.store(wanted, std::memory_order_release);
}

bool CDelayLinesRoom::FitDelayLines(CDelayLines& line, int32_t delay, bool* asked) noexcept
{
    if (asked != nullptr)
        *asked = false;
    const int32_t wanted = std::max(delay, int32_t(0));
    const bool fits = std::all_of(line.channels.begin(), line.channels.end(),
                                  [wanted](const CDelayLines::CChannel& channel) { return wanted <= channel.GetSize(); });
    if (fits || wanted == 0)
        return true;
    if (wanted > kMaxDelay)
        return false;
    const int32_t size = Ring::RoundSize(wanted);

    if (m_prepared.load(std::memory_order_acquire) != nullptr) {
        // The exchange gives this thread sole ownership, so a Prepare publishing at the same
        // moment cannot delete the room in use.
        CStorage* room = m_prepared.exchange(nullptr, std::memory_order_acq_rel);
        if (room != nullptr) {
            // A room made for 1024 is no use once a size of 4096 is needed: it is retired and the
            // larger size asked for below.
            const bool usable = room->capacity >= size && static_cast<int32_t>(room->rings.size()) == line.channels.GetCount();
            if (usable) {
                for (int32_t c = 0; c < line.channels.GetCount(); ++c) {
                    CDelayLines::CChannel& channel = line.channels[c];
                    if (channel.GetSize() >= room->capacity)
                        continue;
                    // The ring starts over from silence at its new size; the old storage goes
                    // back in the room's place, to be freed off this thread.
                    (void)channel.AdoptStorage(room->rings[static_cast<size_t>(c)], room->capacity);
                    (void)channel.ResizeInPlace(room->capacity);
                    channel.clear = true;
                }
            }
            m_retired.Retire(room);
            if (usable)
                return true;
        }
    }

    int32_t previous = m_wanted.load(std::memory_order_acquire);
    while (previous < size && !m_wanted.compare_exchange_weak(previous, size, std::memory_order_acq_rel))
        ;
    // previous stays below size only when this call raised the wish: going from 1024 to 2048
    // reports true, while a repeat reads 2048 and reports false.
    if (asked != nullptr)
        *asked = previous < size;
    return false;
}

bool CDelayLinesRoom::FitDelayLinesOrAsk(CDelayLines& line, int32_t delay, Core::ICommand* agent) noexcept
{
    bool asked = false;
    if (FitDelayLines(line, delay, &asked))
        return true;
    if (!asked || agent == nullptr)
        return false;
    agent->Execute();
    // Succeeds at once if Execute made the room; otherwise the wish stands for a later call, which
    // does not tell agent again.
    return FitDelayLines(line, delay, nullptr);
}

} // namespace Vesk::Audio::DSP
