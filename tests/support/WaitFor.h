#pragma once
// Waits for a condition with a generous bound instead of sleeping a fixed
// time, so timing tests pass on a loaded machine.
#include <chrono>
#include <thread>

namespace Vesk::TestSupport {

template <class Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return predicate();
        std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace Vesk::TestSupport
