#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/dsp/core/ZeroedPages.h"

namespace Vesk::Core {

namespace RingStorageDetail {

// Returns storage taken by MapZeroedPages (bytes > 0) or by new[] (bytes == 0).
template <class T>
struct CStorageDeleter {
    size_t bytes = 0;
    void operator()(T* data) const noexcept
    {
        if (bytes > 0)
            Audio::DSP::UnmapZeroedPages(data, bytes);
        else
            delete[] data;
    }
};

} // namespace RingStorageDetail

// A ring of samples whose size is 0 or a power of two, so that every index is reduced with
// "& mask" and reads and writes stay inside the storage whatever the delay.
// Writers advance the write position with (position + 1) & mask before storing; readers take
// data[(position - delay) & mask]. The ring has one owner: it is sized during set-up and
// read and written on the audio thread, never from two threads at once.
template <class T>
class TCircularBuffer {
public:
    // The largest size a ring can take: the next power of two would not fit an int32.
    static constexpr int32_t kMaxSize = int32_t(1) << 30;

    // Storage for a ring, zeroed when made by MakeStorage.
    using Storage = std::unique_ptr<T[], RingStorageDetail::CStorageDeleter<T>>;

    // count zeroed samples (count > 0). Storage of a page or more comes zeroed from the system by
    // whole pages and is not written here, so the pages no block reaches stay unused; smaller
    // storage, or storage the system refuses to map, comes from the heap, value-initialised.
    // Set-up only (not while processing).
    static Storage MakeStorage(int32_t count)
    {
        size_t bytes = static_cast<size_t>(count) * sizeof(T);
        if (bytes >= Audio::DSP::GetPageBytes()) {
            if (void* block = Audio::DSP::MapZeroedPages(bytes))
                return Storage(static_cast<T*>(block), RingStorageDetail::CStorageDeleter<T>{bytes});
        }
        return Storage(new T[static_cast<size_t>(count)](), RingStorageDetail::CStorageDeleter<T>{});
    }

    // Set-up only (not while processing).
    TCircularBuffer() = default;
    // Copies are deep: the copy owns storage of the same size with the same samples, mask
    // and write position.
    // Set-up only (not while processing).
    TCircularBuffer(const TCircularBuffer& other)
        : m_mask(other.m_mask), m_writePosition(other.m_writePosition), m_size(other.m_size), m_capacity(other.m_capacity),
          m_zeroed(other.m_zeroed)
    {
        if (m_capacity > 0) {
            m_data = MakeStorage(m_capacity);
            if (!m_zeroed)
                std::copy_n(other.m_data.get(), m_size, m_data.get());
        }
    }
    // Set-up only (not while processing).
    TCircularBuffer& operator=(const TCircularBuffer& other)
    {
        if (this != &other) {
            Storage fresh;
            if (other.m_capacity > 0) {
                fresh = MakeStorage(other.m_capacity);
                if (!other.m_zeroed)
                    std::copy_n(other.m_data.get(), other.m_size, fresh.get());
            }
            m_data = std::move(fresh);
            m_mask = other.m_mask;
            m_writePosition = other.m_writePosition;
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            m_zeroed = other.m_zeroed;
        }
        return *this;
    }
    TCircularBuffer(TCircularBuffer&&) noexcept = default;
    TCircularBuffer& operator=(TCircularBuffer&&) noexcept = default;
    ~TCircularBuffer() = default;

    // The size a request is rounded to: 0 stays 0, 1 becomes 2, a power of two stays, anything
    // else goes up to the next power of two; -1 when the request exceeds kMaxSize.
    // Any thread.
    static int32_t RoundSize(int32_t n)
    {
        if (n <= 0)
            return 0;
        if (n > kMaxSize)
            return -1;
        int32_t size = 2;
        while (size < n)
            size <<= 1;
        return size;
    }

    // Audio thread: no allocation, no lock.
    int32_t GetSize() const noexcept { return m_size; }

    // Rounds n as RoundSize does. When the size changes the storage is replaced by zeroed
    // storage (the write position becomes 0). A request beyond kMaxSize
    // releases the storage and answers false.
    // Set-up only (not while processing).
    bool SetSize(int32_t n)
    {
        const int32_t size = RoundSize(n);
        if (size < 0) {
            Release();
            return false;
        }
        if (size == m_size)
            return true;
        m_data = size > 0 ? MakeStorage(size) : Storage();
        m_zeroed = true;
        m_size = size;
        m_capacity = size;
        m_mask = size > 0 ? size - 1 : 0;
        m_writePosition = 0;
        return true;
    }

    // Makes room for sizes up to n (rounded as RoundSize does) that ResizeInPlace can then take
    // without allocating; the size, samples and write position stay. A request beyond kMaxSize
    // changes nothing and answers false.
    // Set-up only (not while processing).
    bool Reserve(int32_t n)
    {
        const int32_t capacity = RoundSize(n);
        if (capacity < 0)
            return false;
        if (capacity <= m_capacity)
            return true;
        Storage fresh = MakeStorage(capacity);
        if (m_size > 0 && !m_zeroed)
            std::copy_n(m_data.get(), m_size, fresh.get());
        m_data = std::move(fresh);
        m_capacity = capacity;
        return true;
    }

    // Moves the samples into storage that holds capacity samples (a power of two, at least the
    // size) and hands the old storage back through the same pointer, to be freed off the audio
    // thread: room made elsewhere. The size, the samples and the write position stay. False,
    // with nothing changed, for no storage or a capacity that is not such a power of two.
    // Audio thread: no allocation, no lock.
    bool AdoptStorage(Storage& storage, int32_t capacity) noexcept
    {
        if (!storage || capacity < m_size || RoundSize(capacity) != capacity)
            return false;
        m_zeroed = false;
        if (m_size > 0)
            std::copy_n(m_data.get(), m_size, storage.get());
        m_data.swap(storage);
        m_capacity = capacity;
        return true;
    }

    // The room reserved: the largest size ResizeInPlace can take.
    // Audio thread: no allocation, no lock.
    int32_t GetCapacity() const noexcept { return m_capacity; }

    // Changes the size (rounded as RoundSize does) within the reserved room: the ring is
    // cleared and its write position rewound when the size changes. False, with nothing
    // changed, when the size would exceed the room.
    // Audio thread: no allocation, no lock.
    bool ResizeInPlace(int32_t n) noexcept
    {
        const int32_t size = RoundSize(n);
        if (size < 0 || size > m_capacity)
            return false;
        if (size != m_size) {
            m_size = size;
            m_mask = size > 0 ? size - 1 : 0;
            Clear();
        }
        return true;
    }

    // Set-up only (not while processing).
    void Release()
    {
        m_data.reset();
        m_zeroed = true;
        m_size = 0;
        m_capacity = 0;
        m_mask = 0;
        m_writePosition = 0;
    }

    // Zeroes the samples and rewinds the write position. Storage nothing has written since it
    // was made is zero already and is left untouched.
    // Audio thread: no allocation, no lock.
    void Clear() noexcept
    {
        if (m_size > 0 && !m_zeroed)
            std::fill_n(m_data.get(), m_size, T(0));
        m_writePosition = 0;
    }

    // Writable samples: the ring counts as written from here on.
    // Audio thread: no allocation, no lock.
    T* GetData() noexcept
    {
        m_zeroed = false;
        return m_data.get();
    }
    // Audio thread: no allocation, no lock.
    const T* GetData() const noexcept { return m_data.get(); }
    // Audio thread: no allocation, no lock.
    int32_t GetMask() const noexcept { return m_mask; }
    // Audio thread: no allocation, no lock.
    int32_t GetWritePosition() const noexcept { return m_writePosition; }
    // Audio thread: no allocation, no lock.
    void SetWritePosition(int32_t position) noexcept { m_writePosition = position & m_mask; }

    // One sample in, with the write position advanced first.
    // Audio thread: no allocation, no lock.
    void Write(T value) noexcept
    {
        m_writePosition = (m_writePosition + 1) & m_mask;
        m_zeroed = false;
        m_data[m_writePosition] = value;
    }
    // The sample written delay writes ago (0: the last one written).
    // Audio thread: no allocation, no lock.
    T Read(int32_t delay) const noexcept { return m_data[(m_writePosition - delay) & m_mask]; }

private:
    Storage m_data;
    int32_t m_mask = 0;
    int32_t m_writePosition = 0;
    int32_t m_size = 0;
    // Samples the storage holds (at least the size).
    int32_t m_capacity = 0;
    // Every sample is zero as the storage came: nothing has written to it or been handed a
    // writable pointer since.
    bool m_zeroed = true;
};

} // namespace Vesk::Core
