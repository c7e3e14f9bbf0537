#pragma once

#include <cstdint>

#include "framework/core/core/HotPath.h"

namespace Vesk::DataModel {

// The host clock that timed model objects (glides, animations) read: ticks and the time base that
// turns ticks into nanoseconds (ticks * numer / denom). Tests put a fake one in its place.
class IHostClock {
public:
    // Any thread.
    virtual std::uint64_t Now() const = 0;
    // A cheaper reading that may lag Now by the platform's clock tick (a few milliseconds), in the
    // same ticks. Any thread, the audio thread too.
    virtual std::uint64_t NowCoarse() const { return Now(); }
    // Any thread.
    virtual std::uint32_t GetNumer() const = 0;
    // Any thread.
    virtual std::uint32_t GetDenom() const = 0;
    virtual ~IHostClock() = default;
};

// The platform's host time.
class CHostClock : public IHostClock {
public:
    VESK_HOT_PATH std::uint64_t Now() const override;
    VESK_HOT_PATH std::uint64_t NowCoarse() const override;
    VESK_HOT_PATH std::uint32_t GetNumer() const override;
    VESK_HOT_PATH std::uint32_t GetDenom() const override;

    // The shared instance (it has no state).
    static const CHostClock& Get();
};

} // namespace Vesk::DataModel
