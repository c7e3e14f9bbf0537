#include "framework/core/system/ProcessBarrier.h"

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Vesk::System {

namespace {

#if defined(__linux__)
long Membarrier(int command) noexcept
{
    return syscall(__NR_membarrier, command, 0, 0);
}

bool RegisterProcess() noexcept
{
    const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
    if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return false;
    return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}
#endif

} // namespace

bool HasProcessBarrier() noexcept
{
#if defined(__linux__)
    static const bool registered = RegisterProcess();
    return registered;
#else
    return false;
#endif
}

void ProcessBarrier() noexcept
{
#if defined(__linux__)
    (void)Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
#endif
}

} // namespace Vesk::System
