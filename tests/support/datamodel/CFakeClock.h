#pragma once
// A host clock that moves only when the test says so; time base 1/1 (ticks are nanoseconds).
#include <atomic>
#include <cstdint>

#include "framework/datamodel/IHostClock.h"

namespace Vesk::TestSupport {

class CFakeClock : public DataModel::IHostClock {
public:
    std::uint64_t Now() const override { return m_now.load(); }
    std::uint32_t GetNumer() const override { return 1; }
    std::uint32_t GetDenom() const override { return 1; }

    void AdvanceMilliseconds(double milliseconds) { m_now.fetch_add(static_cast<std::uint64_t>(milliseconds * 1000000.0)); }

private:
    std::atomic<std::uint64_t> m_now{1000000000ULL};
};

} // namespace Vesk::TestSupport
