/*
 * Passes audio through while recording each input channel in a ring, and lets those rings grow
 * without allocating on the audio thread. OnSetup sizes the rings and reserves room. Later,
 * FitDelay resizes within that room and posts a larger wish in m_roomWanted; PrepareRoom allocates
 * it on another thread and publishes it in m_preparedRoom; AdoptRoom swaps it in and parks the old
 * storage in m_retiredRoom for a later PrepareRoom to free. Another FitDelay is then needed to
 * make the rings longer.
 */
#include "audio/dsp/filters/CircularBufferFilter.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// Stands in for a negative maximum block size only; zero is kept as zero.
constexpr int32_t kDefaultBlockSize = 256;

const CBaseCoreDSPFilter::ParamInfos& DelayParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] =
            DataModel::Objects::CParamInfo(DataModel::Objects::kParamTrigger, "Flush", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

template <class T>
CircularBufferFilter<T>::CircularBufferFilter(int32_t channels, double delayMs)
    : m_rings(static_cast<size_t>(channels > 0 ? channels : 0)), m_work(channels, channels), m_processInfo(channels, channels),
      m_delay(delayMs)
{
    DeclareSetUpOnlyLatency(); // none, ever: the delay it keeps is read through its taps
    AssignParamInfos(m_inputParams, DelayParamInfos());
}

// The wanted, prepared and retired rooms are left out: each instance deletes the rooms it points
// to, so sharing the pointers would free them twice.
template <class T>
CircularBufferFilter<T>::CircularBufferFilter(const CircularBufferFilter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_rings(other.m_rings), m_work(other.m_work), m_processInfo(other.m_processInfo),
      m_delay(other.m_delay), m_maxDelay(other.m_maxDelay), m_reservedDelay(other.m_reservedDelay),
      m_blockSize(other.m_blockSize), m_flush(other.m_flush), m_roomCapacity(other.m_roomCapacity.load()),
      m_roomLimit(other.m_roomLimit)
{
}

template <class T>
CircularBufferFilter<T>::~CircularBufferFilter()
{
    delete m_preparedRoom.exchange(nullptr);
    delete m_retiredRoom.exchange(nullptr);
}

template <class T>
const IConstFilterProductInfo& CircularBufferFilter<T>::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Delay", "1.0", kFilterCopyright, nullptr);
    return info;
}

template <class T>
int32_t CircularBufferFilter<T>::GetTailSize() const
{
    return m_rings.empty() ? 0 : m_rings.front().GetSize();
}

template <class T>
void CircularBufferFilter<T>::SetBypassed(bool bypassed)
{
    // Read ahead of the base call, so that entering bypass can be told from a repeated request,
    // which clears nothing.
    const bool wasBypassed = m_bypassed;
    CBaseCoreDSPFilter::SetBypassed(bypassed);
    // The history of a bypassed tap would go stale: start again from silence.
    if (bypassed && !wasBypassed)
        OnReset();
}

template <class T>
void CircularBufferFilter<T>::ClearRings()
{
    for (Ring& ring : m_rings)
        ring.Clear();
}

template <class T>
void CircularBufferFilter<T>::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (values.GetCount() < 1)
        return;
    // Both edges flush.
    const bool flush = values.GetAt(0) > 0.5;
    // Example: the values 0, 1, 1, 0 clear the rings twice, at the rise and at the fall.
    if (flush != m_flush) {
        m_flush = flush;
        ClearRings();
    }
}

template <class T>
void CircularBufferFilter<T>::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    // Rings beyond the inputs go; new ones start empty; kept ones keep their history.
    m_rings.resize(static_cast<size_t>(m_inputsCount));
    // Has to be set before DelaySamples is called, which subtracts the block size from its upper
    // limit so that the sums below stay within the largest ring.
    m_blockSize = setup.maxBlockSize < 0 ? kDefaultBlockSize : setup.maxBlockSize;

    const int32_t required = m_blockSize + DelaySamples(m_delay, newRate);
    const int32_t room = m_blockSize + std::min(m_reservedDelay, DelaySamples(m_maxDelay, newRate));
    for (Ring& ring : m_rings) {
        // A ring whose rounded size still fits keeps its samples. Example: a block of 512 and 10
        // ms at 48 kHz need 512 + 480 = 992, which rounds to 1024.
        if (ring.GetSize() != Ring::RoundSize(required)) {
            ring.SetSize(required);
            ring.Clear();
        }
        (void)ring.Reserve(std::max(required, room));
    }
    SetupRoom(newRate);
}

template <class T>
void CircularBufferFilter<T>::SetupRoom(double rate)
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    const int32_t capacity = m_rings.empty() ? 0 : m_rings.front().GetCapacity();
    m_roomCapacity.store(capacity, std::memory_order_release);
    // The limit never falls below the capacity the rings already have, even if the maximum delay
    // is shorter.
    m_roomLimit = std::max(Ring::RoundSize(m_blockSize + DelaySamples(m_maxDelay, rate)), capacity);
    m_roomWanted.store(0, std::memory_order_release);
    delete m_retiredRoom.exchange(nullptr);
    CRoom* prepared = m_preparedRoom.load(std::memory_order_acquire);
    // A waiting room is dropped when it was made for another number of rings or would add no
    // capacity.
    if (prepared != nullptr && (prepared->storage.size() != m_rings.size() || prepared->capacity <= capacity))
        delete m_preparedRoom.exchange(nullptr);
}

template <class T>
void CircularBufferFilter<T>::PrepareRoom()
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    // Done ahead of the early return, so parked storage is freed even when no new room is wanted.
    delete m_retiredRoom.exchange(nullptr);
    const int32_t capacity = m_roomWanted.load(std::memory_order_acquire);
    if (capacity <= m_roomCapacity.load(std::memory_order_acquire) || m_preparedRoom.load(std::memory_order_acquire) != nullptr)
        return;
    auto room = std::make_unique<CRoom>();
    room->capacity = capacity;
    room->storage.resize(m_rings.size());
    for (auto& storage : room->storage)
        storage = Ring::MakeStorage(capacity);
    // The room is complete before this release store, which pairs with the acquire in AdoptRoom.
    // Until then the unique_ptr owns it, so a failed allocation publishes nothing.
    m_preparedRoom.store(room.release(), std::memory_order_release);
}

template <class T>
bool CircularBufferFilter<T>::AdoptRoom() noexcept
{
    // The plain load keeps the usual case, no room waiting, free of an atomic exchange. The
    // exchange result is tested again because SetupRoom may also empty the slot.
    if (m_preparedRoom.load(std::memory_order_acquire) == nullptr)
        return false;
    CRoom* room = m_preparedRoom.exchange(nullptr, std::memory_order_acq_rel);
    if (room == nullptr)
        return false;
    // Set-up keeps a waiting room only while it fits every ring.
    for (size_t i = 0; i < m_rings.size() && i < room->storage.size(); ++i)
        (void)m_rings[i].AdoptStorage(room->storage[i], room->capacity);
    m_roomCapacity.store(room->capacity, std::memory_order_release);
    // Now holding the old storage: freed by the next PrepareRoom (or the destructor).
    m_retiredRoom.store(room, std::memory_order_release);
    return true;
}

template <class T>
int32_t CircularBufferFilter<T>::DelaySamples(double delayMs, double rate) const
{
    // Rounded half up, kept within what a ring can hold.
    double delay = std::floor(delayMs * 0.001 * rate + 0.5);
    const double limit = static_cast<double>(Ring::kMaxSize) - static_cast<double>(m_blockSize);
    // Written as a negated comparison so that NaN also ends up as 0 rather than in the integer
    // cast.
    if (!(delay > 0.0))
        delay = 0.0;
    else if (delay > limit)
        delay = limit;
    return static_cast<int32_t>(delay);
}

template <class T>
bool CircularBufferFilter<T>::FitDelay(int32_t samples, int32_t tolerance) noexcept
{
    // Summed in 64 bits, since a large request plus the block could overflow 32. The comparisons
    // below come before each narrowing cast for the same reason.
    const int64_t wanted = std::max<int64_t>(samples, 0) + m_blockSize;
    const int32_t capacity = m_roomCapacity.load(std::memory_order_relaxed);
    // Example: capacity 1024, limit 4096, block 256 and 1000 samples want 1256, so 2048 is
    // requested while the rings are held to 1024 for now.
    if (wanted > capacity && capacity < m_roomLimit) {
        const int32_t room = wanted >= m_roomLimit ? m_roomLimit : Ring::RoundSize(static_cast<int32_t>(wanted));
        m_roomWanted.store(room, std::memory_order_release);
    }
    bool changed = false;
    for (Ring& ring : m_rings) {
        const int32_t room = ring.GetCapacity();
        const int32_t needed = wanted >= room ? room : std::min(Ring::RoundSize(static_cast<int32_t>(wanted)), room);
        const int32_t size = ring.GetSize();
        // Growing happens at once, shrinking only past the tolerance, which avoids clearing the
        // history for small changes: size 4096 with 1024 needed stays at a tolerance of 3072. The
        // resize stands left of the || so that it runs for every ring that needs it.
        if (size < needed || size - needed > std::max(tolerance, 0))
            changed = ring.ResizeInPlace(needed) || changed;
    }
    // The rings' size is the tail: a longer one may need blocks of owners that sleep.
    if (changed)
        WakeOwners();
    return changed;
}

template <class T>
void CircularBufferFilter<T>::OnReset()
{
    ClearRings();
}

template <class T>
void CircularBufferFilter<T>::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    if (m_bypassed) {
        if (data.inputs && data.outputs)
            CopyStreams(data.inputs, data.outputs, n);
        else if (data.outputs)
            ClearStreams(*data.outputs, n);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;
    // Applied before the first ring write, so a change in the start values comes ahead of this
    // block's samples; the end values follow after the last one.
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());

    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    Ring* rings = m_rings.data();
    const int32_t ringsCount = static_cast<int32_t>(m_rings.size());
    // The frame is only read, so the outputs receive the input samples. OnSetup keeps one ring per
    // input, which holds j within the frame.
    RunFrames(m_work, m_inputsCount, m_outputsCount, n, [rings, ringsCount](float* frame, auto) {
        for (int32_t j = 0; j < ringsCount; ++j) {
            // A ring left without storage (zero block size and zero delay) is skipped.
            if (rings[j].GetSize() > 0)
                rings[j].Write(static_cast<T>(frame[j]));
        }
    });

    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

// The member definitions are visible only here, so another sample type needs its own instantiation
// line.
template class CircularBufferFilter<float>;

} // namespace Vesk::Audio::DSP::Filters
