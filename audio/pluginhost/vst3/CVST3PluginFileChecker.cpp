/*
 * Decides whether a file found in a folder can stand in for a wanted plug-in whose path is known.
 * The name tests come first because they need no file access; the path rule and the bundle's class
 * list follow only for names that pass.
 */
#include "audio/pluginhost/vst3/CVST3PluginFileChecker.h"

#include <algorithm>

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst3/VST3ModuleInfo.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VST3Host {

CVST3PluginFileChecker::CVST3PluginFileChecker(const std::string& wantedPath, const Steinberg::Vst3Iid& classId,
                                               const PluginHost::CPluginPathRule* rule)
    : m_name(System::GetFileNamePart(wantedPath.c_str()).GetString()),
      m_extension(System::GetExtension(m_name.c_str()).GetString()), m_classId(classId),
      m_threshold(std::max<std::size_t>(2, (m_name.size() - m_extension.size()) / 2)), m_rule(rule)
{
}

bool CVST3PluginFileChecker::Check(const char* folder, const char* name)
{
    if (folder == nullptr || name == nullptr || m_rule == nullptr)
        return false;
    const std::string candidate = name;
    if (static_cast<std::size_t>(Core::CommonPrefixLength(m_name.c_str(), name)) <= m_threshold)
        return false;
    if (System::GetExtension(name).GetString() != m_extension)
        return false;
    const std::string path = std::string(folder) + "/" + candidate;
    // The rule must allow both the bundle and the binary inside it; one alone is not enough.
    if (!m_rule->IsAllowed(PluginHost::kVST3FormatName, path) ||
        !m_rule->IsAllowed(PluginHost::kVST3FormatName, PluginHost::GetBundleBinaryPath(path)))
        return false;
    // Read from the bundle's module information: a candidate's code never runs in this process.
    return ModuleInfoListsClass(path, m_classId.bytes);
}

} // namespace Vesk::Audio::VST3Host
