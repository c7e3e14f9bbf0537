/*
 * Signals the listed threads one at a time and waits for each answer before the next, which keeps
 * the stacks from mixing in the output. The handler reports back through one atomic flag, and the
 * calling thread, which could not wait for itself, writes its stack directly. The ids are gathered
 * before the first signal goes out.
 */
#include "tests/support/ThreadStacks.h"

#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMBRA_SANITIZER_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMBRA_SANITIZER_STACKS 1
#endif
#endif
#if defined(LUMBRA_SANITIZER_STACKS)
#include <sanitizer/common_interface_defs.h>
#endif

namespace Vesk::TestSupport {

namespace {

std::atomic<bool> g_written{false};

long ThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

void WriteOwnStack()
{
#if defined(LUMBRA_SANITIZER_STACKS)
    __sanitizer_print_stack_trace();
#else
    // Frames beyond the innermost 128 are left out.
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
#endif
}

std::string ThreadName(long tid)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

void OnStackSignal(int)
{
    WriteOwnStack();
    g_written.store(true);
}

std::vector<long> ThreadIds()
{
    std::vector<long> ids;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] != '.')
                ids.push_back(std::strtol(entry->d_name, nullptr, 10));
        }
        ::closedir(tasks);
    }
    return ids;
}

} // namespace

void WriteEveryThreadsStack()
{
    const int signal = SIGRTMIN + 7;
    struct sigaction action {};
    action.sa_handler = OnStackSignal;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted system call that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    (void)::sigaction(signal, &action, nullptr);
    const long self = ThreadId();
    for (const long tid : ThreadIds()) {
        std::fprintf(stderr, "--- thread %ld (%s)%s\n", tid, ThreadName(tid).c_str(), tid == self ? ", the writer" : "");
        // The stack printers bypass stdio, so the heading must be out before them.
        std::fflush(stderr);
        if (tid == self) {
            WriteOwnStack();
            continue;
        }
        // Cleared before the signal goes out: done afterwards, it could wipe a quick answer and
        // the thread would count as silent.
        g_written.store(false);
        // Fails for a thread that ended after the listing; its heading then stands without a
        // stack.
        if (::syscall(SYS_tgkill, ::getpid(), tid, signal) != 0)
            continue;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!g_written.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!g_written.load())
            std::fprintf(stderr, "(no answer)\n");
    }
    std::fflush(stderr);
}

} // namespace Vesk::TestSupport
