#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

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
        std::weak_ptr<const T>& entry = m_alive[record->GetName()];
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

    std::mutex m_lock;
    std::map<std::string, std::weak_ptr<const T>> m_alive;
    std::size_t m_sizeAfterSweep = 64;
};

} // namespace Vesk::DataModel::Objects
