#pragma once

#include <cstddef>
#include <string>

#include "framework/core/system/IFindFileCheck.h"
#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::PluginHost {
class CPluginPathRule;
}

namespace Vesk::Audio::VST3Host {

// Recognises a VST3 bundle that moved and was renamed while folders are searched for it: the
// candidate must share more than the threshold of leading bytes with the wanted file name, carry
// its extension, lie inside the searched folders by the plug-in path rule (links resolved, its
// binary too), and list the wanted class in its module information. Nothing is loaded: a
// candidate's code never runs to answer. The searching thread.
class CVST3PluginFileChecker : public System::IFindFileCheck {
public:
    // rule is not owned and outlives the checker; without one nothing is accepted.
    CVST3PluginFileChecker(const std::string& wantedPath, const Steinberg::Vst3Iid& classId,
                           const PluginHost::CPluginPathRule* rule);

    bool Check(const char* folder, const char* name) override;
    // (length of the file name - length of its extension) / 2, at least 2.
    [[nodiscard]] std::size_t GetThreshold() const { return m_threshold; }

private:
    std::string m_name;
    std::string m_extension;
    Steinberg::Vst3Iid m_classId;
    std::size_t m_threshold;
    const PluginHost::CPluginPathRule* m_rule;
};

} // namespace Vesk::Audio::VST3Host
