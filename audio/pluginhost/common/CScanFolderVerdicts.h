#pragma once

#include <string>
#include <unordered_map>

namespace Vesk::Audio::PluginHost {

class IPluginScanSupport;

// Whether a skin's scan output folder lies inside the product's data folders, decided once per
// folder text for the load-plug-in actions of one pass over a skin: every slot of a skin names the
// same folder, and each decision resolves the real paths of the folder and of every root. The
// factory shares one set among the actions of a pass, so the next pass (a skin loaded again)
// decides afresh. Main thread.
class CScanFolderVerdicts {
public:
    // True when folder lies below one of the support's scan output roots.
    [[nodiscard]] bool IsAllowed(const IPluginScanSupport& support, const std::string& folder);

private:
    std::unordered_map<std::string, bool> m_verdicts;
};

} // namespace Vesk::Audio::PluginHost
