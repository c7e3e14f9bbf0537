#pragma once
// SIGTERM, SIGINT and SIGHUP as an ordinary end of the program: the handler only writes one byte into a
// pipe (the only thing it may safely do); the main loop watches the pipe's other end and, on the
// loop thread, runs the program's quit, the same path as the Quit menu item, and ends the modal
// sessions (a question nobody may be there to answer would hold the run). A desktop logout,
// Ctrl+C in a terminal and the terminal closed thus save the set-up and finish the recordings.
//
// One object at a time per process (signal dispositions are process-wide); the previous handlers
// come back when it goes. Main thread.
#include <array>
#include <csignal>
#include <functional>

#include "framework/gui/native/INativeEventSource.h"

namespace Vesk::GUI::Native {
class CNativeLoop;
}

namespace VeskExt::StandAlonePlugin {

class CQuitSignals : private Vesk::GUI::Native::INativeEventSource {
public:
    // quit runs on the loop thread once per signal burst. Installs the handlers and adds the pipe
    // to the loop; without a pipe (none left) the signals keep their previous handling.
    CQuitSignals(Vesk::GUI::Native::CNativeLoop& loop, std::function<void()> quit);
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    [[nodiscard]] bool IsInstalled() const { return m_readEnd >= 0; }
    // The last signal that asked to quit (0 before any). Main thread.
    [[nodiscard]] int GetLastSignal() const { return m_lastSignal; }

private:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    void RestorePrevious();
    int GetFileDescriptor() const override { return m_readEnd; }
    void DispatchPendingEvents() override;
    bool HasPendingEvents() override { return false; }

    Vesk::GUI::Native::CNativeLoop& m_loop;
    std::function<void()> m_quit;
    int m_readEnd = -1;
    int m_lastSignal = 0;
    std::array<struct sigaction, kSignals.size()> m_previous{};
};

} // namespace VeskExt::StandAlonePlugin
