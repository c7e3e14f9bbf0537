#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/core/datamodel/CRecordText.h"

namespace Vesk::DataModel {

// The stored value of a capture object, owned, with the kind's equality deciding what is a change.
// Set answers whether the value changed; notifying is the caller's business, so that listeners
// run outside every lock.
//
// MT = true serves objects that several threads read and write. Setting compares and stores as
// one step (under the holder's mutex; numbers: see below). Texts and objects are kept as shared
// snapshots, and the snapshot a thread last read through GetValue is pinned for that thread: the
// pointer or reference it was handed stays valid until that same thread reads again (or the object
// goes), however often other threads set meanwhile. Copy makes an owned copy under the mutex for
// readers that keep the value longer.
template <class T, class Equal, bool MT>
class TCaptureValueHolder;

namespace Detail {

// One pinned snapshot per reading thread.
template <class P>
class TReaderPins {
public:
    void Pin(const P& snapshot)
    {
        const std::thread::id self = std::this_thread::get_id();
        for (auto& pin : m_pins) {
            if (pin.first == self) {
                pin.second = snapshot;
                return;
            }
        }
        m_pins.emplace_back(self, snapshot);
    }

private:
    std::vector<std::pair<std::thread::id, P>> m_pins;
};

} // namespace Detail

// Numbers: a 64-bit value read without a lock (atomically) and a state (no value yet, the first
// value being stored, a value held). Multi-thread holders: the set that claims the first store
// makes it, a set that meets a first store under way waits for it to end; once a value is
// held, a set compares and stores in one compare-and-exchange, so that concurrent sets still each
// see the value they replace. No lock: a number is sixteen bytes.
template <class Equal, bool MT>
class TCaptureValueHolder<double, Equal, MT> {
public:
    double Get() const { return m_value.load(std::memory_order_acquire); }
    bool Set(double value)
    {
        if constexpr (MT) {
            if (m_state.load(std::memory_order_acquire) == kHeld || !ClaimFirstStore())
                return Exchange(value);
        } else {
            if (m_state.load(std::memory_order_relaxed) == kHeld && Equal()(m_value.load(std::memory_order_relaxed), value))
                return false;
        }
        m_value.store(value, std::memory_order_release);
        m_state.store(kHeld, std::memory_order_release);
        return true;
    }
    bool HasValue() const { return m_state.load(std::memory_order_acquire) == kHeld; }

private:
    enum : std::uint8_t { kEmpty, kStoring, kHeld };

    // Multi-thread holders: whether this set makes the first store; when another one does, waits
    // until it has stored its value.
    bool ClaimFirstStore()
    {
        std::uint8_t expected = kEmpty;
        if (m_state.compare_exchange_strong(expected, kStoring, std::memory_order_acq_rel, std::memory_order_acquire))
            return true;
        while (m_state.load(std::memory_order_acquire) != kHeld)
            std::this_thread::yield();
        return false;
    }
    // Multi-thread holders: stores value unless the held one equals it; answers whether it stored.
    bool Exchange(double value)
    {
        double current = m_value.load(std::memory_order_acquire);
        do {
            if (Equal()(current, value))
                return false;
        } while (!m_value.compare_exchange_weak(current, value, std::memory_order_acq_rel, std::memory_order_acquire));
        return true;
    }

    std::atomic<double> m_value{0.0};
    std::atomic<std::uint8_t> m_state{kEmpty};
};

// Texts: an owned copy (a short one inside the holder); null is a value of its own, distinct
// from the empty text.
template <class Equal>
class TCaptureValueHolder<const char*, Equal, false> {
public:
    TCaptureValueHolder() = default;
    TCaptureValueHolder(const TCaptureValueHolder&) = delete;
    TCaptureValueHolder& operator=(const TCaptureValueHolder&) = delete;

    const char* Get() const { return m_value.Get(); }
    bool Set(const char* value)
    {
        if (Equal()(m_value.Get(), value))
            return false;
        m_value.Assign(value);
        return true;
    }
    // A new text (array new); "" for a null value.
    char* CopyText() const { return Core::DuplicateText(Core::TextOrEmpty(m_value.Get())); }

private:
    DataModel::CRecordText m_value;
};

template <class Equal>
class TCaptureValueHolder<const char*, Equal, true> {
    using Snapshot = std::shared_ptr<const char[]>;

public:
    const char* Get() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pins.Pin(m_value);
        return m_value.get();
    }
    bool Set(const char* value)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (Equal()(m_value.get(), value))
            return false;
        m_value = value != nullptr ? Snapshot(Core::DuplicateText(value)) : Snapshot();
        return true;
    }
    char* CopyText() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return Core::DuplicateText(m_value ? m_value.get() : "");
    }

private:
    mutable std::mutex m_mutex;
    Snapshot m_value;
    mutable Detail::TReaderPins<Snapshot> m_pins;
};

// Objects (functions, property values): a pointer with an owned flag. Set stores a Clone of the
// new value; Adopt stores a given pointer as it is.
template <class X, class Equal>
class TCaptureValueHolder<const X&, Equal, false> {
public:
    TCaptureValueHolder() = default;
    TCaptureValueHolder(const TCaptureValueHolder&) = delete;
    TCaptureValueHolder& operator=(const TCaptureValueHolder&) = delete;
    ~TCaptureValueHolder() { Adopt(nullptr, false); }

    const X& Get() const { return *m_value; }
    const X* GetPointer() const { return m_value; }
    bool Equals(const X& value) const { return Equal()(m_value, value); }
    bool Set(const X& value)
    {
        if (Equals(value))
            return false;
        X* copy = value.Clone();
        if (copy == nullptr)
            return false; // a value that cannot be copied is not stored
        Adopt(copy, true);
        return true;
    }
    // Stores object with the given ownership, deleting the previous one when owned and different.
    void Adopt(X* object, bool owned)
    {
        if (m_owned && m_value != nullptr && m_value != object)
            delete m_value;
        m_value = object;
        m_owned = owned;
    }
    // An owned copy.
    X* Copy() const { return m_value != nullptr ? m_value->Clone() : nullptr; }

private:
    X* m_value = nullptr;
    bool m_owned = true;
};

template <class X, class Equal>
class TCaptureValueHolder<const X&, Equal, true> {
    using Snapshot = std::shared_ptr<const X>;

public:
    const X& Get() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pins.Pin(m_value);
        return *m_value;
    }
    const X* GetPointer() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pins.Pin(m_value);
        return m_value.get();
    }
    bool Equals(const X& value) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return Equal()(m_value.get(), value);
    }
    bool Set(const X& value)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (Equal()(m_value.get(), value))
            return false;
        X* copy = value.Clone();
        if (copy == nullptr)
            return false;
        m_value = Snapshot(copy);
        return true;
    }
    void Adopt(X* object, bool owned)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (owned)
            m_value = Snapshot(object);
        else
            m_value = Snapshot(object, [](const X*) {});
    }
    X* Copy() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_value ? m_value->Clone() : nullptr;
    }

private:
    mutable std::mutex m_mutex;
    Snapshot m_value;
    mutable Detail::TReaderPins<Snapshot> m_pins;
};

} // namespace Vesk::DataModel
