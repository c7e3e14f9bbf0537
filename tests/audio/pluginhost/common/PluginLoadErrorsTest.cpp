/*
 * Checks how reports of missing plug-ins become one visible list, and what text a failed load
 * shows. Reports collect as pending lines in the process-wide ErrorReporter until the main
 * thread's queue runs, then reach the window once, sorted and without repeats. The reporter tests
 * therefore report first, call RunPending and read the recorded lines, while the last test passes
 * a recording display straight to ShowPluginLoadError.
 */
#include "audio/pluginhost/common/ErrorReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "tests/audio/pluginhost/common/MissingPluginsReporting.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/plugin/CRecordingMissingPluginsReport.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::ErrorReporter;
using Audio::PluginHost::ReportMissingPlugin;
using Lines = std::vector<std::string>;

using Reporting = TestSupport::MissingPluginsReporting;

TEST_F(Reporting, ABurstIsShownOnceSortedAndWithoutDuplicates)
{
    ReportMissingPlugin("b", nullptr);
    ReportMissingPlugin("a", nullptr);
    ReportMissingPlugin("b", nullptr);
    // Three slots that miss the same file make one line. It sorts before "a" because capitals
    // precede small letters in byte order.
    for (int slot = 0; slot < 3; ++slot)
        ReportMissingPlugin("Comp", "/x/Comp.vst");
    EXPECT_EQ(report.shows, 0); // nothing is shown on the loading thread
    mainThread.RunPending();
    EXPECT_EQ(report.lines, (Lines{"Comp (Comp.vst)", "a", "b"}));
    EXPECT_EQ(report.shows, 1);
}

TEST_F(Reporting, LinesNameThePluginItsFileOrBoth)
{
    ReportMissingPlugin("Delay", nullptr);
    ReportMissingPlugin("", "/plugins/Echo.vst3");
    // This path ends in a slash and has no file name, so the line is the name alone, without empty
    // brackets.
    ReportMissingPlugin("Verb", "/plugins/");
    mainThread.RunPending();
    EXPECT_EQ(report.lines, (Lines{"Delay", "Echo.vst3", "Verb"}));
}

TEST_F(Reporting, ReportsFromLoadingThreadsAreGatheredOnTheMainThread)
{
    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t)
        loaders.emplace_back([t] {
            char name[] = "P0";
            for (int i = 0; i < 50; ++i) {
                // The buffer is rewritten for each report, so the names come out right only if the
                // text is copied during the call. Thread 3 goes P3, P4, P0 and so on, and 200
                // reports shrink to five lines.
                name[1] = static_cast<char>('0' + (t + i) % 5);
                ReportMissingPlugin(name, nullptr);
            }
        });
    for (std::thread& loader : loaders)
        loader.join();
    mainThread.RunPending();
    EXPECT_EQ(report.lines, (Lines{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(report.shows, 1);
    EXPECT_EQ(ErrorReporter::GetInstance().GetPendingLinesCount(), 0);
}

TEST(ErrorReporterTest, LinesWaitForTheWindowAndAreShownWhenItComes)
{
    ReportMissingPlugin("Early", nullptr);
    TestSupport::CRecordingMissingPluginsReport report;
    TestSupport::CQueueInvoker mainThread;
    ErrorReporter::GetInstance().SetReportWindow(&report, &mainThread);
    mainThread.RunPending();
    EXPECT_EQ(report.lines, (Lines{"Early"}));
    // The reporter outlives both locals, so it must let go of them before they are destroyed.
    ErrorReporter::GetInstance().SetReportWindow(nullptr, nullptr);
}

class CRecordingErrorDisplay : public Audio::PluginHost::IPluginLoadErrorDisplay {
public:
    void ShowError(void* window, const char* message, const char* informative) override
    {
        ++shows;
        shownOver = window;
        // Kept as strings, so the texts can be compared after the caller's buffers are gone.
        shownMessage = message;
        shownText = informative;
    }
    int shows = 0;
    void* shownOver = nullptr;
    std::string shownMessage;
    std::string shownText;
};

TEST(ShowPluginLoadErrorTest, NamesTheFileAndTheFormat)
{
    CRecordingErrorDisplay display;
    int window = 0;
    Audio::PluginHost::ShowPluginLoadError(display, &window, "/Library/Audio/Plug-Ins/VST3/Odd.vst3", "VST3");
    EXPECT_EQ(display.shows, 1);
    EXPECT_EQ(display.shownOver, &window);
    EXPECT_EQ(display.shownMessage, "Error Loading the Plug-In");
    EXPECT_EQ(display.shownText, "Could not load \"/Library/Audio/Plug-Ins/VST3/Odd.vst3\"\n\nPlease check that this is "
                                 "a compatible 64-bit Intel VST3 plug-in.");
}

} // namespace
