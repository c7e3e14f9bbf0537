#pragma once
// A child process started from an executable and an argument vector (no shell).

namespace Vesk::System {

class CProcess {
public:
    // Starts executablePath with the argc arguments of argv (a null argument
    // becomes ""); the child's argv[0] is the executable path. Null when the
    // child cannot be started.
    static CProcess* Launch(const char* executablePath, int argc, const char* const* argv);

    // Neither waits for nor stops the child.
    virtual ~CProcess();
    virtual bool IsRunning();
    // Sends the termination signal; true.
    virtual bool Terminate();
    // Sends SIGKILL to a running child; false when it is not running or sending fails.
    virtual bool Kill();
    // A negative time waits until the child exits. Otherwise true as soon as the
    // child is not running, checking every min(milliseconds, 10) ms, and false
    // when that many milliseconds have passed first. Any thread: one thread may
    // wait while another asks whether the child runs, terminates or kills it.
    virtual bool Wait(int milliseconds);
    // Sets code to 0; once the child has ended, to its exit status (or the
    // number of the signal that ended it) and returns true; false while it runs.
    virtual bool GetExitCode(int* code);

    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

private:
    struct STask;
    explicit CProcess(STask* task);

    STask* m_task; // owned
};

} // namespace Vesk::System
