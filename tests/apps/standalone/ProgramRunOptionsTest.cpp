// The program as a user starts it from a terminal or a script: "--help" answers and ends, and a
// run that nobody attends (no display, or a timed run on one) never waits for an answer: the
// first-run question and what went wrong are said on the standard error, and the run ends by
// itself. A signal to end it is not held up by a question that waits for an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CProgramRun.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CProgramRun;

TEST(ProgramRunOptions, HelpAnswersTheRunOptionsAndEnds)
{
    TestSupport::CTempFolder folder;
    CProgramRun program(folder);
    ASSERT_TRUE(program.Start(LUMBRA_PROGRAM, {"--help"}));
    ASSERT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Describe();
    const std::string out = program.Output();
    EXPECT_EQ(out.rfind("Usage: Lumbra [--seconds N] [FILE.preset ...]\n", 0), 0u) << out;
    EXPECT_NE(out.find("--seconds N"), std::string::npos) << out;
    EXPECT_NE(out.find("--help"), std::string::npos) << out;
}

TEST(ProgramRunOptions, AnUnattendedRunAsksNothingSaysWhyAndEndsByItself)
{
    // No JACK server answers: the set-up's JACK is missing, as on a machine where none runs.
    TestSupport::Standalone::CJackServer::UseThisServer("lumbra-test-absent-" + std::to_string(getpid()));
    TestSupport::CXvfbServer server;
    const bool display = server.Start();
    struct Case {
        const char* name;
        bool onDisplay;
        const char* setup;
        const char* said;
        // The global skin the program's preferences name (none when null).
        const char* globalSkin = nullptr;
    };
    const Case cases[] = {
        {"a timed run on a display without a set-up", true, nullptr, "Configure Audio Interface?"},
        {"a run without a display with a broken set-up", false, "<Config", "could not be read"},
        {"a run without a display whose JACK is not running", false, CProgramRun::kJackSetup,
         "The audio driver \"JACK\" is not available: no JACK server is running."},
        {"a timed run on a display whose global skin cannot be loaded", true, CProgramRun::kJackSetup,
         "There were errors while loading",
         "<SKIN><ACTION type=\"NoSuchAction\" id=\"a\"/><REQUIRED_OBJECTS object_ids=\"a\"/></SKIN>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onDisplay && !display) {
            ADD_FAILURE() << server.GetFailure();
            continue;
        }
        TestSupport::CTempFolder folder;
        CProgramRun program(folder);
        if (c.onDisplay)
            program.SetDisplay(server.GetDisplayName());
        if (c.setup != nullptr)
            program.WriteSetup(c.setup);
        if (c.globalSkin != nullptr) {
            folder.WriteFile("documents/broken.xml", c.globalSkin);
            folder.WriteFile(std::string(CProgramRun::kSetupFolder) + "/global.pref",
                             "<GlobalSettings version=\"1\" skinFile=\"" + folder.Sub("documents/broken.xml") + "\"/>");
        }
        ASSERT_TRUE(program.Start(LUMBRA_PROGRAM, {"--seconds", "4"}));
        EXPECT_EQ(program.Wait(std::chrono::seconds(120)), 0) << program.Describe();
        EXPECT_NE(program.Errors().find(c.said), std::string::npos) << program.Describe();
        EXPECT_NE(program.Output().find("Lumbra: quitting after"), std::string::npos) << program.Describe();
    }
}

// A logout or the terminal's Ctrl+C while a box of the start waits for its answer: the program
// ends as Quit does, the box answered as cancelled, instead of waiting for a click nobody gives.
TEST(ProgramRunOptions, ASignalWhileAQuestionOfTheStartWaitsEndsTheProgramAsQuitDoes)
{
    TestSupport::Standalone::CJackServer::UseThisServer("lumbra-test-absent-" + std::to_string(getpid()));
    TestSupport::CXvfbServer server;
    ASSERT_TRUE(server.Start()) << server.GetFailure();
    struct Case {
        const char* name;
        const char* setup;
        const char* waiting;
        int signal;
    };
    const Case cases[] = {
        {"the first-run question, SIGTERM", nullptr, "Lumbra: Configure Audio Interface?", SIGTERM},
        {"the set-up's JACK is not running, SIGINT", CProgramRun::kJackSetup,
         "Lumbra: Audio Device Not Available: The audio driver \"JACK\" is not available", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CTempFolder folder;
        CProgramRun program(folder);
        program.SetDisplay(server.GetDisplayName());
        if (c.setup != nullptr)
            program.WriteSetup(c.setup);
        ASSERT_TRUE(program.Start(LUMBRA_PROGRAM, {}));
        ASSERT_TRUE(
            TestSupport::WaitFor([&] { return program.Errors().find(c.waiting) != std::string::npos; }, std::chrono::seconds(60)))
            << program.Describe();
        program.Signal(c.signal);
        EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0) << program.Describe();
        const std::string setup = TestSupport::CTempFolder::ReadFile(program.SetupPath());
        EXPECT_NE(setup.find("midiInputs="), std::string::npos) << "the set-up was written back at the end:\n" << setup;
    }
}

} // namespace
