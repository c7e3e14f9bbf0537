// The program as the README starts it: scripts/run.sh.
// - As CI runs it, --seconds 10 without a sound card or a display on a JACK server that is up
//   (dummy driver): it must end by itself after ten seconds with exit code 0, the engine running on
//   JACK, and the program must have processed the frames the server ran while its stream was
//   connected (the server's own frame clock, read by a JACK client of the test's, not a share of
//   wall time: a loaded machine slows the server's dummy driver, not the comparison). The script
//   runs the program of this test's own build (LUMBRA_BUILD_DIR) and builds nothing.
// - Without LUMBRA_BUILD_DIR the README's command configures and builds the optimised program
//   (the preset "release": Release, no sanitizers); here a cmake of the test's own stands in for
//   CMake and ends the script before anything is built or started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackPeer.h"
#include "tests/support/standalone/CJackServer.h"

namespace {

using Vesk::TestSupport::CScopedEnvironment;
using Vesk::TestSupport::CTempFolder;
using Vesk::TestSupport::Standalone::CJackPeer;

constexpr int64_t kPeriod = 256;
// The server's periods around the program's stream: connecting its four ports, starting and
// stopping the stream, disconnecting (a fifth of a second).
constexpr int64_t kStartAndStop = 48 * kPeriod;

TEST(LumbraRun, RunShForTenSecondsEndsByItselfWithTenSecondsOfAudioProcessedOnJack)
{
    Vesk::TestSupport::Standalone::CJackServer server;
    ASSERT_TRUE(server.Start());
    CJackPeer peer;
    ASSERT_TRUE(
        Vesk::TestSupport::WaitFor([&] { return peer.Open("LumbraRunPeer", false, 0, "Lumbra:"); }, std::chrono::seconds(20)));
    CTempFolder folder;
    const CScopedEnvironment build("LUMBRA_BUILD_DIR", LUMBRA_BUILD_FOLDER);
    const CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    const CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    const CScopedEnvironment display("DISPLAY", nullptr);
    const std::string out = folder.Sub("out.txt");
    const std::string command =
        std::string("bash '") + LUMBRA_RUN_SCRIPT + "' --seconds 10 >'" + out + "' 2>'" + folder.Sub("err.txt") + "'";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string output = CTempFolder::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output << CTempFolder::ReadFile(folder.Sub("err.txt")).substr(0, 4000);
    EXPECT_GE(seconds, 10.0);

    EXPECT_NE(output.find("run: wrote a first audio/MIDI set-up (JACK)"), std::string::npos) << output;
    const std::regex last(
        R"re(Lumbra: quitting after ([0-9.]+) s: engine (\w+), driver "([^"]*)", device "([^"]*)", 48000 Hz, 256 frames per block, (\d+) frames processed)re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, last)) << output;
    EXPECT_EQ(match[2].str(), "Running");
    EXPECT_NE(match[3].str().find("JACK"), std::string::npos) << match[3].str();
    EXPECT_EQ(match[4].str(), "system");
    const std::regex end(R"re(Lumbra: ended: engine Stopped, .* (\d+) frames processed)re");
    ASSERT_TRUE(std::regex_search(output, match, end)) << output;
    const int64_t processed = std::stoll(match[1].str());
    // The server's frames while the program's ports were connected: its stream started after the
    // first connection and stopped before the last disconnection.
    ASSERT_GE(peer.GetFirstConnectFrameTime(), 0);
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] { return peer.GetLastDisconnectFrameTime() >= 0; }, std::chrono::seconds(10)));
    const int64_t served = CJackPeer::FramesBetween(peer.GetFirstConnectFrameTime(), peer.GetLastDisconnectFrameTime());
    ASSERT_GT(served, 48000) << "the server ran";
    EXPECT_LE(processed, served + kPeriod);
    // Missing: the periods between the connection and the stream's start and between its stop
    // and the disconnection (a few server requests each), and the periods the server reported a
    // client missed on a machine too loaded to run it in time.
    const int64_t missed = peer.GetXRunCount() * kPeriod;
    EXPECT_GE(processed, served - missed - kStartAndStop) << "served " << served << ", missed " << missed;
    // The program wrote its set-up back at the end, still naming the device.
    const std::string setup = CTempFolder::ReadFile(folder.Sub("config/Tarnwick Audio/Lumbra/audio-midi-setup.xml"));
    EXPECT_NE(setup.find(R"(inputDeviceName="system")"), std::string::npos) << setup;
}

// The preset's block of CMakePresets.json (from its name to the next closing brace).
std::string PresetBlock(const std::string& presets, const std::string& name)
{
    const size_t at = presets.find("\"name\": \"" + name + "\"");
    if (at == std::string::npos)
        return {};
    return presets.substr(at, presets.find('}', presets.find("cacheVariables", at)) - at);
}

TEST(LumbraRun, TheReadmesRunCommandBuildsAndStartsTheOptimisedProgram)
{
    const std::string source = LUMBRA_SOURCE_FOLDER;
    const std::string readme = CTempFolder::ReadFile(source + "/README.md");
    ASSERT_NE(readme.find("\nbash scripts/run.sh "), std::string::npos) << "the README's run command";
    // A cmake of the test's own notes what it is asked and ends the script at the build.
    CTempFolder stub;
    const std::string log = stub.Sub("cmake.log");
    stub.WriteFile("bin/cmake", "#!/bin/sh\necho \"$@\" >> '" + log + "'\ncase \"$*\" in *--build*) exit 3;; esac\nexit 0\n");
    ASSERT_EQ(::chmod(stub.Sub("bin/cmake").c_str(), 0755), 0);
    const std::string path = stub.Sub("bin") + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    const CScopedEnvironment searched("PATH", path.c_str());
    const CScopedEnvironment build("LUMBRA_BUILD_DIR", nullptr);
    const CScopedEnvironment preset("LUMBRA_PRESET", nullptr);
    const std::string command = "cd '" + source + "' && bash scripts/run.sh >'" + stub.Sub("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << "the stand-in ends the script before any program starts";
    const std::string asked = CTempFolder::ReadFile(log);
    EXPECT_NE(asked.find("--preset release"), std::string::npos) << asked;
    EXPECT_NE(asked.find("--build --preset release --target Lumbra"), std::string::npos) << asked;
    const std::string release = PresetBlock(CTempFolder::ReadFile(source + "/CMakePresets.json"), "release");
    EXPECT_NE(release.find(R"("CMAKE_BUILD_TYPE": "Release")"), std::string::npos) << release;
    EXPECT_NE(release.find(R"("LUMBRA_SANITIZE": "none")"), std::string::npos) << release;
}

// The run command's set-up at every start: one query for all the packages, and CMake configures
// the build folder only the first time and when the presets changed (a copy of the scripts and
// the presets in a folder of the test's, with stand-ins for dpkg-query, locale and cmake that
// note what they are asked; the build step ends the script).
TEST(LumbraRun, TheRunCommandQueriesThePackagesOnceAndConfiguresOnlyWhenTheBuildsInputsChanged)
{
    const std::string source = LUMBRA_SOURCE_FOLDER;
    CTempFolder tree;
    for (const char* file : {"scripts/run.sh", "scripts/setup.sh", "CMakePresets.json"})
        tree.WriteFile(file, CTempFolder::ReadFile(source + "/" + file));
    const std::string log = tree.Sub("asked.log");
    tree.WriteFile("bin/dpkg-query", "#!/bin/sh\necho dpkg-query >> '" + log +
                                         "'\nshift 2\nfor p in \"$@\"; do echo \"$p:install ok installed\"; done\n");
    tree.WriteFile("bin/locale", "#!/bin/sh\necho de_DE.utf8\n");
    tree.WriteFile("bin/cmake", "#!/bin/sh\ncase \"$*\" in *--build*) echo build >> '" + log +
                                    "'; exit 3;; esac\necho configure >> '" + log + "'\nmkdir -p '" + tree.Sub("build-release") +
                                    "' && touch '" + tree.Sub("build-release/build.ninja") + "'\n");
    for (const char* tool : {"bin/dpkg-query", "bin/locale", "bin/cmake"})
        ASSERT_EQ(::chmod(tree.Sub(tool).c_str(), 0755), 0);
    const std::string path = tree.Sub("bin") + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    const CScopedEnvironment searched("PATH", path.c_str());
    const CScopedEnvironment build("LUMBRA_BUILD_DIR", nullptr);
    const CScopedEnvironment preset("LUMBRA_PRESET", nullptr);
    auto run = [&] {
        std::filesystem::remove(log);
        const std::string command = "bash '" + tree.Sub("scripts/run.sh") + "' >'" + tree.Sub("out.txt") + "' 2>&1";
        (void)std::system(command.c_str());
        return CTempFolder::ReadFile(log);
    };
    EXPECT_EQ(run(), "dpkg-query\nconfigure\nbuild\n") << "the first start configures";
    EXPECT_EQ(run(), "dpkg-query\nbuild\n") << "nothing changed: no configure" << CTempFolder::ReadFile(tree.Sub("out.txt"));
    tree.WriteFile("CMakePresets.json", CTempFolder::ReadFile(tree.Sub("CMakePresets.json")) + "\n");
    EXPECT_EQ(run(), "dpkg-query\nconfigure\nbuild\n") << "the presets changed";
}

} // namespace
