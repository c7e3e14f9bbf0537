// What a script run's memory check pays for one look at the process's memory: the kernel's count of
// resident pages (ScriptMemory::ReadResidentBytes) against the allocator's statistics (mallinfo2,
// which visits every free block of every arena), on a heap with many free blocks, with and without
// the arenas of many threads.
#include "framework/scripting/ScriptMemory.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Blocks of mixed sizes, every other one freed again: the free lists of a heap that has been used.
class CUsedHeap {
public:
    explicit CUsedHeap(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            m_blocks.push_back(std::malloc(16 + static_cast<std::size_t>(i % 500)));
        for (std::size_t i = 0; i < m_blocks.size(); i += 2)
            std::free(std::exchange(m_blocks[i], nullptr));
    }
    ~CUsedHeap()
    {
        for (void* block : m_blocks)
            std::free(block);
    }
    CUsedHeap(const CUsedHeap&) = delete;
    CUsedHeap& operator=(const CUsedHeap&) = delete;

private:
    std::vector<void*> m_blocks;
};

// Threads that each used an arena of their own and wait until the fixture ends.
class CArenaThreads {
public:
    explicit CArenaThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                CUsedHeap heap(2000);
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop; });
            });
    }
    ~CArenaThreads()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CArenaThreads(const CArenaThreads&) = delete;
    CArenaThreads& operator=(const CArenaThreads&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

void ReadResident(benchmark::State& state)
{
    CUsedHeap heap(100000);
    CArenaThreads threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Vesk::AngelScriptEngine::ScriptMemory::ReadResidentBytes());
}

void ReadAllocatorStatistics(benchmark::State& state)
{
    CUsedHeap heap(100000);
    CArenaThreads threads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        struct mallinfo2 const info = mallinfo2();
        benchmark::DoNotOptimize(info.uordblks + info.hblkhd);
    }
}

BENCHMARK(ReadResident)->Arg(0)->Arg(64);
BENCHMARK(ReadAllocatorStatistics)->Arg(0)->Arg(64);

} // namespace
