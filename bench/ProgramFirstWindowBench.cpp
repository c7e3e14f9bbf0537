// The standalone program as a user starts it: from the start of the process to its first window
// on the screen (mapped on a private Xvfb server), with a set-up file on the device-less driver so
// that no question is asked. Against the same for a reference build of the program named by the
// environment variable LUMBRA_REFERENCE_PROGRAM (a build of an earlier revision, or another
// program), in the same run. Manual time: the mean of the starts. The "TakingTurns" cases start the
// two programs by turns and give their ratio: the machine's load, which drifts over the seconds one
// case takes, weighs on both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/StandaloneRunFolders.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CXvfbServer.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using namespace Vesk;
using Clock = std::chrono::steady_clock;

// The program's main window's title.
constexpr const char* kMainWindowTitle = "Tarnwick's Lumbra";

// Whether the window is titled so.
bool HasTitle(Display* display, ::Window window, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return false;
    const bool same = std::string(name) == title;
    XFree(name);
    return same;
}

// Waits for the next window mapped on the screen (with a title: the next window of that title);
// false after the time limit.
bool WaitForMappedWindow(Display* display, std::chrono::seconds limit, const char* title)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && (title == nullptr || HasTitle(display, event.xmap.window, title)))
                return true;
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        (void)poll(&descriptor, 1, 10);
    }
    return false;
}

// The private server the starts show their windows on, with a client that watches every window
// mapped on its screen, and the programs' quiet output.
class CStartScreen {
public:
    CStartScreen()
    {
        m_server.SetScreenSize(1920, 1080);
        if (!m_server.Start()) {
            m_failure = m_server.GetFailure();
            return;
        }
        m_display.emplace("DISPLAY", m_server.GetDisplayName().c_str());
        m_watcher = XOpenDisplay(m_server.GetDisplayName().c_str());
        if (m_watcher == nullptr) {
            m_failure = "no connection to the server";
            return;
        }
        XSelectInput(m_watcher, DefaultRootWindow(m_watcher), SubstructureNotifyMask);
        XSync(m_watcher, False);
        // What the program prints (the audio libraries' probing) stays out of the report.
        posix_spawn_file_actions_init(&m_quiet);
        posix_spawn_file_actions_addopen(&m_quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&m_quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~CStartScreen()
    {
        if (m_watcher != nullptr) {
            posix_spawn_file_actions_destroy(&m_quiet);
            XCloseDisplay(m_watcher);
        }
    }
    CStartScreen(const CStartScreen&) = delete;
    CStartScreen& operator=(const CStartScreen&) = delete;

    // Empty when the server runs and is watched.
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }

    // Starts the program and times it to its first window (with a title: to its first window of
    // that title), then ends it; the failure says why there is no time.
    [[nodiscard]] std::optional<double> TimeStart(const std::string& program, const char* title, std::string& failure)
    {
        // A timed run asks nothing: a question at start (the device of the set-up missing) waits
        // for nobody, and the main window comes after it where the splash screen shows.
        char seconds[] = "--seconds";
        char limit[] = "60";
        char* const arguments[] = {const_cast<char*>(program.c_str()), title != nullptr ? seconds : nullptr, limit, nullptr};
        pid_t child = -1;
        const auto start = Clock::now();
        if (posix_spawn(&child, program.c_str(), &m_quiet, nullptr, arguments, environ) != 0) {
            failure = "cannot start " + program;
            return std::nullopt;
        }
        const bool shown = WaitForMappedWindow(m_watcher, std::chrono::seconds(60), title);
        const double time = std::chrono::duration<double>(Clock::now() - start).count();
        kill(child, SIGKILL);
        int status = 0;
        (void)waitpid(child, &status, 0);
        // The windows of the ended program leave the screen before the next start.
        XSync(m_watcher, True);
        if (!shown) {
            failure = "the program showed no window";
            return std::nullopt;
        }
        return time;
    }

private:
    // The set-up file the starts read, in folders of the run's own.
    const Bench::CStandaloneRunFolders m_folders{"Lumbra"};
    TestSupport::CXvfbServer m_server;
    std::optional<TestSupport::CScopedEnvironment> m_display;
    Display* m_watcher = nullptr;
    posix_spawn_file_actions_t m_quiet{};
    std::string m_failure;
};

// Starts the program under the server once per iteration and times it to its first window
// (with a title: to its first window of that title).
void MeasureFirstWindow(benchmark::State& state, const std::string& program, const char* title = nullptr)
{
    CStartScreen screen;
    if (!screen.GetFailure().empty()) {
        state.SkipWithError(screen.GetFailure().c_str());
        return;
    }
    for (auto _ : state) {
        std::string failure;
        const std::optional<double> time = screen.TimeStart(program, title, failure);
        if (!time) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(*time);
    }
}

// The program's main window and the reference's window (with a title: its window of that title),
// their starts taking turns on one server, so that a change in the machine's load weighs on both
// alike: the iteration time is the program's, "reference_ms" the reference's mean and "ratio" the
// program's mean over it.
void MeasureMainWindowAgainstReference(benchmark::State& state, const char* referenceTitle)
{
    const char* reference = std::getenv("LUMBRA_REFERENCE_PROGRAM");
    if (reference == nullptr || *reference == '\0') {
        state.SkipWithError("LUMBRA_REFERENCE_PROGRAM names no program");
        return;
    }
    CStartScreen screen;
    if (!screen.GetFailure().empty()) {
        state.SkipWithError(screen.GetFailure().c_str());
        return;
    }
    double programTotal = 0.0;
    double referenceTotal = 0.0;
    bool referenceFirst = true;
    for (auto _ : state) {
        std::string failure;
        std::optional<double> programTime;
        std::optional<double> referenceTime;
        // Every other iteration the program starts first: neither gains from coming second.
        for (int turn = 0; turn < 2 && failure.empty(); ++turn) {
            if ((turn == 0) == referenceFirst)
                referenceTime = screen.TimeStart(reference, referenceTitle, failure);
            else
                programTime = screen.TimeStart(LUMBRA_PROGRAM, kMainWindowTitle, failure);
        }
        referenceFirst = !referenceFirst;
        if (!programTime || !referenceTime) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(*programTime);
        programTotal += *programTime;
        referenceTotal += *referenceTime;
    }
    if (referenceTotal > 0.0) {
        state.counters["reference_ms"] = 1000.0 * referenceTotal / static_cast<double>(state.iterations());
        state.counters["ratio"] = programTotal / referenceTotal;
    }
}

void BM_ProgramStartToFirstWindow(benchmark::State& state)
{
    MeasureFirstWindow(state, LUMBRA_PROGRAM);
}

void BM_ReferenceProgramStartToFirstWindow(benchmark::State& state)
{
    const char* reference = std::getenv("LUMBRA_REFERENCE_PROGRAM");
    if (reference == nullptr || *reference == '\0') {
        state.SkipWithError("LUMBRA_REFERENCE_PROGRAM names no program");
        return;
    }
    MeasureFirstWindow(state, reference);
}

// The main window, which comes after the splash screen where one shows.
void BM_ProgramStartToMainWindow(benchmark::State& state)
{
    MeasureFirstWindow(state, LUMBRA_PROGRAM, kMainWindowTitle);
}

void BM_ReferenceProgramStartToMainWindow(benchmark::State& state)
{
    const char* reference = std::getenv("LUMBRA_REFERENCE_PROGRAM");
    if (reference == nullptr || *reference == '\0') {
        state.SkipWithError("LUMBRA_REFERENCE_PROGRAM names no program");
        return;
    }
    MeasureFirstWindow(state, reference, kMainWindowTitle);
}

// Against a program of another kind (Qtractor): its first window.
void BM_ProgramMainWindowTakingTurnsWithReferenceFirstWindow(benchmark::State& state)
{
    MeasureMainWindowAgainstReference(state, nullptr);
}

// Against another build of this program: its main window.
void BM_ProgramMainWindowTakingTurnsWithReferenceMainWindow(benchmark::State& state)
{
    MeasureMainWindowAgainstReference(state, kMainWindowTitle);
}

} // namespace

BENCHMARK(BM_ReferenceProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReferenceProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReferenceProgramStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramMainWindowTakingTurnsWithReferenceFirstWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ProgramMainWindowTakingTurnsWithReferenceMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
