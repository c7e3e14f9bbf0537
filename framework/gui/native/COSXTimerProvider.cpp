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
    if (m_runLoop)
        timer.id = m_runLoop->AddTimer(
            timer.interval, [command] { command->Execute(); }, Native::kCommonRunLoopModes);
}

void COSXTimerProvider::Unschedule(CTimer& timer)
{
    if (m_runLoop && timer.id != 0)
        m_runLoop->RemoveTimer(timer.id);
    timer.id = 0;
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
        return;
    RemoveTimer(command, false);
    CTimer timer;
    timer.interval = periodMs * 0.001;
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
    if (runLoop == m_runLoop)
        return;
    for (auto& [command, timer] : m_timers)
        Unschedule(timer);
    m_runLoop = runLoop;
    for (auto& [command, timer] : m_timers)
        Schedule(command, timer);
}

} // namespace Vesk::GUI
