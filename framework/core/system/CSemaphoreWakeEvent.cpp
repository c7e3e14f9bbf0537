#include "framework/core/system/CSemaphoreWakeEvent.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace Vesk::System {

namespace {

constexpr long long kNanosecondsPerSecond = 1000000000LL;
// Beyond about 292 years the deadline's seconds would overflow: such waits have no limit.
constexpr double kLongestNanoseconds = 9.0e18;

} // namespace

CSemaphoreWakeEvent::CSemaphoreWakeEvent()
{
    sem_init(&m_semaphore, 0, 0);
}

CSemaphoreWakeEvent::~CSemaphoreWakeEvent()
{
    sem_destroy(&m_semaphore);
}

bool CSemaphoreWakeEvent::Wait(double milliseconds)
{
    if (std::isnan(milliseconds) || milliseconds < 0.0 || milliseconds * 1e6 >= kLongestNanoseconds)
        return WaitUntil(-1);
    return WaitUntil(static_cast<long long>(std::nearbyint(milliseconds * 1e6)));
}

bool CSemaphoreWakeEvent::WaitUntil(long long nanoseconds)
{
    int result = 0;
    if (nanoseconds < 0) {
        while ((result = sem_wait(&m_semaphore)) != 0 && errno == EINTR) {
        }
    } else {
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        const long long total = static_cast<long long>(deadline.tv_nsec) + nanoseconds % kNanosecondsPerSecond;
        deadline.tv_sec += static_cast<time_t>(nanoseconds / kNanosecondsPerSecond + total / kNanosecondsPerSecond);
        deadline.tv_nsec = static_cast<long>(total % kNanosecondsPerSecond);
        while ((result = sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR) {
        }
    }
    if (result != 0)
        return false;
    // Lowered after the post is taken: a Set from now on posts again, and one that came between
    // (and so posted nothing) did its work before this, which the waiter's next look sees.
    m_raised.store(false);
    return true;
}

void CSemaphoreWakeEvent::Set() noexcept
{
    if (!m_raised.exchange(true))
        (void)sem_post(&m_semaphore);
}

} // namespace Vesk::System
