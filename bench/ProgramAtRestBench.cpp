// The program at rest, as a user meets it: the real program Lumbra started as its own process on
// a private JACK server (the dummy driver, 48 kHz, 256 frames; the driver "None" when no server
// can start), with fresh folders and a set-up file naming the server, left alone for 30 s after
// it settled. Three ways: headless (no display: the windows run offscreen), shown (its main
// window with the mixer's default skin on a private Xvfb server) and minimised (that window
// unmapped, as a window manager does when it minimises it). The iteration time is the CPU time
// the process used per second of the window (1 s = one whole core), from its CPU-time clock (to
// the nanosecond, the same for every side); the counters give it in per cent of a core and the
// process's thread wake-ups per second (/proc), and split the program's figure into its busiest
// thread (the audio thread at rest) and all its other threads, with their wake-ups. Shown and
// minimised, the program's X server is measured over the same window too (x_server_percent): what
// drawing the window costs the display, beside the program's own figure and not part of it.
//
// A shared machine's speed can drift several-fold within the hour, so whatever the program is
// compared with runs in the same 30 s window, each on a JACK server (and display) of its own:
// - a bare PortAudio client, the copy of two inputs to two outputs through PortAudio's JACK host
//   API on the devices "system", as the program opens its session (no buffer size of its own, so
//   no re-blocking): what the program's device layer pays before any block of ours, the floor
//   under the program's figure headless (counters bare_portaudio_percent and over_bare_portaudio);
// - with LUMBRA_REFERENCE_PROGRAM set (another build, say), that program, brought to the same way
//   (counters reference_percent and over_reference);
// - minimised, a headless program of the same build beside it, so that the two ways of rest meet
//   one machine state rather than two windows' (counters headless_percent and over_headless, the
//   minimised ÷ the headless program, with the headless program's busiest and other threads);
// - shown, when Ardour 7 is installed (/usr/bin/ardour, a test package): Ardour with a new empty
//   session and its mixer shown, on a server and display of its own, as the program's reference
//   at rest (counters ardour_percent and over_ardour). A HOME of its own holds only the settings
//   that skip its first-run questions and connect it to its JACK server at start; its mixer is
//   brought forward with the key its users press for it (Alt+M, through XTest). Ardour 7.3 on
//   JACK 1.9.21 now and then loses its server while it starts (the server takes one of Ardour's
//   metadata requests for one of another size and closes its connection), and far more often when
//   it starts on one processor with its server: so it keeps to its side's processor only once it is
//   up. An Ardour that did not come up, or that is off its server at the window's end, leaves its
//   counters out and the run's label says why; the program's own figures stand.
// Each ratio is also taken in each of six 5 s slices of the window, and the median of those told
// (counters ..._slice_median; reference_ and headless_over_bare_portaudio_slice_median for the
// reference and the headless program beside). Beside each ratio of CPU time stands the ratio of
// the two processes' wake-ups per second (counters over_..._wakeups): on a loaded machine the CPU
// time of two processes whose blocks run the same instructions strays by several per cent from
// window to window (what a wake-up costs a process changes with where it lands, and stays for
// minutes, beyond what slices of one window even out), while their wake-ups are counts that the
// load barely moves. A window starts only the servers of its sides: two headless, three shown or
// minimised, one more with a reference.
// Alone, each in a run of its own: a bare JACK client (two inputs copied to two outputs, connected
// to the server's system ports as the program's are), what any client of this server and period
// pays for its wake-ups alone, and the bare PortAudio client.
//
// LUMBRA_PROGRAM names the program to measure (the build's own by default). With
// LUMBRA_REST_SIDE_PROCESSORS=1 each side keeps to one processor of the bench's own set, its JACK
// server and its client together, and no two sides share one (the program, the bare client, the
// reference, the headless program and Ardour on the first five): where a wake-up lands is then the
// same for every side and every window, and the ratios compare the sides' own work. With
// LUMBRA_REST_SIDE_PROCESSORS=rotate the sides start so and trade those processors every second
// (each side's server and client move together): on a virtual machine a processor's cost for a
// wake-up differs from its neighbour's and holds for minutes, so a side pinned to one for the
// whole window carries that cost into every ratio (headless beside a build of the same code, the
// program measured 0.58-1.52 of it in 12 windows pinned, 0.95-1.06 in 14 of 15 rotating). What
// rotation cannot even out is a cost that goes with one process: now and then a start of the
// program costs about 1.4 times the others for its whole life (0.73 in the fifteenth window).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <portaudio.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vesk::TestSupport::CTempFolder;
using Vesk::TestSupport::CXvfbServer;

constexpr int kRestSeconds = 30;
constexpr int kSettleSeconds = 5;
// The window is read in slices as well: a ratio of two processes' figures is also taken slice by
// slice, and its median told beside the whole window's ratio (a burst of the machine's other
// load within one slice moves one of six ratios, not the whole figure).
constexpr int kSlices = 6;
// How often the sides trade processors when they rotate (CSideRotation).
constexpr std::chrono::seconds kTurnPeriod(1);

enum class EWay { kHeadless, kShown, kMinimised };

// The processor a side keeps to (LUMBRA_REST_SIDE_PROCESSORS), -1 when sides are not pinned or the
// bench's set has too few processors for all of them.
int SideProcessor(const std::string& side)
{
    const char* pinned = std::getenv("LUMBRA_REST_SIDE_PROCESSORS");
    if (pinned == nullptr || (std::string(pinned) != "1" && std::string(pinned) != "rotate"))
        return -1;
    static constexpr const char* kSides[] = {"program", "bare", "reference", "headless", "ardour"};
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return -1;
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    if (processors.size() < std::size(kSides))
        return -1;
    for (size_t k = 0; k < std::size(kSides); ++k)
        if (side == kSides[k])
            return processors[k];
    return -1;
}

// With LUMBRA_REST_SIDE_PROCESSORS=rotate the pinned sides trade processors every second
// (CSideRotation).
bool RotatesSides()
{
    const char* pinned = std::getenv("LUMBRA_REST_SIDE_PROCESSORS");
    return pinned != nullptr && std::string(pinned) == "rotate";
}

// In a child before its exec: the process and every thread it starts keep to the processor (none
// for -1).
cpu_set_t OnlyProcessor(int processor)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return one;
}

void KeepToProcessor(int processor)
{
    if (processor < 0)
        return;
    const cpu_set_t one = OnlyProcessor(processor);
    (void)sched_setaffinity(0, sizeof(one), &one);
}

// Calls visit with the name of each live thread of the process (its id) and its /proc folder.
template <class Visit>
void ForEachThread(pid_t pid, Visit visit)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.')
            visit(std::string(entry->d_name), tasks + "/" + entry->d_name);
    }
    closedir(folder);
}

// Moves every thread of the process to the processor (threads it starts from then on follow).
void MoveToProcessor(pid_t pid, int processor)
{
    if (pid <= 0 || processor < 0)
        return;
    const cpu_set_t one = OnlyProcessor(processor);
    ForEachThread(pid, [&](const std::string& id, const std::string&) {
        (void)sched_setaffinity(static_cast<pid_t>(std::strtol(id.c_str(), nullptr, 10)), sizeof(one), &one);
    });
}

// The pinned sides of a window, each its JACK server and its client, handed the sides' processors
// in turn (LUMBRA_REST_SIDE_PROCESSORS=rotate): after turn k, side s keeps to the processor side
// (s + k) mod n started on, so that over a window every side meets every processor.
class CSideRotation {
public:
    void Add(std::vector<pid_t> processes, int processor)
    {
        if (processor >= 0)
            m_sides.push_back({std::move(processes), processor});
    }
    // The sides move on by one processor.
    void Turn(int turn) const
    {
        const size_t n = m_sides.size();
        for (size_t s = 0; s < n; ++s) {
            const int processor = m_sides[(s + static_cast<size_t>(turn)) % n].processor;
            for (pid_t pid : m_sides[s].processes)
                MoveToProcessor(pid, processor);
        }
    }

private:
    struct SSide {
        std::vector<pid_t> processes;
        int processor;
    };
    std::vector<SSide> m_sides;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// CPU time of a process and all its threads, those ended included, from the process's CPU-time
// clock: to the nanosecond, where /proc's utime and stime come in clock ticks (10 ms, a step of
// 0.033 % of a core over the window, as large as a tenth of the bare client's whole figure).
double ProcessCpuSeconds(pid_t pid)
{
    clockid_t clock = 0;
    timespec time{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
        return 0.0;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Each live thread's time on a processor (ns, /proc's schedstat) and its context switches.
struct CThreadReading {
    long long cpuNanoseconds = 0;
    long long switches = 0;
};

std::map<std::string, CThreadReading> ReadThreads(pid_t pid)
{
    std::map<std::string, CThreadReading> threads;
    ForEachThread(pid, [&](const std::string& id, const std::string& task) {
        CThreadReading reading;
        std::istringstream(ReadText(task + "/schedstat")) >> reading.cpuNanoseconds;
        std::istringstream status(ReadText(task + "/status"));
        std::string line;
        while (std::getline(status, line)) {
            // A thread that ends while it is read may leave a line cut short: it counts as 0.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                reading.switches += std::strtoll(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        threads[id] = reading;
    });
    return threads;
}

// Context switches of the threads: each is a wake-up of a thread that slept or was preempted.
long long Switches(const std::map<std::string, CThreadReading>& threads)
{
    long long total = 0;
    for (const auto& [id, reading] : threads)
        total += reading.switches;
    return total;
}

// The busiest thread over a window (the audio thread at rest) against all the others together:
// what the program's block costs, and what its other threads' wake-ups cost.
struct CThreadsUse {
    double busiestPercent = 0.0;
    double othersPercent = 0.0;
    double othersWakeupsPerSecond = 0.0;
};

CThreadsUse CompareThreads(const std::map<std::string, CThreadReading>& before,
                           const std::map<std::string, CThreadReading>& after, double seconds)
{
    CThreadsUse use;
    double total = 0.0;
    double busiest = 0.0;
    long long switches = 0;
    long long busiestSwitches = 0;
    for (const auto& [id, end] : after) {
        const auto start = before.find(id);
        const CThreadReading begin = start != before.end() ? start->second : CThreadReading{};
        const double cpu = static_cast<double>(end.cpuNanoseconds - begin.cpuNanoseconds) * 1e-9;
        total += cpu;
        switches += end.switches - begin.switches;
        if (cpu > busiest) {
            busiest = cpu;
            busiestSwitches = end.switches - begin.switches;
        }
    }
    use.busiestPercent = 100.0 * busiest / seconds;
    use.othersPercent = 100.0 * (total - busiest) / seconds;
    use.othersWakeupsPerSecond = static_cast<double>(switches - busiestSwitches) / seconds;
    return use;
}

// A private JACK server on the dummy driver for one run of one side: no client of one side shares
// another's graph or period. A run starts only the servers of the sides it has and ends them with
// it (the machine's JACK keeps eight places for all its servers, every user's together); a side
// keeps its name from run to run, so a server that did not end cleanly leaves no place taken.
class CJack {
public:
    explicit CJack(const char* side)
        : m_name(std::string("lumbra-rest-") + side + "-" + std::to_string(getpid())), m_processor(SideProcessor(side))
    {
        const char* argv[] = {"jackd", "--no-realtime", "-n", m_name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256", nullptr};
        m_pid = fork();
        if (m_pid == 0) {
            (void)prctl(PR_SET_PDEATHSIG, SIGTERM);
            KeepToProcessor(m_processor);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execvp("jackd", const_cast<char* const*>(argv));
            _exit(127);
        }
        setenv("JACK_NO_START_SERVER", "1", 1);
        // jack_wait answers once the server takes clients.
        const std::string wait = "jack_wait -s '" + m_name + "' -w -t 10 >/dev/null 2>&1";
        m_up = m_pid > 0 && std::system(wait.c_str()) == 0;
    }
    ~CJack()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CJack(const CJack&) = delete;
    CJack& operator=(const CJack&) = delete;
    bool IsUp() const { return m_up; }
    const std::string& GetName() const { return m_name; }
    // The processor of the server's side, for its client (-1: none).
    int GetProcessor() const { return m_processor; }
    pid_t GetPid() const { return m_pid; }

private:
    std::string m_name;
    int m_processor = -1;
    pid_t m_pid = -1;
    bool m_up = false;
};

// Ends a child with SIGTERM, and with SIGKILL when it is still there 20 s later (nothing for a
// child that never started).
void EndChild(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// One start of the program in folders of its own, its output in a file there; ended with SIGTERM
// (the program's Quit) when the object goes.
class CProgram {
public:
    CProgram(const std::string& path, const char* display, const CJack& server)
    {
        const bool jack = server.IsUp();
        const std::string config = m_folder.Sub("config/Tarnwick Audio/Lumbra");
        (void)std::system(("mkdir -p '" + config + "' '" + m_folder.Sub("documents") + "'").c_str());
        std::ofstream(config + "/audio-midi-setup.xml")
            << R"(<?xml version="1.0" encoding="UTF-8"?><Config configIndex="0" )"
            << (jack ? R"(subSystemName="JACK" inputDeviceName="system" outputDeviceName="system")"
                     : R"(subSystemName="None" inputDeviceName="Input" outputDeviceName="Output")")
            << R"( bufferSize="256" sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4" mtcSync="0")"
               R"( midiClockSync="0" mtcSend="0" midiClockSend="0" midiInputs="None" midiOutputs="None">)"
               R"(<audioInputsMap itemCount="2" item0="0" item1="1"/><audioOutputsMap itemCount="2" item0="0" item1="1"/></Config>)";
        m_output = m_folder.Sub("output.txt");
        m_pid = fork();
        if (m_pid == 0) {
            (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("XDG_CONFIG_HOME", m_folder.Sub("config").c_str(), 1);
            setenv("XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str(), 1);
            setenv("XDG_DATA_HOME", m_folder.Sub("data").c_str(), 1);
            KeepToProcessor(server.GetProcessor());
            setenv("JACK_DEFAULT_SERVER", server.GetName().c_str(), 1);
            setenv("LUMBRA_NO_REALTIME", "1", 1);
            if (display != nullptr)
                setenv("DISPLAY", display, 1);
            else
                unsetenv("DISPLAY");
            const int out = open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~CProgram() { EndChild(m_pid); }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    pid_t GetPid() const { return m_pid; }
    bool IsAlive() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    std::string GetOutput() const { return ReadText(m_output); }

private:
    CTempFolder m_folder;
    std::string m_output;
    pid_t m_pid = -1;
};

// The first viewable top-level window on a private display whose name passes the test (0 while
// there is none).
template <class NameTest>
Window FindTopLevel(Display* display, NameTest matches)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (matches(std::string(name)) && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The program's main window: named "Tarnwick's Lumbra".
Window FindMainWindow(Display* display)
{
    return FindTopLevel(display, [](const std::string& name) { return name == "Tarnwick's Lumbra"; });
}

template <class Predicate>
bool WaitUntil(Predicate done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The bare client's process: copies its two inputs to its two outputs, every period.
int CopyInputs(jack_nframes_t frames, void* ports)
{
    auto* port = static_cast<jack_port_t**>(ports);
    for (int channel = 0; channel < 2; ++channel) {
        const void* input = jack_port_get_buffer(port[channel], frames);
        void* output = jack_port_get_buffer(port[2 + channel], frames);
        std::memcpy(output, input, frames * sizeof(float));
    }
    return 0;
}

// A bare client's child process: waits for the SIGTERM that ends its measurement.
void WaitForTerminate()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    int signal = 0;
    (void)sigwait(&stop, &signal);
}

// In a child process of its own: the bare client on the private server until SIGTERM.
[[noreturn]] void RunBareJackClient()
{
    jack_client_t* client = jack_client_open("bare", JackNoStartServer, nullptr);
    if (client == nullptr)
        _exit(1);
    static jack_port_t* ports[4];
    const char* names[] = {"in_1", "in_2", "out_1", "out_2"};
    for (int i = 0; i < 4; ++i)
        ports[i] = jack_port_register(client, names[i], JACK_DEFAULT_AUDIO_TYPE, i < 2 ? JackPortIsInput : JackPortIsOutput, 0);
    if (jack_set_process_callback(client, CopyInputs, ports) != 0 || jack_activate(client) != 0)
        _exit(1);
    (void)jack_connect(client, "system:capture_1", "bare:in_1");
    (void)jack_connect(client, "system:capture_2", "bare:in_2");
    (void)jack_connect(client, "bare:out_1", "system:playback_1");
    (void)jack_connect(client, "bare:out_2", "system:playback_2");
    WaitForTerminate();
    (void)jack_client_close(client);
    _exit(0);
}

// The bare PortAudio client's callback: copies its two inputs to its two outputs (interleaved).
int CopyInterleaved(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                    void*)
{
    if (input != nullptr)
        std::memcpy(output, input, frames * 2 * sizeof(float));
    else
        std::memset(output, 0, frames * 2 * sizeof(float));
    return paContinue;
}

// In a child process of its own: the bare PortAudio client on the private server until SIGTERM.
[[noreturn]] void RunBarePortAudioClient()
{
    if (Pa_Initialize() != paNoError)
        _exit(1);
    const PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(paJACK);
    const PaHostApiInfo* info = api >= 0 ? Pa_GetHostApiInfo(api) : nullptr;
    if (info == nullptr || info->defaultInputDevice < 0 || info->defaultOutputDevice < 0)
        _exit(1);
    constexpr double kPeriodSeconds = 256.0 / 48000.0;
    const PaStreamParameters in{info->defaultInputDevice, 2, paFloat32, kPeriodSeconds, nullptr};
    const PaStreamParameters out{info->defaultOutputDevice, 2, paFloat32, kPeriodSeconds, nullptr};
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, &in, &out, 48000.0, paFramesPerBufferUnspecified, paNoFlag, CopyInterleaved, nullptr) !=
            paNoError ||
        Pa_StartStream(stream) != paNoError)
        _exit(1);
    WaitForTerminate();
    (void)Pa_StopStream(stream);
    (void)Pa_CloseStream(stream);
    (void)Pa_Terminate();
    _exit(0);
}

// A bare client in a child process of its own on the given server, ended with SIGTERM when the
// object goes.
class CBareClient {
public:
    CBareClient(void (*run)(), const CJack& server)
    {
        m_pid = fork();
        if (m_pid == 0) {
            (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
            KeepToProcessor(server.GetProcessor());
            setenv("JACK_DEFAULT_SERVER", server.GetName().c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            run();
            _exit(1);
        }
    }
    ~CBareClient()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    CBareClient(const CBareClient&) = delete;
    CBareClient& operator=(const CBareClient&) = delete;

    pid_t GetPid() const { return m_pid; }
    bool IsAlive() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

// One program brought to a way of rest: started on its server and, shown or minimised, on an
// Xvfb server of its own (two programs' windows have the same name).
class CProgramAtRest {
public:
    CProgramAtRest(const std::string& path, EWay way, const CJack& server) : m_way(way)
    {
        if (way != EWay::kHeadless) {
            m_server = std::make_unique<CXvfbServer>();
            m_server->SetScreenSize(1920, 1080);
            if (!m_server->Start()) {
                m_failure = m_server->GetFailure();
                return;
            }
            m_display = XOpenDisplay(m_server->GetDisplayName().c_str());
        }
        m_program = std::make_unique<CProgram>(path, m_server ? m_server->GetDisplayName().c_str() : nullptr, server);
    }
    ~CProgramAtRest()
    {
        m_program.reset();
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    CProgramAtRest(const CProgramAtRest&) = delete;
    CProgramAtRest& operator=(const CProgramAtRest&) = delete;

    // Waits until the engine runs (headless) or the main window is shown, and unmaps that window
    // when minimised; empty when it came, otherwise what went wrong.
    std::string BringToRest()
    {
        if (!m_program)
            return m_failure;
        bool ready = false;
        if (m_way == EWay::kHeadless) {
            ready = WaitUntil([&] { return m_program->GetOutput().find("engine Running") != std::string::npos; },
                              std::chrono::seconds(60));
        } else {
            Window window = 0;
            ready = m_display != nullptr &&
                    WaitUntil([&] { return (window = FindMainWindow(m_display)) != 0; }, std::chrono::seconds(60));
            if (ready && m_way == EWay::kMinimised) {
                XUnmapWindow(m_display, window);
                XFlush(m_display);
            }
        }
        if (!ready || !m_program->IsAlive())
            return "the program did not come up: " + m_program->GetOutput().substr(0, 400);
        return {};
    }
    pid_t GetPid() const { return m_program ? m_program->GetPid() : -1; }
    bool IsAlive() const { return m_program && m_program->IsAlive(); }
    // The program's private X server (-1 headless).
    pid_t GetServerPid() const { return m_server ? m_server->GetPid() : -1; }

private:
    EWay m_way;
    std::unique_ptr<CXvfbServer> m_server;
    Display* m_display = nullptr;
    std::unique_ptr<CProgram> m_program;
    std::string m_failure;
};

// Ardour shown at rest: a new empty session, its mixer in front, on a server and an Xvfb server
// of its own and in a HOME of its own (its settings, caches and the session); ended with SIGTERM
// when the object goes.
class CArdourAtRest {
public:
    static constexpr const char* kArdour = "/usr/bin/ardour";
    static bool IsInstalled() { return access(kArdour, X_OK) == 0; }

    explicit CArdourAtRest(const CJack& server) : m_serverName(server.GetName()), m_processor(server.GetProcessor())
    {
        WriteSettings();
        m_xvfb.SetScreenSize(1920, 1080);
        if (!m_xvfb.Start()) {
            m_failure = m_xvfb.GetFailure();
            return;
        }
        m_display = XOpenDisplay(m_xvfb.GetDisplayName().c_str());
        m_output = m_home.Sub("output.txt");
        const std::string session = m_home.Sub("sessions/rest");
        m_pid = fork();
        if (m_pid == 0) {
            // Not kept to its side's processor yet: see BringToRest.
            (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("HOME", m_home.GetPath().c_str(), 1);
            setenv("XDG_CONFIG_HOME", m_home.Sub(".config").c_str(), 1);
            setenv("XDG_DATA_HOME", m_home.Sub(".local/share").c_str(), 1);
            setenv("XDG_CACHE_HOME", m_home.Sub(".cache").c_str(), 1);
            setenv("DISPLAY", m_xvfb.GetDisplayName().c_str(), 1);
            setenv("JACK_DEFAULT_SERVER", m_serverName.c_str(), 1);
            setenv("JACK_NO_START_SERVER", "1", 1);
            const int out = open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            // No splash screen, no announcements fetched, a new session.
            execl(kArdour, kArdour, "-n", "-a", "-N", session.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~CArdourAtRest()
    {
        EndChild(m_pid);
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    CArdourAtRest(const CArdourAtRest&) = delete;
    CArdourAtRest& operator=(const CArdourAtRest&) = delete;

    // Waits until the session's window is shown and Ardour's ports are on its server, then brings
    // the mixer forward; empty when it came, otherwise what went wrong.
    std::string BringToRest()
    {
        if (m_pid <= 0 || m_display == nullptr)
            return m_failure.empty() ? "Ardour did not start" : m_failure;
        const bool ready =
            WaitUntil([&] { return !IsAlive() || (FindTopLevel(m_display, IsSessionWindowName) != 0 && HasPortsOnServer()); },
                      std::chrono::seconds(90));
        if (!ready || !IsAlive()) {
            // Its last lines: the first are always the same warnings.
            const std::string output = ReadText(m_output);
            return "Ardour did not come up: " + output.substr(output.size() > 600 ? output.size() - 600 : 0);
        }
        // Kept to its side's processor only now that it is up. Started there, beside its server,
        // its start-up (the session made, the windows built) left its process callback unfinished
        // for tens of milliseconds at a time, and then its connection to the server ended ("JACK
        // HALTED: JACK server has been closed"), and Ardour with it.
        MoveToProcessor(m_pid, m_processor);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor) == 0)
            return "the display for Ardour has no XTest";
        PressAltM();
        return {};
    }
    pid_t GetPid() const { return m_pid; }
    bool IsAlive() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    // Still running, with its ports on its server.
    bool IsOnServer() const { return IsAlive() && HasPortsOnServer(); }

private:
    // The new session's window is "<session> - Ardour" ("*<session> - Ardour" once modified).
    static bool IsSessionWindowName(const std::string& name)
    {
        const std::string suffix = " - Ardour";
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    // The first-run questions answered (the marker of a configured version) and the engine state
    // of a JACK server already running, started with the program; the session goes under HOME.
    void WriteSettings() const
    {
        m_home.WriteFile(".config/ardour7/.a7");
        m_home.WriteFile(".config/ardour7/config",
                         R"(<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000" buffer-size="256" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
)");
        m_home.MakeFolder("sessions");
    }

    // Asked by a client of a child process of its own, which opens, lists and closes without
    // ever joining the server's graph, so that nothing of the bench's own stays on that server.
    bool HasPortsOnServer() const
    {
        const pid_t child = fork();
        if (child == 0) {
            jack_status_t status{};
            jack_client_t* client = jack_client_open("probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                                     &status, m_serverName.c_str());
            if (client == nullptr)
                _exit(2);
            const char** ports = jack_get_ports(client, "^ardour:", nullptr, 0);
            const bool found = ports != nullptr && ports[0] != nullptr;
            jack_free(ports);
            (void)jack_client_close(client);
            _exit(found ? 0 : 1);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void PressAltM() const
    {
        const KeyCode alt = XKeysymToKeycode(m_display, XK_Alt_L);
        const KeyCode m = XKeysymToKeycode(m_display, XK_m);
        XTestFakeKeyEvent(m_display, alt, True, CurrentTime);
        XTestFakeKeyEvent(m_display, m, True, CurrentTime);
        XTestFakeKeyEvent(m_display, m, False, CurrentTime);
        XTestFakeKeyEvent(m_display, alt, False, CurrentTime);
        XSync(m_display, False);
    }

    CTempFolder m_home;
    std::string m_serverName;
    int m_processor = -1;
    CXvfbServer m_xvfb;
    Display* m_display = nullptr;
    std::string m_output;
    std::string m_failure;
    pid_t m_pid = -1;
};

// CPU time and wake-ups of processes over one and the same window, and the CPU time of each
// slice of it.
struct CUse {
    double cpuPercent = 0.0;
    double wakeupsPerSecond = 0.0;
    CThreadsUse threads;
    std::vector<double> sliceCpuPercents;
};

std::vector<CUse> MeasureTogether(const std::vector<pid_t>& pids, const CSideRotation* rotation = nullptr)
{
    struct CReading {
        double cpuSeconds;
        std::map<std::string, CThreadReading> threads;
    };
    auto read = [&] {
        std::vector<CReading> readings;
        for (pid_t pid : pids)
            readings.push_back({ProcessCpuSeconds(pid), ReadThreads(pid)});
        return readings;
    };
    auto cpuNow = [&] {
        std::vector<double> seconds;
        for (pid_t pid : pids)
            seconds.push_back(ProcessCpuSeconds(pid));
        return seconds;
    };
    const std::vector<CReading> before = read();
    const auto start = Clock::now();
    std::vector<CUse> uses(pids.size());
    std::vector<double> sliceStart;
    for (const CReading& reading : before)
        sliceStart.push_back(reading.cpuSeconds);
    auto sliceBegan = start;
    int turns = 0;
    for (int slice = 1; slice <= kSlices; ++slice) {
        const auto sliceEnds = start + std::chrono::milliseconds(1000 * kRestSeconds * slice / kSlices);
        // Rotating sides trade processors every second; a turn due at the slice's end comes after
        // its reading.
        while (rotation != nullptr && start + kTurnPeriod * (turns + 1) < sliceEnds) {
            std::this_thread::sleep_until(start + kTurnPeriod * (turns + 1));
            rotation->Turn(++turns);
        }
        std::this_thread::sleep_until(sliceEnds);
        const std::vector<double> now = cpuNow();
        const auto sliceEnded = Clock::now();
        const double seconds = std::chrono::duration<double>(sliceEnded - sliceBegan).count();
        for (size_t i = 0; i < pids.size(); ++i)
            uses[i].sliceCpuPercents.push_back(100.0 * (now[i] - sliceStart[i]) / seconds);
        sliceStart = now;
        sliceBegan = sliceEnded;
        if (rotation != nullptr && slice < kSlices)
            rotation->Turn(++turns);
    }
    const std::vector<CReading> after = read();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (size_t i = 0; i < pids.size(); ++i) {
        uses[i].cpuPercent = 100.0 * (after[i].cpuSeconds - before[i].cpuSeconds) / seconds;
        uses[i].wakeupsPerSecond = static_cast<double>(Switches(after[i].threads) - Switches(before[i].threads)) / seconds;
        uses[i].threads = CompareThreads(before[i].threads, after[i].threads, seconds);
    }
    return uses;
}

// The median over the slices of ours / theirs (0 when no slice of theirs used any time).
double MedianSliceRatio(const CUse& ours, const CUse& theirs)
{
    std::vector<double> ratios;
    for (size_t k = 0; k < ours.sliceCpuPercents.size() && k < theirs.sliceCpuPercents.size(); ++k)
        if (theirs.sliceCpuPercents[k] > 0.0)
            ratios.push_back(ours.sliceCpuPercents[k] / theirs.sliceCpuPercents[k]);
    if (ratios.empty())
        return 0.0;
    std::sort(ratios.begin(), ratios.end());
    const size_t middle = ratios.size() / 2;
    return ratios.size() % 2 != 0 ? ratios[middle] : 0.5 * (ratios[middle - 1] + ratios[middle]);
}

// One process's figures against another's over the same window: "<name>_percent" for theirs,
// "over_<name>" for ours ÷ theirs over the whole window, "over_<name>_slice_median" slice by
// slice, and "over_<name>_wakeups" for ours ÷ theirs of the wake-ups of all threads.
void ReportAgainst(benchmark::State& state, const std::string& name, const CUse& ours, const CUse& theirs)
{
    state.counters[name + "_percent"] = theirs.cpuPercent;
    if (theirs.cpuPercent > 0.0)
        state.counters["over_" + name] = ours.cpuPercent / theirs.cpuPercent;
    state.counters["over_" + name + "_slice_median"] = MedianSliceRatio(ours, theirs);
    if (theirs.wakeupsPerSecond > 0.0)
        state.counters["over_" + name + "_wakeups"] = ours.wakeupsPerSecond / theirs.wakeupsPerSecond;
}

// Everything one window measures, each on a JACK server (and display) of its own: the program
// brought to the way asked for; the bare PortAudio client; the reference program when one is
// named; minimised, a headless program beside it (the same build), so that minimised ÷ headless
// meets one machine state and not two windows'; shown, Ardour when it is installed. The servers
// are members declared before the processes on them, so the processes end first.
class CSidesAtRest {
public:
    CSidesAtRest(const std::string& program, const std::string& reference, EWay way)
    {
        m_program = std::make_unique<CProgramAtRest>(program, way, m_programServer);
        if (!reference.empty()) {
            m_referenceServer = std::make_unique<CJack>("reference");
            m_reference = std::make_unique<CProgramAtRest>(reference, way, *m_referenceServer);
        }
        if (m_bareServer.IsUp())
            m_bare = std::make_unique<CBareClient>(RunBarePortAudioClient, m_bareServer);
        if (way == EWay::kMinimised) {
            m_headlessServer = std::make_unique<CJack>("headless");
            m_headless = std::make_unique<CProgramAtRest>(program, EWay::kHeadless, *m_headlessServer);
        }
        if (way == EWay::kShown && CArdourAtRest::IsInstalled()) {
            m_ardourServer = std::make_unique<CJack>("ardour");
            if (m_ardourServer->IsUp())
                m_ardour = std::make_unique<CArdourAtRest>(*m_ardourServer);
        }
    }

    // Waits until every side is at rest; empty when they came, otherwise what went wrong.
    std::string BringToRest()
    {
        std::string failure = m_program->BringToRest();
        if (failure.empty() && m_reference) {
            const std::string theirs = m_reference->BringToRest();
            if (!theirs.empty())
                failure = "reference: " + theirs;
        }
        if (failure.empty() && m_headless) {
            const std::string theirs = m_headless->BringToRest();
            if (!theirs.empty())
                failure = "headless beside: " + theirs;
        }
        if (failure.empty() && m_ardour) {
            const std::string theirs = m_ardour->BringToRest();
            if (!theirs.empty())
                DropArdour(LastLine(theirs));
        }
        return failure;
    }

    // After the window: an Ardour off its server was no reference at rest.
    void CheckArdourStayed()
    {
        if (m_ardour && !m_ardour->IsOnServer())
            m_ardourLeft = true;
    }

    // The processes to measure: the program first, then those of the other sides in the order
    // Report reads them.
    std::vector<pid_t> GetPids() const
    {
        std::vector<pid_t> pids = {m_program->GetPid()};
        if (m_bare)
            pids.push_back(m_bare->GetPid());
        if (m_reference)
            pids.push_back(m_reference->GetPid());
        if (m_headless)
            pids.push_back(m_headless->GetPid());
        if (m_ardour)
            pids.push_back(m_ardour->GetPid());
        if (m_program->GetServerPid() > 0)
            pids.push_back(m_program->GetServerPid());
        return pids;
    }

    // Each pinned side's JACK server and client, on its processor at the window's start.
    CSideRotation GetRotation() const
    {
        CSideRotation rotation;
        rotation.Add({m_programServer.GetPid(), m_program->GetPid()}, m_programServer.GetProcessor());
        if (m_bare)
            rotation.Add({m_bareServer.GetPid(), m_bare->GetPid()}, m_bareServer.GetProcessor());
        if (m_reference)
            rotation.Add({m_referenceServer->GetPid(), m_reference->GetPid()}, m_referenceServer->GetProcessor());
        if (m_headless)
            rotation.Add({m_headlessServer->GetPid(), m_headless->GetPid()}, m_headlessServer->GetProcessor());
        if (m_ardour)
            rotation.Add({m_ardourServer->GetPid(), m_ardour->GetPid()}, m_ardourServer->GetProcessor());
        return rotation;
    }

    // Empty while every side is still up, otherwise which one ended.
    std::string FindEnded() const
    {
        if (!m_program->IsAlive() || (m_reference && !m_reference->IsAlive()) || (m_headless && !m_headless->IsAlive()))
            return "a program ended during the measurement";
        if (m_bare && !m_bare->IsAlive())
            return "the bare PortAudio client did not stay up";
        return {};
    }

    // The counters of one window (uses in GetPids' order).
    void Report(benchmark::State& state, const std::vector<CUse>& uses) const
    {
        const CUse& ours = uses[0];
        state.SetIterationTime(ours.cpuPercent / 100.0);
        state.counters["cpu_percent"] = ours.cpuPercent;
        state.counters["wakeups_per_s"] = ours.wakeupsPerSecond;
        state.counters["busiest_thread_percent"] = ours.threads.busiestPercent;
        state.counters["other_threads_percent"] = ours.threads.othersPercent;
        state.counters["other_threads_wakeups_per_s"] = ours.threads.othersWakeupsPerSecond;
        state.counters["jack"] = m_programServer.IsUp() ? 1.0 : 0.0;
        size_t next = 1;
        const CUse* floor = m_bare ? &uses[next++] : nullptr;
        if (floor != nullptr)
            ReportAgainst(state, "bare_portaudio", ours, *floor);
        if (m_reference) {
            const CUse& theirs = uses[next++];
            ReportAgainst(state, "reference", ours, theirs);
            if (floor != nullptr)
                state.counters["reference_over_bare_portaudio_slice_median"] = MedianSliceRatio(theirs, *floor);
        }
        if (m_headless) {
            const CUse& headless = uses[next++];
            ReportAgainst(state, "headless", ours, headless);
            state.counters["headless_busiest_thread_percent"] = headless.threads.busiestPercent;
            state.counters["headless_other_threads_percent"] = headless.threads.othersPercent;
            state.counters["headless_other_threads_wakeups_per_s"] = headless.threads.othersWakeupsPerSecond;
            if (floor != nullptr)
                state.counters["headless_over_bare_portaudio_slice_median"] = MedianSliceRatio(headless, *floor);
        }
        if (m_ardour) {
            const CUse& ardour = uses[next++];
            if (!m_ardourLeft)
                ReportAgainst(state, "ardour", ours, ardour);
        }
        if (!m_ardourMissing.empty())
            state.SetLabel("no Ardour beside: " + m_ardourMissing);
        else if (m_ardourLeft)
            state.SetLabel("no Ardour beside: it was off its JACK server at the window's end");
        if (m_program->GetServerPid() > 0)
            state.counters["x_server_percent"] = uses[next++].cpuPercent;
    }

private:
    CJack m_programServer{"program"};
    CJack m_bareServer{"bare"};
    std::unique_ptr<CJack> m_referenceServer;
    std::unique_ptr<CJack> m_headlessServer;
    std::unique_ptr<CJack> m_ardourServer;
    std::unique_ptr<CProgramAtRest> m_program;
    std::unique_ptr<CProgramAtRest> m_reference;
    std::unique_ptr<CBareClient> m_bare;
    std::unique_ptr<CProgramAtRest> m_headless;
    std::unique_ptr<CArdourAtRest> m_ardour;
    // Why Ardour is not beside (empty while it is), and whether it left its server during the window.
    std::string m_ardourMissing;
    bool m_ardourLeft = false;

    // Ends Ardour and its server before the window, keeping why.
    void DropArdour(const std::string& why)
    {
        m_ardour.reset();
        m_ardourServer.reset();
        m_ardourMissing = why;
    }
    // Ardour's failure on one line: a failure that quotes its output ends with Ardour's last line.
    static std::string LastLine(const std::string& failure)
    {
        const size_t end = failure.find_last_not_of("\n ");
        const size_t start = end == std::string::npos ? std::string::npos : failure.find_last_of('\n', end);
        if (start == std::string::npos)
            return failure;
        const std::string line = failure.substr(start + 1, end - start);
        return failure.substr(0, std::min(failure.find(':'), failure.find('\n'))) + " (its last line: " + line + ")";
    }
};

// Starts every side of the window, brings the programs to the way asked for, lets all settle,
// then measures them over the same 30 s.
void MeasureAtRest(benchmark::State& state, const std::string& program, const std::string& reference, EWay way)
{
    if (program.empty()) {
        state.SkipWithError("no program to measure");
        return;
    }
    for (auto _ : state) {
        CSidesAtRest sides(program, reference, way);
        const std::string failure = sides.BringToRest();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        const CSideRotation rotation = sides.GetRotation();
        const std::vector<CUse> uses = MeasureTogether(sides.GetPids(), RotatesSides() ? &rotation : nullptr);
        sides.CheckArdourStayed();
        const std::string ended = sides.FindEnded();
        if (!ended.empty()) {
            state.SkipWithError(ended.c_str());
            break;
        }
        sides.Report(state, uses);
    }
}

// Runs a bare client alone on its server and measures it as the program.
void MeasureBareClientAtRest(benchmark::State& state, void (*run)())
{
    for (auto _ : state) {
        const CJack server("bare");
        if (!server.IsUp()) {
            state.SkipWithError("no JACK server");
            break;
        }
        CBareClient client(run, server);
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        const CUse use = MeasureTogether({client.GetPid()})[0];
        if (!client.IsAlive()) {
            state.SkipWithError("the bare client did not stay up");
            break;
        }
        state.SetIterationTime(use.cpuPercent / 100.0);
        state.counters["cpu_percent"] = use.cpuPercent;
        state.counters["wakeups_per_s"] = use.wakeupsPerSecond;
    }
}

void BM_BareJackClientAtRest(benchmark::State& state)
{
    MeasureBareClientAtRest(state, RunBareJackClient);
}

void BM_BarePortAudioClientAtRest(benchmark::State& state)
{
    MeasureBareClientAtRest(state, RunBarePortAudioClient);
}

std::string Program()
{
    const char* named = std::getenv("LUMBRA_PROGRAM");
    return named != nullptr ? named : LUMBRA_PROGRAM;
}

std::string ReferenceProgram()
{
    const char* named = std::getenv("LUMBRA_REFERENCE_PROGRAM");
    return named != nullptr ? named : "";
}

void BM_ProgramAtRest(benchmark::State& state)
{
    MeasureAtRest(state, Program(), ReferenceProgram(), static_cast<EWay>(state.range(0)));
}

void WaysOfRest(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("way_0headless_1shown_2minimised");
    for (EWay way : {EWay::kHeadless, EWay::kShown, EWay::kMinimised})
        benchmark->Arg(static_cast<int>(way));
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ProgramAtRest)->Apply(WaysOfRest);
BENCHMARK(BM_BareJackClientAtRest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePortAudioClientAtRest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
