/*
 * Runs a hosted editor's timers and descriptor handlers on the host's main loop and passes its
 * resize requests to the owner. Each timer gets a command of its own on that loop, while all
 * descriptors share one polling timer, started by the first registration and stopped in Detach.
 * Every registration holds one reference to its handler until it is removed. Detach empties both
 * lists and nulls the loop and the owner, so a second call does nothing.
 */
#include "audio/pluginhost/vst3/CVST3PlugFrame.h"

#include <poll.h>

#include <algorithm>

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Linux;

void CVST3PlugFrame::Detach()
{
    if (m_mainLoop != nullptr) {
        // Each timer leaves the loop before its handler is released, because the command calls the
        // handler through a bare pointer.
        for (auto& timer : m_timers) {
            m_mainLoop->RemoveTimer(timer.second, true);
            timer.first->release();
        }
        // The poll command is a member of the frame, not a heap object like the timer commands,
        // hence the different flag.
        if (m_polling)
            m_mainLoop->RemoveTimer(&m_pollCommand, false);
    }
    m_timers.clear();
    for (auto& watch : m_watches)
        watch.handler->release();
    m_watches.clear();
    m_polling = false;
    m_owner = nullptr;
    m_mainLoop = nullptr;
}

tresult CVST3PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    return m_owner != nullptr ? m_owner->OnResizeView(view, newSize) : kResultFalse;
}

tresult CVST3PlugFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (handler == nullptr || fd < 0 || m_mainLoop == nullptr)
        return kInvalidArgument;
    if (m_watches.size() >= kMaxHandlers)
        return kOutOfMemory;
    handler->addRef();
    m_watches.push_back({handler, fd});
    // The poll timer keeps running when the last watch goes, so m_polling stays set and a later
    // registration adds no second timer.
    if (!m_polling) {
        m_polling = true;
        m_mainLoop->AddTimer(kPollMs, &m_pollCommand);
    }
    return kResultOk;
}

tresult CVST3PlugFrame::unregisterEventHandler(IEventHandler* handler)
{
    bool found = false;
    // One handler may watch several descriptors, so every entry is removed, each with its own
    // reference.
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (it->handler == handler) {
            it->handler->release();
            it = m_watches.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found ? kResultOk : kInvalidArgument;
}

tresult CVST3PlugFrame::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
    if (handler == nullptr || m_mainLoop == nullptr)
        return kInvalidArgument;
    if (m_timers.size() >= kMaxHandlers)
        return kOutOfMemory;
    handler->addRef();
    auto* command = new TimerCommand(handler);
    m_timers.emplace_back(handler, command);
    // Clamping before the cast keeps the interval within int: 0 becomes 1 ms and 100000 becomes
    // 60000 ms.
    m_mainLoop->AddTimer(static_cast<int>(std::clamp<TimerInterval>(milliseconds, 1, 60000)), command);
    return kResultOk;
}

tresult CVST3PlugFrame::unregisterTimer(ITimerHandler* handler)
{
    // Removes the first match only; a handler registered twice needs two calls.
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->first == handler) {
            if (m_mainLoop != nullptr)
                m_mainLoop->RemoveTimer(it->second, true);
            it->first->release();
            m_timers.erase(it);
            return kResultOk;
        }
    }
    return kInvalidArgument;
}

void CVST3PlugFrame::PollDescriptors()
{
    // A copy: a handler may register or unregister while it runs.
    const std::vector<Watch> watches = m_watches;
    for (const Watch& watch : watches) {
        pollfd entry{watch.fd, POLLIN, 0};
        // A zero timeout makes this a pure check that never blocks the main loop. Hang-up and
        // error count as ready too, so the handler learns of a closed descriptor.
        if (::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const bool stillRegistered = std::any_of(m_watches.begin(), m_watches.end(), [&](const Watch& w) {
                return w.handler == watch.handler && w.fd == watch.fd;
            });
            if (stillRegistered)
                watch.handler->onFDIsSet(watch.fd);
        }
    }
}

} // namespace Vesk::Audio::VST3Host
