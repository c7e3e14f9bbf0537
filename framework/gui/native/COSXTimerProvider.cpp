/*
 * Keeps a table of commands and their timer settings, and mirrors it as timers on the current
 * loop. The table outlives any loop: Schedule and Unschedule only change the loop's side and the
 * stored id, which lets SetRunLoop move all entries.
 */
#include "framework/gui/native/COSXTimerProvider.h"

namespace Vesk::GUI {

COSXTimerProvider::COSXTimerProvider(Native::CNativeLoop* runLoop) : m_runLoop(runLoop)
{
    m_timers.max_load_factor(1.0f);
}

COSXTimerProvider::~COSXTimerProvider()
{
    for (auto& [command, timer] : m_timers)
        Unschedule(timer);
}

void COSXTimerProvider::Schedule(Core::ICommand* command, CTimer& timer)
{
    Native::CNativeLoop* loop = m_runLoop.load();
    if (loop == nullptr)
        return;
    // Captures the bare pointer, so the timer must be unscheduled before the command is deleted.
    auto run = [command] { command->Execute(); };
    timer.id = timer.signalled ? loop->AddSignalledTimer(timer.interval, run, Native::kCommonRunLoopModes)
                               : loop->AddTimer(timer.interval, run, Native::kCommonRunLoopModes);
}

void COSXTimerProvider::Unschedule(CTimer& timer)
{
    // An id has meaning only for the loop that issued it; SetRunLoop therefore unschedules before
    // it stores the new loop.
    if (Native::CNativeLoop* loop = m_runLoop.load(); loop != nullptr && timer.id != 0)
        loop->RemoveTimer(timer.id);
    timer.id = 0;
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    Register(periodMs, command, false);
}

void COSXTimerProvider::AddSignalledTimer(int periodMs, Core::ICommand* command)
{
    Register(periodMs, command, true);
}

void COSXTimerProvider::Signal() noexcept
{
    if (Native::CNativeLoop* loop = m_runLoop.load(); loop != nullptr)
        loop->Signal();
}

void COSXTimerProvider::Register(int periodMs, Core::ICommand* command, bool signalled)
{
    if (!command)
        return;
    // Needed because emplace leaves an existing entry alone, and the new timer's id would be lost.
    // The command itself is kept, as it is about to be registered again.
    RemoveTimer(command, false);
    CTimer timer;
    // Milliseconds to seconds: 250 becomes 0.25.
    timer.interval = periodMs * 0.001;
    timer.signalled = signalled;
    // Scheduled before the copy into the table, so the stored entry carries the id.
    Schedule(command, timer);
    m_timers.emplace(command, timer);
}

void COSXTimerProvider::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    if (auto found = m_timers.find(command); found != m_timers.end()) {
        Unschedule(found->second);
        m_timers.erase(found);
    }
    if (deleteCommand)
        delete command;
}

void COSXTimerProvider::SetRunLoop(Native::CNativeLoop* runLoop)
{
    // Setting the same loop again leaves running timers undisturbed.
    if (runLoop == m_runLoop.load())
        return;
    for (auto& [command, timer] : m_timers)
        Unschedule(timer);
    m_runLoop.store(runLoop);
    for (auto& [command, timer] : m_timers)
        Schedule(command, timer);
}

} // namespace Vesk::GUI
