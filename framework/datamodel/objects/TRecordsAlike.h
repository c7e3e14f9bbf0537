#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace Vesk::DataModel::Objects {

// Descriptions that many holders make alike (an aggregate's renamed copies of its children's
// records, in every instance of a module), kept once while someone holds them. Keep hands back a
// record alive that DescribesAlike the one given, or else the given one, now kept; what it hands
// out is never written again. Only records of exactly T are kept (a derived record may answer
// more than T compares). The table holds a weak holder per name, so a record goes with its last
// holder; the names of records gone are forgotten whenever the table has doubled since the last
// sweep, so that keeping many records costs a look-up each.
// Any thread but the audio thread: Keep locks.
template <class T>
class TRecordsAlike {
public:
    std::shared_ptr<const T> Keep(std::unique_ptr<T> record)
    {
        if (!record || typeid(*record) != typeid(T))
            return std::shared_ptr<const T>(std::move(record));
        const std::lock_guard<std::mutex> guard(m_lock);
        const std::string_view name = record->GetName();
        auto found = m_alive.find(name);
        if (found == m_alive.end())
            found = m_alive.emplace(std::string(name), std::weak_ptr<const T>()).first;
        std::weak_ptr<const T>& entry = found->second;
        if (std::shared_ptr<const T> alive = entry.lock()) {
            if (alive->DescribesAlike(*record))
                return alive;
            return std::shared_ptr<const T>(std::move(record));
        }
        std::shared_ptr<const T> kept(std::move(record));
        entry = kept;
        SweepWhenDoubled();
        return kept;
    }

private:
    void SweepWhenDoubled()
    {
        if (m_alive.size() < 2 * m_sizeAfterSweep)
            return;
        std::erase_if(m_alive, [](const auto& entry) { return entry.second.expired(); });
        m_sizeAfterSweep = m_alive.size() < 64 ? 64 : m_alive.size();
    }

    // Names are looked up as they are, without a text of their own.
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    std::mutex m_lock;
    std::unordered_map<std::string, std::weak_ptr<const T>, SNameHash, std::equal_to<>> m_alive;
    std::size_t m_sizeAfterSweep = 64;
};

} // namespace Vesk::DataModel::Objects
