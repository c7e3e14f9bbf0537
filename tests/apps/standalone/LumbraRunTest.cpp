// The program as CI runs it: scripts/run.sh --seconds 10 without a sound card or a display, on a
// JACK server of its own (the script starts jackd on the dummy driver), must end by itself after
// ten seconds with exit code 0, the engine running on JACK and ten seconds of audio processed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::TestSupport::CScopedEnvironment;

TEST(LumbraRun, RunShForTenSecondsEndsByItselfWithTenSecondsOfAudioProcessedOnJack)
{
    Vesk::TestSupport::CTempFolder folder;
    // A server of this test's own, so that other programs' servers neither answer nor collide.
    const std::string server = "lumbra-run-" + std::to_string(::getpid());
    const CScopedEnvironment jack("JACK_DEFAULT_SERVER", server.c_str());
    const CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    const CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    const CScopedEnvironment display("DISPLAY", nullptr);
    const std::string out = folder.Sub("out.txt");
    const std::string command =
        std::string("bash '") + LUMBRA_RUN_SCRIPT + "' --seconds 10 >'" + out + "' 2>'" + folder.Sub("err.txt") + "'";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string output = Vesk::TestSupport::CTempFolder::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output
                                      << Vesk::TestSupport::CTempFolder::ReadFile(folder.Sub("err.txt")).substr(0, 4000);
    EXPECT_GE(seconds, 10.0);

    EXPECT_NE(output.find("run: wrote a first audio/MIDI set-up (JACK)"), std::string::npos) << output;
    const std::regex last(
        R"re(Lumbra: quitting after ([0-9.]+) s: engine (\w+), driver "([^"]*)", device "([^"]*)", 48000 Hz, 256 frames per block, (\d+) frames processed)re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, last)) << output;
    EXPECT_EQ(match[2].str(), "Running");
    EXPECT_NE(match[3].str().find("JACK"), std::string::npos) << match[3].str();
    EXPECT_EQ(match[4].str(), "system");
    const double frames = std::stod(match[5].str());
    // Within 4 %: on a loaded machine the dummy driver drops the cycles its client misses (2.3 %
    // seen with a full test run and benchmarks beside it), while a wrong rate (44.1 kHz is 8 % off)
    // or an engine that stops early stays far outside.
    EXPECT_NEAR(frames, 480000.0, 19200.0);
    // The program wrote its set-up back at the end, still naming the device.
    const std::string setup =
        Vesk::TestSupport::CTempFolder::ReadFile(folder.Sub("config/Tarnwick Audio/Lumbra/audio-midi-setup.xml"));
    EXPECT_NE(setup.find(R"(inputDeviceName="system")"), std::string::npos) << setup;
}

} // namespace
