#pragma once
// Two host threads that race each other until a deadline, round after round: the calling thread
// and one of the race's own. A watchdog thread ends the process with a message when a racer still
// in the race finished no round for a while: two threads that wait for each other never come back,
// and the test would hang instead of failing. Any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vesk::TestSupport::ForeignHost {

class CThreadRace {
public:
    using Clock = std::chrono::steady_clock;

    // The racers' names, in the order of their indexes.
    CThreadRace(std::vector<std::string> racers, std::chrono::seconds length, std::chrono::seconds stuckAfter)
        : m_names(std::move(racers)), m_rounds(m_names.size()), m_left(m_names.size()), m_end(Clock::now() + length),
          m_stuckAfter(stuckAfter)
    {
        m_watchdog = std::thread([this] { Watch(); });
    }
    ~CThreadRace()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        m_watchdog.join();
    }
    CThreadRace(const CThreadRace&) = delete;
    CThreadRace& operator=(const CThreadRace&) = delete;

    // Runs here's rounds on the calling thread (racer 0) and there's on a thread of its own (racer
    // 1) until the deadline, and waits for both.
    void Run(const std::function<void()>& here, const std::function<void()>& there)
    {
        std::thread other([&] { Race(1, there); });
        Race(0, here);
        other.join();
    }
    [[nodiscard]] int GetRounds(size_t racer) const { return m_rounds[racer].load(); }

private:
    void Race(size_t racer, const std::function<void()>& round)
    {
        while (Clock::now() < m_end) {
            round();
            m_rounds[racer].fetch_add(1);
        }
        m_left[racer].store(true);
    }

    void Watch()
    {
        std::vector<int> seen(m_rounds.size(), 0);
        std::vector<Clock::time_point> since(m_rounds.size(), Clock::now());
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_stopped; })) {
            const auto now = Clock::now();
            for (size_t racer = 0; racer < m_rounds.size(); ++racer) {
                const int rounds = m_rounds[racer].load();
                if (rounds != seen[racer] || m_left[racer].load()) {
                    seen[racer] = rounds;
                    since[racer] = now;
                } else if (now - since[racer] > m_stuckAfter) {
                    std::fprintf(stderr,
                                 "The %s finished no round for %lld s after %d rounds: the threads wait for each other.\n",
                                 m_names[racer].c_str(), static_cast<long long>(m_stuckAfter.count()), rounds);
                    std::fflush(stderr);
                    std::abort();
                }
            }
        }
    }

    std::vector<std::string> m_names;
    std::vector<std::atomic<int>> m_rounds;
    std::vector<std::atomic<bool>> m_left;
    Clock::time_point m_end;
    std::chrono::seconds m_stuckAfter;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::thread m_watchdog;
};

} // namespace Vesk::TestSupport::ForeignHost
