#include "framework/core/system/CProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace Vesk::System {

// The child as the system knows it. Once reaped, its process identifier may
// belong to another process, so no signal is sent after that.
struct CProcess::STask {
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;

    bool Poll(int options)
    {
        if (reaped)
            return true;
        int waited = 0;
        pid_t r;
        do {
            r = waitpid(pid, &waited, options);
        } while (r < 0 && errno == EINTR);
        if (r == pid || (r < 0 && errno == ECHILD)) {
            reaped = true;
            status = r == pid ? waited : 0;
        }
        return reaped;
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
    return !m_task->Poll(WNOHANG);
}

bool CProcess::Terminate()
{
    if (IsRunning())
        kill(m_task->pid, SIGTERM);
    return true;
}

bool CProcess::Kill()
{
    if (m_task->pid < 1 || !IsRunning())
        return false;
    return kill(m_task->pid, SIGKILL) == 0;
}

bool CProcess::Wait(int milliseconds)
{
    if (milliseconds < 0)
        return m_task->Poll(0);
    const int step = milliseconds < 10 ? milliseconds : 10;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!IsRunning())
            return true;
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (elapsed.count() >= milliseconds)
            return false;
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
        int status = m_task->status;
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return true;
}

} // namespace Vesk::System
