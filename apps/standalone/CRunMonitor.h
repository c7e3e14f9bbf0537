#pragma once
// The program's own options for unattended runs (CI, scripts/run.sh): "--seconds N" ends the run
// after N seconds through the application's ordinary end (the same path as Quit), and without a
// display the engine's state is printed on the standard output once a second, so that a run
// without windows shows what it does. The files named on the command line are the ones the
// system asks the application to open. Main thread (the timer runs on the main loop).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/containers/IVector.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/native/COSXTimerProvider.h"

namespace Vesk::GUI {
class IApplication;
}

namespace VeskExt::StandAlonePlugin {

class CAudioMIDIEngine;

class CRunMonitor {
public:
    static constexpr const char* kSecondsOption = "--seconds";
    static constexpr const char* kHelpOption = "--help";
    // What "--help" prints.
    static constexpr const char* kUsage =
        "Usage: Lumbra [--seconds N] [FILE.preset ...]\n"
        "Lumbra mixes audio and MIDI from its inputs and from other programs linked over the network.\n"
        "\n"
        "  --seconds N    end the run after N seconds (1 to 31536000) as Quit does\n"
        "  FILE.preset    a preset to open at start (several open in order)\n"
        "  --help, -h     print this text and end\n"
        "\n"
        "Audio and MIDI devices are chosen in Audio/MIDI Preferences (Ctrl+P). Without a display the\n"
        "program runs without windows, asks nothing and prints the engine's state once a second;\n"
        "SIGTERM, SIGINT and SIGHUP end it as Quit does.\n";
    // Whether an argument asks for the usage ("--help" or "-h").
    [[nodiscard]] static bool AsksForHelp(int argc, const char* const* argv);
    static constexpr int kMaxSeconds = 86400 * 365;
    static constexpr int kReportPeriodMs = 1000;

    struct COptions {
        // 0: the run ends only when the user quits.
        int seconds = 0;
        bool report = false;
        // The other arguments that do not start with "-": files to open, in order.
        std::vector<std::string> files;
    };
    // Reads "--seconds N" (N from 1 to kMaxSeconds) and the files from the program's arguments;
    // false with a message when the option's value is missing or not such a number.
    [[nodiscard]] static bool ParseOptions(const Vesk::Containers::IConstValueVector<const char*>& arguments, COptions& options,
                                           std::string& error);
    // One line: "engine Running, driver ..., device ..., 48000 Hz, 256 frames per block, N frames
    // processed". A timed run says "Lumbra: quitting after" when its time is up.
    [[nodiscard]] static std::string DescribeEngine(CAudioMIDIEngine& engine);
    // The run's last line, once the engine has stopped: "Lumbra: ended: engine Stopped, ...".
    static void ReportEnd(CAudioMIDIEngine& engine);

    // Starts the clock now. The application and the engine outlive the monitor.
    CRunMonitor(Vesk::GUI::IApplication& application, CAudioMIDIEngine& engine, const COptions& options);
    ~CRunMonitor();
    CRunMonitor(const CRunMonitor&) = delete;
    CRunMonitor& operator=(const CRunMonitor&) = delete;

private:
    void OnTick();
    void OnTimeUp();
    // when: the words before the elapsed time.
    void Report(const char* when);

    Vesk::GUI::IApplication& m_application;
    CAudioMIDIEngine& m_engine;
    COptions m_options;
    std::chrono::steady_clock::time_point m_start;
    Vesk::GUI::COSXTimerProvider m_timers;
    Vesk::Core::TCommand<CRunMonitor> m_tick{this, &CRunMonitor::OnTick};
    Vesk::Core::TCommand<CRunMonitor> m_timeUp{this, &CRunMonitor::OnTimeUp};
    bool m_quitting = false;
};

} // namespace VeskExt::StandAlonePlugin
