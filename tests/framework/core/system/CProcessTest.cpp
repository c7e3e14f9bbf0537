/*
 * Runs real child processes through CProcess and checks what the parent learns of them: exit code
 * or ending signal, timed waits, stopping, and arguments passed. The tests mostly start a shell
 * script through Shell, wait for the child, and only then expect its final status.
 */
#include "framework/core/system/CProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/CTempFolder.h"

using Vesk::System::CProcess;
using Vesk::TestSupport::CTempFolder;

namespace {

std::unique_ptr<CProcess> Shell(const char* script)
{
    // The array starts after the program name and needs no closing null, since Launch takes the
    // count.
    const char* argv[] = {"-c", script};
    return std::unique_ptr<CProcess>(CProcess::Launch("/bin/sh", 2, argv));
}

} // namespace

TEST(CProcess, ExitCodeAfterExit)
{
    auto child = Shell("exit 3");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->Wait(-1));
    EXPECT_FALSE(child->IsRunning());
    int code = -1;
    EXPECT_TRUE(child->GetExitCode(&code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(child->Kill()); // already gone: nothing is signalled
}

TEST(CProcess, TimedWaitKillAndTerminate)
{
    // With exec, sleep takes the shell's place, so a signal reaches the sleeping process itself.
    auto child = Shell("exec sleep 30");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->IsRunning());
    int code = -1;
    EXPECT_FALSE(child->GetExitCode(&code));
    // A query on a running child fails and also overwrites code, here from -1 to 0.
    EXPECT_EQ(code, 0);

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(child->Wait(25));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
    EXPECT_FALSE(child->Wait(0));

    EXPECT_TRUE(child->Kill());
    EXPECT_TRUE(child->Wait(-1));
    EXPECT_TRUE(child->GetExitCode(&code));
    // A child ended by a signal reports the bare signal number, not the shell's 128 plus the
    // number.
    EXPECT_EQ(code, SIGKILL);
    EXPECT_FALSE(child->Kill());

    auto other = Shell("exec sleep 30");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->Terminate());
    EXPECT_TRUE(other->Wait(-1));
    EXPECT_TRUE(other->GetExitCode(&code));
    EXPECT_EQ(code, SIGTERM);
    // Terminate still reports success on a child that has ended, whereas Kill returns false.
    EXPECT_TRUE(other->Terminate());
}

// One thread waits for the child while another asks whether it runs and stops it: the child
// is reaped once and its status is the signal that ended it.
TEST(CProcess, OneThreadWaitsWhileAnotherPollsAndTerminates)
{
    std::unique_ptr<CProcess> child = Shell("exec sleep 30");
    ASSERT_NE(child, nullptr);
    bool waited = false;
    std::thread waiter([&] { waited = child->Wait(-1); });
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(child->IsRunning());
    EXPECT_TRUE(child->Terminate());
    waiter.join();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(child->IsRunning());
    EXPECT_FALSE(child->Kill()) << "no signal once reaped";
    int code = 0;
    EXPECT_TRUE(child->GetExitCode(&code));
    EXPECT_EQ(code, SIGTERM);
}

TEST(CProcess, ArgumentsArriveUnchanged)
{
    CTempFolder tmp;
    const std::string out = tmp.Sub("args");
    const std::string script = "printf '%s|' \"$@\" > '" + out + "'";
    // The shell takes "sh" as $0, so "$@" begins at "a b". The null entry counts among the eight
    // and arrives as an empty argument, like the "" after it; together they print the last two
    // bars.
    const char* argv[] = {"-c", script.c_str(), "sh", "a b", "it's \"quoted\"", "$HOME;`x`|*", nullptr, ""};
    std::unique_ptr<CProcess> child(CProcess::Launch("/bin/sh", 8, argv));
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(-1));
    EXPECT_EQ(CTempFolder::ReadFile(out), "a b|it's \"quoted\"|$HOME;`x`|*|||");
}

TEST(CProcess, LaunchFailsForMissingExecutable)
{
    // A program that can't be executed gives a null result, not a child that exits with an error.
    EXPECT_EQ(CProcess::Launch("/nonexistent/program", 0, nullptr), nullptr);
    EXPECT_EQ(CProcess::Launch(nullptr, 0, nullptr), nullptr);
    std::unique_ptr<CProcess> noArgs(CProcess::Launch("/bin/true", 0, nullptr));
    ASSERT_NE(noArgs, nullptr);
    EXPECT_TRUE(noArgs->Wait(-1));
}
