/*
 * Reads the run options from the command line, and reports the engine's state on standard output
 * while the program runs. Parsing comes first and fills the options; an object built from them
 * then starts the timers they ask for on the main native loop. Ticks print a line each until the
 * time is up, when a last line is printed and the application is asked to quit. The periodic and
 * final reports share one description of the engine.
 */
#include "apps/standalone/CRunMonitor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/gui/application/IApplication.h"
#include "framework/gui/native/CNativeLoop.h"

namespace VeskExt::StandAlonePlugin {

namespace {

// Leaves seconds untouched on failure. With a maximum of at least 90, "90" gives 90, while "0",
// "5s" and an empty text are refused.
bool ParseSeconds(const char* text, int& seconds)
{
    // strtol would skip leading blanks and take a sign, so " 5" and "+5" are refused here.
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    // strtol sets errno on overflow but never clears it; a stale value would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > CRunMonitor::kMaxSeconds)
        return false;
    seconds = static_cast<int>(value);
    return true;
}

} // namespace

bool CRunMonitor::ParseOptions(const Vesk::Containers::IConstValueVector<const char*>& arguments, COptions& options,
                               std::string& error)
{
    for (int i = 1; i < arguments.GetCount(); ++i) {
        const char* argument = arguments.GetAt(i);
        if (argument == nullptr || *argument == '\0')
            continue;
        if (std::strcmp(argument, kSecondsOption) != 0) {
            // Other options are passed over without an error, so a file whose name starts with '-'
            // needs a path such as "./-name".
            if (*argument != '-')
                options.files.emplace_back(argument);
            continue;
        }
        if (!ParseSeconds(arguments.GetAt(i + 1), options.seconds)) {
            error = std::string(kSecondsOption) + " needs a number of seconds from 1 to " + std::to_string(kMaxSeconds);
            return false;
        }
        // Steps over the number, which would otherwise be taken for a file.
        ++i;
    }
    return true;
}

bool CRunMonitor::AsksForHelp(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && argv != nullptr; ++i)
        if (argv[i] != nullptr && (std::strcmp(argv[i], kHelpOption) == 0 || std::strcmp(argv[i], "-h") == 0))
            return true;
    return false;
}

std::string CRunMonitor::DescribeEngine(CAudioMIDIEngine& engine)
{
    Vesk::Audio::IO::IAudioSubSystem* subSystem = engine.GetSelectedSubSystem();
    Vesk::Audio::IO::IAudioDevice* output = engine.GetSelectedOutputDevice();
    // snprintf cuts a longer line to 511 characters, losing the frame count at the end first.
    char line[512];
    std::snprintf(line, sizeof(line),
                  "engine %s, driver \"%s\", device \"%s\", %.0f Hz, %d frames per block, %lld frames processed",
                  engine.IsAudioRunning() ? "Running" : "Stopped", subSystem != nullptr ? subSystem->GetName() : "None",
                  output != nullptr ? output->GetName() : "", engine.GetSampleRate(), static_cast<int>(engine.GetBufferSize()),
                  static_cast<long long>(engine.GetAudioCallback().GetProcessedFrames()));
    return line;
}

void CRunMonitor::ReportEnd(CAudioMIDIEngine& engine)
{
    std::printf("Lumbra: ended: %s\n", DescribeEngine(engine).c_str());
    // Output to a pipe or file is usually block-buffered; flushing lets a reader see the line at
    // once.
    std::fflush(stdout);
}

CRunMonitor::CRunMonitor(Vesk::GUI::IApplication& application, CAudioMIDIEngine& engine, const COptions& options)
    : m_application(application), m_engine(engine), m_options(options), m_start(std::chrono::steady_clock::now()),
      m_timers(&Vesk::GUI::Native::CNativeLoop::Main())
{
    if (m_options.report)
        m_timers.AddTimer(kReportPeriodMs, &m_tick);
    if (m_options.seconds > 0)
        m_timers.AddTimer(m_options.seconds * 1000, &m_timeUp);
}

CRunMonitor::~CRunMonitor()
{
    // The timers hold pointers to members of this object, so they must go before it does.
    m_timers.RemoveTimer(&m_tick, false);
    m_timers.RemoveTimer(&m_timeUp, false);
}

void CRunMonitor::Report(const char* when)
{
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    std::printf("Lumbra: %s%.1f s: %s\n", when, elapsed, DescribeEngine(m_engine).c_str());
    std::fflush(stdout);
}

void CRunMonitor::OnTick()
{
    if (!m_quitting)
        Report("");
}

void CRunMonitor::OnTimeUp()
{
    if (m_quitting)
        return;
    // Set before Quit, so that a further call returns early and later ticks print nothing.
    m_quitting = true;
    m_timers.RemoveTimer(&m_tick, false);
    Report("quitting after ");
    m_application.Quit();
}

} // namespace VeskExt::StandAlonePlugin
