/*
 * Checks how files and addresses are handed to outside programs and how shell commands are run. A
 * small shell script stands in for the opener or the application and writes the arguments it got
 * into a file, which the tests read back after each call. This works because a call returns after
 * the program has ended, so the record is complete by then. The last test leaves the script aside
 * and runs real commands, looking at their wait status and collected output.
 */
#include "framework/core/system/ExternalPrograms.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace Sys = Vesk::System;
using Vesk::Core::CCharString;
using Vesk::TestSupport::CTempFolder;

namespace {

// A program that writes its arguments, each followed by '|', to a file.
class CRecorder {
public:
    explicit CRecorder(const CTempFolder& tmp) : m_script(tmp.Sub("recorder")), m_out(tmp.Sub("recorded"))
    {
        // The quoted "$@" keeps each argument whole, and printf repeats its format for each one,
        // so "a b" gives "a b|" while two arguments a and b would give "a|b|". Every run truncates
        // the record, so it shows the latest call alone.
        tmp.WriteFile("recorder", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + m_out + "'\nexit ${RECORDER_STATUS:-0}\n");
        chmod(m_script.c_str(), 0755);
    }
    const char* Program() const { return m_script.c_str(); }
    std::string Recorded() const { return CTempFolder::ReadFile(m_out); }

private:
    std::string m_script;
    std::string m_out;
};

} // namespace

TEST(ExternalPrograms, OpenerGetsThePathAsOneArgument)
{
    CTempFolder tmp;
    CRecorder opener(tmp);
    // Spaces, both kinds of quote, a semicolon, a command substitution and a pipe: passed through
    // a shell without quoting, this text would be split up or partly run.
    const char* path = "/tmp/a b/it's \"x\";$(rm -rf y)|z.wav";
    EXPECT_TRUE(Sys::Detail::OpenWithApplication(opener.Program(), path, nullptr));
    EXPECT_EQ(opener.Recorded(), std::string(path) + "|");
    EXPECT_TRUE(Sys::Detail::OpenWithApplication(opener.Program(), "https://example.invalid/a?b=c&d", ""));
    EXPECT_EQ(opener.Recorded(), "https://example.invalid/a?b=c&d|");
}

TEST(ExternalPrograms, FinderRevealsTheHoldingFolder)
{
    CTempFolder tmp;
    CRecorder opener(tmp);
    tmp.WriteFile("dir/f.txt");
    EXPECT_TRUE(Sys::Detail::OpenWithApplication(opener.Program(), tmp.Sub("dir/f.txt").c_str(), "Finder"));
    // For a file the opener gets its folder with the trailing slash kept; a folder, as in the next
    // call, is passed on as it stands.
    EXPECT_EQ(opener.Recorded(), tmp.Sub("dir/") + "|");
    EXPECT_TRUE(Sys::Detail::OpenWithApplication(opener.Program(), tmp.Sub("dir").c_str(), "Finder"));
    EXPECT_EQ(opener.Recorded(), tmp.Sub("dir") + "|");

    // An empty path with "Finder" falls back to the home folder, so HOME is pointed at the
    // temporary folder to make the result predictable.
    Vesk::TestSupport::CScopedEnvironment home("HOME", tmp.GetPath().c_str());
    EXPECT_TRUE(Sys::Detail::OpenWithApplication(opener.Program(), "", "Finder"));
    EXPECT_EQ(opener.Recorded(), tmp.GetPath() + "|");
}

TEST(ExternalPrograms, NamedApplicationIsStartedWithThePath)
{
    CTempFolder tmp;
    CRecorder app(tmp);
    // The opener does not exist, so success here proves that the named application was started
    // directly.
    EXPECT_TRUE(Sys::Detail::OpenWithApplication("/nonexistent/opener", "/x/a b.txt", app.Program()));
    EXPECT_EQ(app.Recorded(), "/x/a b.txt|");
}

TEST(ExternalPrograms, RefusalsAndFailures)
{
    CTempFolder tmp;
    CRecorder opener(tmp);
    // A path that would read as an option never reaches the program.
    EXPECT_FALSE(Sys::Detail::OpenWithApplication(opener.Program(), "--help", nullptr));
    EXPECT_FALSE(Sys::Detail::OpenWithApplication(opener.Program(), "-x", opener.Program()));
    EXPECT_EQ(opener.Recorded(), "");
    EXPECT_FALSE(Sys::Detail::OpenWithApplication(opener.Program(), "", nullptr));
    EXPECT_FALSE(Sys::Detail::OpenWithApplication("/nonexistent/opener", "/x", nullptr));
    // The script inherits this variable and exits with 2, which shows that a program that started
    // but reported failure also counts as a failure.
    Vesk::TestSupport::CScopedEnvironment status("RECORDER_STATUS", "2");
    EXPECT_FALSE(Sys::Detail::OpenWithApplication(opener.Program(), "/x", nullptr));
}

TEST(ExternalPrograms, RunCommandCollectsLongOutput)
{
    CCharString output("before:");
    std::string expected = "before:";
    for (int i = 0; i < 300; ++i)
        expected += static_cast<char>('a' + i % 26);
    // substr(7) skips the seven characters of "before:", so the command prints just the 300
    // letters. The output matches the expected text only if RunCommand appends to what the string
    // already holds.
    std::string command = "printf '%s' '" + expected.substr(7) + "'; exit 4";
    int status = Sys::RunCommand(command.c_str(), &output);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(std::string(output.GetString()), expected);

    EXPECT_EQ(Sys::RunCommand("exit 0", nullptr), 0);
    EXPECT_EQ(WEXITSTATUS(Sys::RunCommand("exit 5", nullptr)), 5);
    // With no command there is no child, so the result is the plain error number and not a wait
    // status to be taken apart with WEXITSTATUS.
    EXPECT_EQ(Sys::RunCommand(nullptr, &output), EINVAL);
}
