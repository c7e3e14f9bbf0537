#pragma once

#include <cstdint>
#include <string>

#include "framework/core/system/IFindFileCheck.h"

namespace Vesk::Audio::PluginHost {
class CPluginPathRule;
}

namespace Vesk::Audio::VSTHost {

// Recognises a moved VST 2 plug-in while folders are searched for it: a candidate must share
// more than the threshold of leading bytes with the wanted file name, carry the same extension
// (".so" for Linux plug-ins), be allowed by the plug-in path rule and by the documents' gate
// (IsDocumentPluginAllowed, which asks nobody), and load as a plug-in with the wanted identifier.
// Nothing is loaded that either refuses. The searching thread.
class CVSTPluginFileChecker : public System::IFindFileCheck {
public:
    // rule is not owned and outlives the checker; without one nothing is accepted.
    CVSTPluginFileChecker(const std::string& wantedPath, int32_t wantedId, const PluginHost::CPluginPathRule* rule);

    bool Check(const char* folder, const char* name) override;
    [[nodiscard]] std::size_t GetThreshold() const { return m_threshold; }

private:
    std::string m_name;
    std::string m_extension;
    int32_t m_id;
    std::size_t m_threshold;
    const PluginHost::CPluginPathRule* m_rule;
};

} // namespace Vesk::Audio::VSTHost
