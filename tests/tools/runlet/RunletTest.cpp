#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"

extern char** environ;

namespace {

using Vesk::TestSupport::CTempFolder;

const std::string kBundle = LUMBRA_RUNLET_FIXTURE;
const std::string kCode = kBundle + "/Contents/x86_64-linux/RunletFixture.so";

struct SRun {
    int exitCode = -1;
    std::string output;
};

// Runs the program with the arguments, its standard output into a file of the temp folder.
SRun RunProgram(const CTempFolder& temp, const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string outputPath = temp.Sub("stdout.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    SRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = CTempFolder::ReadFile(outputPath);
    return run;
}

TEST(Runlet, NoArgumentPrintsNothingAndExitsWithZero)
{
    CTempFolder temp;
    const SRun run = RunProgram(temp, LUMBRA_RUNLET, {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST(Runlet, BundleAloneCallsMainWithTheBundlePathOnly)
{
    CTempFolder temp;
    const SRun run = RunProgram(temp, LUMBRA_RUNLET, {kBundle});
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.output, "Loading " + kBundle + "\nLoading main\nExecuting main\nmain argc=1\narg0=" + kBundle + "\n");
}

TEST(Runlet, FunctionGetsItsArgumentsAndItsResultIsTheExitCode)
{
    CTempFolder temp;
    const SRun run = RunProgram(temp, LUMBRA_RUNLET, {kBundle, "PluginsScanExec", "/tmp/out", "42"});
    EXPECT_EQ(run.exitCode, 42);
    EXPECT_EQ(run.output, "Loading " + kBundle +
                              "\nLoading PluginsScanExec\nExecuting PluginsScanExec\n"
                              "PluginsScanExec argc=4\narg0=" +
                              kBundle + "\narg1=PluginsScanExec\narg2=/tmp/out\narg3=42\n");
}

// Backslashes, a trailing separator and "." pieces name the same bundle; the plain code file of
// the bundle loads as well.
TEST(Runlet, SpellingsOfOneBundleLoadTheSameCode)
{
    std::string backslashed = kBundle + "/";
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    const std::string dotted = kBundle + "/./";
    for (const std::string& spelling : {backslashed, dotted, kCode}) {
        SCOPED_TRACE(spelling);
        CTempFolder temp;
        const SRun run = RunProgram(temp, LUMBRA_RUNLET, {spelling, "PluginsScanExec", "3"});
        EXPECT_EQ(run.exitCode, 3);
        const std::string loaded = spelling == kCode ? kCode : kBundle;
        EXPECT_EQ(run.output.substr(0, run.output.find("PluginsScanExec argc")),
                  "Loading " + loaded + "\nLoading PluginsScanExec\nExecuting PluginsScanExec\n");
    }
}

// A scan that never ran must not look finished: every failure of the loader is a non-zero exit,
// after the progress lines it got to.
TEST(Runlet, FailuresExitNonZeroAfterTheLinesPrinted)
{
    CTempFolder temp;
    temp.WriteFile("NotCode.so", "plain text, no shared object");
    struct SCase {
        std::string bundle;
        std::string function;
        std::string lines;
    };
    const std::string missing = temp.Sub("Missing.so");
    const std::string text = temp.Sub("NotCode.so");
    const SCase cases[] = {
        {missing, "PluginsScanExec", "Loading " + missing + "\n"},
        {text, "PluginsScanExec", "Loading " + text + "\n"},
        {kBundle, "NoSuchFunction", "Loading " + kBundle + "\nLoading NoSuchFunction\n"},
        {"/", "PluginsScanExec", ""},
    };
    for (const SCase& item : cases) {
        SCOPED_TRACE(item.bundle + " " + item.function);
        const SRun run = RunProgram(temp, LUMBRA_RUNLET, {item.bundle, item.function});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, -1);
        EXPECT_EQ(run.output, item.lines);
    }
}

// A deliverable's data folder receives the loader in its "bin" folder, runnable from there.
TEST(Runlet, DataFolderOfTheBundleHoldsARunnableCopy)
{
    const std::string copy = kBundle + "/Contents/Resources/RunletFixture data/bin/Runlet";
    ASSERT_EQ(::access(copy.c_str(), X_OK), 0) << copy;
    CTempFolder temp;
    const SRun run = RunProgram(temp, copy, {kBundle, "PluginsScanExec", "5"});
    EXPECT_EQ(run.exitCode, 5);
}

} // namespace
