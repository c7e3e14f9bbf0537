// The program's command line: "--Runlet" runs registered entries only and never starts the user
// interface; every other command line starts it with the arguments unchanged. The run options
// for unattended runs.
#include "apps/standalone/StandaloneProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/standalone/CRunMonitor.h"
#include "framework/core/system/NamedEntries.h"

namespace {

using VeskExt::StandAlonePlugin::CRunMonitor;
using VeskExt::StandAlonePlugin::DispatchProgram;

std::vector<std::string> g_entryArguments;
std::vector<std::string> g_applicationArguments;
int g_applicationRuns = 0;

// Returns 42, a value no other route yields in the cases below, so the result alone shows that the
// entry ran.
int RecordingEntry(int argc, char** argv)
{
    g_entryArguments.assign(argv, argv + argc);
    return 42;
}

// Stands in for the user interface. The counter tells "never called" apart from "called with
// nothing", which an empty argument list could not.
int RecordingApplication(int argc, char** argv)
{
    ++g_applicationRuns;
    g_applicationArguments.assign(argv, argv + argc);
    return 7;
}

// Registered while the globals are initialised, before any test runs; the first test asserts the
// result, since a failed registration would make its first row meaningless.
const bool kRegistered = Vesk::System::RegisterEntry("LumbraProgramTestEntry", &RecordingEntry);

TEST(StandaloneProgram, RunletRunsOnlyRegisteredEntriesAndNeverTheApplication)
{
    ASSERT_TRUE(kRegistered);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int result;
        std::vector<std::string> entryArguments;
        // Whether RecordingApplication must run, exactly once and with the row's arguments
        // unchanged.
        bool application;
    };
    const std::vector<Case> cases = {
        {"a registered entry gets the program path, its name and the rest",
         {"/opt/Lumbra", "--Runlet", "LumbraProgramTestEntry", "-scan", "x.vst3"},
         42,
         {"/opt/Lumbra", "LumbraProgramTestEntry", "-scan", "x.vst3"},
         false},
        {"an unknown name", {"/opt/Lumbra", "--Runlet", "RecordingApplication"}, 1, {}, false},
        {"an empty name", {"/opt/Lumbra", "--Runlet", ""}, 1, {}, false},
        {"the switch alone", {"/opt/Lumbra", "--Runlet"}, 1, {}, false},
        {"the switch is compared exactly", {"/opt/Lumbra", "--runlet", "LumbraProgramTestEntry"}, 7, {}, true},
        {"no switch", {"/opt/Lumbra", "Mix.preset"}, 7, {}, true},
        {"help answers and ends", {"/opt/Lumbra", "Mix.preset", "--help"}, 0, {}, false},
        {"so does its short form", {"/opt/Lumbra", "-h"}, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_entryArguments.clear();
        g_applicationArguments.clear();
        g_applicationRuns = 0;
        // DispatchProgram takes writable char pointers, so it gets copies. The vector is not
        // resized afterwards, which keeps the pointers in argv valid.
        std::vector<std::string> copies = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        // As for main, argv[argc] is null; the count passed below is that of the copies and leaves
        // it out.
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        EXPECT_EQ(DispatchProgram(static_cast<int>(copies.size()), argv.data(), &RecordingApplication), c.result);
        const std::string printed = testing::internal::GetCapturedStdout();
        // Holds both ways: the usage opens the output in the rows that expect 0, and does not in
        // those that expect 1, 7 or 42.
        EXPECT_EQ(printed.find("Usage: Lumbra") == 0, c.result == 0) << printed;
        EXPECT_EQ(g_entryArguments, c.entryArguments);
        EXPECT_EQ(g_applicationRuns, c.application ? 1 : 0);
        if (c.application) {
            EXPECT_EQ(g_applicationArguments, c.arguments);
        }
    }
}

TEST(StandaloneProgram, TheSecondsOptionTakesOnlyAWholeNumberInRangeAndTheRestAreFiles)
{
    class CArguments : public Vesk::Containers::IConstValueVector<const char*> {
    public:
        explicit CArguments(std::vector<const char*> values) : m_values(std::move(values)) {}
        int GetCount() const override { return static_cast<int>(m_values.size()); }
        const char* GetAt(int index) const override
        {
            // An index outside the list gives null instead of reading past the vector.
            return index >= 0 && index < GetCount() ? m_values[static_cast<size_t>(index)] : nullptr;
        }

    private:
        std::vector<const char*> m_values;
    };
    struct Case {
        std::vector<const char*> arguments;
        bool accepted;
        int seconds;
        std::vector<std::string> files;
    };
    // An accepted row leaves the program name, the option with its value, and "-x" out of the
    // files. "10s" fails despite its leading digits, and the last value is too large even for 64
    // bits.
    const Case cases[] = {
        {{"Lumbra"}, true, 0, {}},
        {{"Lumbra", "--seconds", "10"}, true, 10, {}},
        {{"Lumbra", "Mix.preset", "--seconds", "31536000", "-x", "b.preset"}, true, 31536000, {"Mix.preset", "b.preset"}},
        {{"Lumbra", "--seconds"}, false, 0, {}},
        {{"Lumbra", "--seconds", "0"}, false, 0, {}},
        {{"Lumbra", "--seconds", "-3"}, false, 0, {}},
        {{"Lumbra", "--seconds", "10s"}, false, 0, {}},
        {{"Lumbra", "--seconds", "99999999999999999999"}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end())));
        CRunMonitor::COptions options;
        std::string error;
        EXPECT_EQ(CRunMonitor::ParseOptions(CArguments(c.arguments), options, error), c.accepted);
        EXPECT_EQ(options.seconds, c.seconds);
        EXPECT_EQ(error.empty(), c.accepted);
        // After a refusal only the seconds, still 0, and the error text are checked; the files are
        // left open.
        if (c.accepted) {
            EXPECT_EQ(options.files, c.files);
        }
    }
}

} // namespace
