/*
 * Decides whether a file found in a folder search is the wanted plug-in. The constructor derives
 * the name, extension and threshold once, and Check then goes from cheap text comparisons to the
 * path rule and gate, and loads the module last, since loading runs the plug-in's code.
 */
#include "audio/pluginhost/vst2/CVSTPluginFileChecker.h"

#include <algorithm>

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"

namespace Vesk::Audio::VSTHost {

namespace {

std::string ExtensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace

// The initialisers build on one another, so the members must stay declared in this order.
// "/x/Reverberator.so" gives a 12-byte stem and a threshold of 6.
CVSTPluginFileChecker::CVSTPluginFileChecker(const std::string& wantedPath, int32_t wantedId,
                                             const PluginHost::CPluginPathRule* rule)
    : m_name(wantedPath.substr(wantedPath.rfind('/') == std::string::npos ? 0 : wantedPath.rfind('/') + 1)),
      m_extension(ExtensionOf(m_name)), m_id(wantedId),
      m_threshold(std::max<std::size_t>(2, (m_name.size() - m_extension.size()) / 2)), m_rule(rule)
{
}

bool CVSTPluginFileChecker::Check(const char* folder, const char* name)
{
    if (folder == nullptr || name == nullptr || m_rule == nullptr)
        return false;
    const std::string candidate = name;
    const auto mismatch = std::mismatch(m_name.begin(), m_name.end(), candidate.begin(), candidate.end());
    // Equality is refused too: with a threshold of 6, seven leading bytes must match, case
    // included.
    if (static_cast<std::size_t>(mismatch.first - m_name.begin()) <= m_threshold)
        return false;
    const std::string path = std::string(folder) + "/" + candidate;
    // Loaded to read its identifier: it must lie in the searched folders and pass the documents' gate.
    if (ExtensionOf(candidate) != m_extension || !m_rule->IsAllowed(PluginHost::kVSTFormatName, path) ||
        !PluginHost::IsDocumentPluginAllowed(PluginHost::kVSTFormatName, path.c_str()))
        return false;
    return CVSTPluginAdapter::ModuleHasPlugin(path.c_str(), m_id);
}

} // namespace Vesk::Audio::VSTHost
