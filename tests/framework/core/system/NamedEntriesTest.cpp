/*
 * Checks the table that maps names to entry points with the signature of main, and the "--Runlet"
 * command line that runs one of them in place of the normal program. One entry is registered
 * during static initialization, before any test runs, and the tests look it up, try to replace it
 * and start it. Two lookups are told apart: one knows registered names alone, the other also falls
 * back to symbols of the process. The command line uses the strict one.
 */
#include "framework/core/system/NamedEntries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Sys = Vesk::System;

namespace {

std::vector<std::string> gSeenArguments;

// Returns 17 only if argv ends with a null pointer after argc entries, as main may expect; the
// caller thus checks the terminator through the result.
int RecordArguments(int argc, char** argv)
{
    gSeenArguments.assign(argv, argv + argc);
    return argv[argc] == nullptr ? 17 : -1;
}

int OtherEntry(int, char**)
{
    return 99;
}

// Registered the way program units register their entries: before main.
const bool gRegistered = Sys::RegisterEntry("LumbraTestScanEntry", &RecordArguments);

} // namespace

TEST(NamedEntries, FirstRegistrationWinsAndBadNamesAreIgnored)
{
    EXPECT_TRUE(gRegistered);
    // A duplicate or unusable name still yields true, so the result does not tell whether the
    // entry was recorded. The lookup on the next line does: the first function stays.
    EXPECT_TRUE(Sys::RegisterEntry("LumbraTestScanEntry", &OtherEntry));
    EXPECT_EQ(Sys::FindEntry("LumbraTestScanEntry"), &RecordArguments);
    EXPECT_TRUE(Sys::RegisterEntry(nullptr, &OtherEntry));
    EXPECT_TRUE(Sys::RegisterEntry("", &OtherEntry));
    EXPECT_EQ(Sys::FindEntry(""), nullptr);
    EXPECT_EQ(Sys::FindEntry(nullptr), nullptr);
    EXPECT_EQ(Sys::FindEntry("LumbraNoSuchEntryOrSymbol"), nullptr);
}

TEST(NamedEntries, FindEntryFallsBackToProcessSymbolsButRunletDoesNot)
{
    auto symbol = Sys::FindEntry("getpid");
    EXPECT_NE(symbol, nullptr);
    EXPECT_EQ(Sys::FindRegisteredEntry("getpid"), nullptr);

    char app[] = "app", option[] = "--Runlet", name[] = "getpid";
    char* argv[] = {app, option, name, nullptr};
    int result = 0;
    testing::internal::CaptureStderr();
    // True means that the command line was dealt with and the program should end with result as
    // its exit code, even though here the name was refused.
    EXPECT_TRUE(Sys::RunEntryFromCommandLine(3, argv, result));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error, "--Runlet: no registered entry point is named \"getpid\"\n");
}

TEST(NamedEntries, RunletCallsTheEntryWithRewrittenArguments)
{
    char app[] = "app", option[] = "--Runlet", name[] = "LumbraTestScanEntry", folder[] = "/folder", x[] = "x";
    char* argv[] = {app, option, name, folder, x, nullptr};
    int result = 0;
    gSeenArguments.clear();
    ASSERT_TRUE(Sys::RunEntryFromCommandLine(5, argv, result));
    EXPECT_EQ(result, 17);
    // The option is dropped and the program name stays in front, so five arguments become four and
    // the entry finds its own name at index 1.
    EXPECT_EQ(gSeenArguments, (std::vector<std::string>{"app", "LumbraTestScanEntry", "/folder", "x"}));
}

TEST(NamedEntries, OtherCommandLinesStartNormallyOrAreRefused)
{
    char app[] = "app", option[] = "--Runlet", other[] = "--open", empty[] = "";
    // The 5 is a marker: it must survive both calls that return false, because result is written
    // only when the command line is handled.
    int result = 5;
    char* plain[] = {app, nullptr};
    EXPECT_FALSE(Sys::RunEntryFromCommandLine(1, plain, result));
    char* notRunlet[] = {app, other, empty, nullptr};
    EXPECT_FALSE(Sys::RunEntryFromCommandLine(3, notRunlet, result));
    EXPECT_EQ(result, 5);

    char* noName[] = {app, option, nullptr};
    char* emptyName[] = {app, option, empty, nullptr};
    // One capture spans both calls, so the message is expected twice.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Sys::RunEntryFromCommandLine(2, noName, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Sys::RunEntryFromCommandLine(3, emptyName, result));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, "--Runlet: the name of an entry point is missing\n"
                     "--Runlet: the name of an entry point is missing\n");
}
