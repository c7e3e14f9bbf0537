#include "apps/standalone/CQuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "framework/gui/native/CNativeLoop.h"

namespace VeskExt::StandAlonePlugin {

namespace {

// The pipe's write end for the handler, which can reach nothing else.
std::atomic<int> g_signalPipe{-1};

void OnQuitSignal(int signal)
{
    const int savedErrno = errno;
    const int pipe = g_signalPipe.load();
    const auto byte = static_cast<unsigned char>(signal);
    if (pipe >= 0)
        (void)!::write(pipe, &byte, 1);
    errno = savedErrno;
}

void Install(int signal, struct sigaction& previous)
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    (void)::sigaction(signal, &action, &previous);
}

} // namespace

CQuitSignals::CQuitSignals(Vesk::GUI::Native::CNativeLoop& loop, std::function<void()> quit)
    : m_loop(loop), m_quit(std::move(quit))
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    g_signalPipe.store(ends[1]);
    m_loop.AddEventSource(this);
    for (size_t i = 0; i < kSignals.size(); ++i)
        Install(kSignals[i], m_previous[i]);
}

void CQuitSignals::RestorePrevious()
{
    for (size_t i = 0; i < kSignals.size(); ++i)
        (void)::sigaction(kSignals[i], &m_previous[i], nullptr);
}

CQuitSignals::~CQuitSignals()
{
    if (m_readEnd < 0)
        return;
    RestorePrevious();
    m_loop.RemoveEventSource(this);
    const int writeEnd = g_signalPipe.exchange(-1);
    (void)::close(writeEnd);
    (void)::close(m_readEnd);
}

void CQuitSignals::DispatchPendingEvents()
{
    unsigned char bytes[16];
    bool signalled = false;
    for (;;) {
        const ssize_t count = ::read(m_readEnd, bytes, sizeof(bytes));
        if (count <= 0)
            break;
        m_lastSignal = bytes[count - 1];
        signalled = true;
    }
    if (!signalled)
        return;
    // A second signal, while the end hangs, ends the program as it would have without us.
    RestorePrevious();
    if (m_quit)
        m_quit();
    // The Quit item cannot be chosen while a question waits, but a signal can come then (a box of
    // the start, a dialog left open), and its sender waits for no answer: the questions end as
    // cancelled, so that the run reaches its end.
    m_loop.EndModalSessions();
}

} // namespace VeskExt::StandAlonePlugin
