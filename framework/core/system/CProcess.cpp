#include "framework/core/system/CProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace Vesk::System {

// The child as the system knows it. Once reaped, its process identifier may
// belong to another process, so no signal is sent after that. The lock makes
// the reaping and the signals one step each, so one thread may wait for the
// child while another asks whether it runs or stops it; it is never held while
// waiting.
struct CProcess::STask {
    std::mutex lock;
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;

    // True once the child has ended (reaped now or before); never blocks.
    bool Poll()
    {
        std::lock_guard guard(lock);
        return PollLocked();
    }

    bool PollLocked()
    {
        if (reaped)
            return true;
        int waited = 0;
        pid_t r;
        do {
            r = waitpid(pid, &waited, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid || (r < 0 && errno == ECHILD)) {
            reaped = true;
            status = r == pid ? waited : 0;
        }
        return reaped;
    }

    // Sends the signal to a child that still runs; false when it has ended or sending fails.
    bool Signal(int number)
    {
        std::lock_guard guard(lock);
        if (pid < 1 || PollLocked())
            return false;
        return kill(pid, number) == 0;
    }
};

namespace {

void SleepMilliseconds(int milliseconds)
{
    timespec rest{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

} // namespace

CProcess* CProcess::Launch(const char* executablePath, int argc, const char* const* argv)
{
    if (!executablePath || !*executablePath)
        return nullptr;
    std::vector<std::string> storage;
    storage.emplace_back(executablePath);
    if (argc > 0 && argv)
        for (int i = 0; i < argc; ++i)
            storage.emplace_back(argv[i] ? argv[i] : "");
    std::vector<char*> arguments;
    for (std::string& s : storage)
        arguments.push_back(s.data());
    arguments.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, executablePath, nullptr, nullptr, arguments.data(), environ) != 0)
        return nullptr;
    auto* task = new STask;
    task->pid = pid;
    return new CProcess(task);
}

CProcess::CProcess(STask* task) : m_task(task) {}

CProcess::~CProcess()
{
    delete m_task;
}

bool CProcess::IsRunning()
{
    return !m_task->Poll();
}

bool CProcess::Terminate()
{
    (void)m_task->Signal(SIGTERM);
    return true;
}

bool CProcess::Kill()
{
    return m_task->Signal(SIGKILL);
}

bool CProcess::Wait(int milliseconds)
{
    const int step = milliseconds >= 0 && milliseconds < 10 ? milliseconds : 10;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!IsRunning())
            return true;
        if (milliseconds >= 0) {
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (elapsed.count() >= milliseconds)
                return false;
        }
        SleepMilliseconds(step);
    }
}

bool CProcess::GetExitCode(int* code)
{
    if (code)
        *code = 0;
    if (IsRunning())
        return false;
    if (code) {
        int status = 0;
        {
            std::lock_guard guard(m_task->lock);
            status = m_task->status;
        }
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return true;
}

} // namespace Vesk::System
