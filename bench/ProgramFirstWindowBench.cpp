// The standalone program as a user starts it: from the start of the process to its first window
// on the screen (mapped on a private Xvfb server), with a set-up file on the device-less driver so
// that no question is asked. Against the same for a reference build of the program named by the
// environment variable LUMBRA_REFERENCE_PROGRAM (a build of an earlier revision), in the same run.
// Manual time: the mean of the starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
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

// Starts the program under the server once per iteration and times it to its first window
// (with a title: to its first window of that title).
void MeasureFirstWindow(benchmark::State& state, const std::string& program, const char* title = nullptr)
{
    const Bench::CStandaloneRunFolders folders("Lumbra");
    TestSupport::CXvfbServer server;
    server.SetScreenSize(1920, 1080);
    if (!server.Start()) {
        state.SkipWithError(server.GetFailure().c_str());
        return;
    }
    TestSupport::CScopedEnvironment display("DISPLAY", server.GetDisplayName().c_str());
    Display* watcher = XOpenDisplay(server.GetDisplayName().c_str());
    if (watcher == nullptr) {
        state.SkipWithError("no connection to the server");
        return;
    }
    XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
    XSync(watcher, False);
    // What the program prints (the audio libraries' probing) stays out of the report.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        // A timed run asks nothing: a question at start (the device of the set-up missing) waits
        // for nobody, and the main window comes after it where the splash screen shows.
        char seconds[] = "--seconds";
        char limit[] = "60";
        char* const arguments[] = {const_cast<char*>(program.c_str()), title != nullptr ? seconds : nullptr, limit, nullptr};
        pid_t child = -1;
        const auto start = Clock::now();
        if (posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments, environ) != 0) {
            state.SkipWithError(("cannot start " + program).c_str());
            break;
        }
        const bool shown = WaitForMappedWindow(watcher, std::chrono::seconds(60), title);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        kill(child, SIGKILL);
        int status = 0;
        (void)waitpid(child, &status, 0);
        if (!shown) {
            state.SkipWithError("the program showed no window");
            break;
        }
        // The windows of the ended program leave the screen before the next start.
        XSync(watcher, True);
    }
    posix_spawn_file_actions_destroy(&quiet);
    XCloseDisplay(watcher);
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

} // namespace

BENCHMARK(BM_ReferenceProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReferenceProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReferenceProgramStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
