#pragma once

#include <string>
#include <vector>

#include "audio/pluginhost/common/IMissingPluginsReport.h"

namespace Vesk::TestSupport {

// Stands in for the missing plug-ins window: records the lines it was given and each showing.
class CRecordingMissingPluginsReport : public Audio::PluginHost::IMissingPluginsReport {
public:
    void AddLine(const char* line) override { lines.emplace_back(line != nullptr ? line : ""); }
    void Show() override { ++shows; }

    std::vector<std::string> lines;
    int shows = 0;
};

} // namespace Vesk::TestSupport
