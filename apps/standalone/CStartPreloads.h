#pragma once
// What the program's main thread needs later in its start, loaded on threads of their own while the
// main thread opens the back end and builds the core (which load no library and make no font): the
// system font (and with it the font configuration) on one thread, the skin's XML reader module on
// another. The main thread then finds both in place; a failure is met, and reported, where it always
// was.
//
// The reader's thread then runs what is posted to it, after the load and in order: the first skin's
// pre-parse, which needs the reader first. A thread made while a library loads waits for the load's
// end (the loader's lock); a task posted here starts without a thread of its own.
//
// Main thread: made and destroyed there; the destructor waits for the loading and the posted tasks
// to end. Post and IsInvokerThread: any thread.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/system/IThreadInvoker.h"

namespace VeskExt::StandAlonePlugin {

class CStartPreloads : public Vesk::System::IThreadInvoker {
public:
    CStartPreloads();
    // Waits for the loads and for every task posted before.
    ~CStartPreloads() override;
    CStartPreloads(const CStartPreloads&) = delete;
    CStartPreloads& operator=(const CStartPreloads&) = delete;

    // Runs the command on the reader's thread after the load, in the order posted. Any thread.
    bool Post(Vesk::Core::ICommand* command, bool owned) override;
    // Only on the reader's thread itself, where the command runs at once: any other caller would
    // wait for the load, which is what the tasks are posted to spare.
    bool Invoke(Vesk::Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override;

private:
    struct STask {
        Vesk::Core::ICommand* command = nullptr;
        bool owned = false;
    };

    static void LoadFont();
    void LoadReaderAndRunTasks();
    // The next task, or none once the preloads close.
    [[nodiscard]] bool WaitForTask(STask& task);
    static void Run(const STask& task);
    static void Drop(const STask& task);

    std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<STask> m_tasks;
    bool m_closing = false;
    std::thread m_fontThread;
    std::thread m_readerThread;
};

} // namespace VeskExt::StandAlonePlugin
