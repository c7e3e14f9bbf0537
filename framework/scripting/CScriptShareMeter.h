#pragma once
// How much of its thread a script engine's runs take. Each outermost run of the owner thread is
// timed and added to the 100 ms slice it ended in; the last kThreadShareWindow of slices are summed
// after every run. Once the runs took more than kMaxThreadShareInWindow of that window (half of any
// 5 s), the meter trips and stays tripped until Reset: a skin whose timer runs a 1.9 s script (or an
// endless one, ended at the 2 s run budget each time) would otherwise hold the thread for good.
// Owner thread only.
#include <array>
#include <chrono>
#include <cstdint>

namespace Vesk::AngelScriptEngine {

inline constexpr std::chrono::milliseconds kThreadShareWindow{5000};
inline constexpr std::chrono::milliseconds kMaxThreadShareInWindow{2500};

class CScriptShareMeter {
public:
    using Clock = std::chrono::steady_clock;

    // A run from start to end; true when this run tripped the meter.
    bool AddRun(Clock::time_point start, Clock::time_point end);
    [[nodiscard]] bool IsTripped() const { return m_tripped; }
    void Reset();

private:
    static constexpr std::chrono::milliseconds kSlice{100};
    static constexpr std::size_t kSlices = kThreadShareWindow / kSlice;
    struct SSlice {
        std::int64_t index = -1;
        Clock::duration busy{};
    };

    std::array<SSlice, kSlices> m_slices{};
    bool m_tripped = false;
};

} // namespace Vesk::AngelScriptEngine
