#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace Vesk::Containers {

// Values that equal keys ask for, made once while someone holds them: read-only values that many
// holders would otherwise each make alike (layout records, lists of item texts, standard layout
// lists), in one instance or in several. The table keeps a weak holder per key, so a value goes
// with its last holder, and the keys of values gone are forgotten before a new one is kept (the
// table is as long as the list of values alive). What Get hands out must never be written.
// Any thread but the audio thread: Get locks and may make the value.
template <class Key, class T>
class TSharedWhileHeld {
public:
    // The value alive for key, or make() (a std::shared_ptr<T>, made under the table's lock: it
    // must not ask this table).
    template <class Make>
    std::shared_ptr<T> Get(const Key& key, Make&& make)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (const auto found = m_alive.find(key); found != m_alive.end())
            if (std::shared_ptr<T> value = found->second.lock())
                return value;
        std::erase_if(m_alive, [](const auto& entry) { return entry.second.expired(); });
        std::shared_ptr<T> value = make();
        m_alive.insert_or_assign(key, value);
        return value;
    }

private:
    std::mutex m_lock;
    std::map<Key, std::weak_ptr<T>> m_alive;
};

} // namespace Vesk::Containers
