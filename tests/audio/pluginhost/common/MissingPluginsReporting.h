#pragma once

#include <gtest/gtest.h>

#include "audio/pluginhost/common/ErrorReporter.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/plugin/CRecordingMissingPluginsReport.h"

namespace Vesk::TestSupport {

// A fixture that installs a recording missing plug-ins report with a queue standing for the
// main thread, and removes both afterwards.
struct MissingPluginsReporting : ::testing::Test {
    MissingPluginsReporting()
    {
        Audio::PluginHost::ErrorReporter::GetInstance().SetReportWindow(&report, &mainThread);
        // Lines that earlier tests of this program left are not this test's.
        mainThread.RunPending();
        report.lines.clear();
        report.shows = 0;
    }
    ~MissingPluginsReporting() override
    {
        Audio::PluginHost::ErrorReporter::GetInstance().SetReportWindow(nullptr, nullptr);
        mainThread.RunPending();
    }
    CRecordingMissingPluginsReport report;
    CQueueInvoker mainThread;
};

} // namespace Vesk::TestSupport
