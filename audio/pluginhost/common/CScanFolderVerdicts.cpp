/*
 * Answers from a map of earlier decisions and asks the support for its roots only when a folder
 * text is new. Refusals are kept like approvals, so roots that change later do not alter an answer
 * already given.
 */
#include "audio/pluginhost/common/CScanFolderVerdicts.h"

#include "audio/pluginhost/common/IPluginScanSupport.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/CRootPathList.h"

namespace Vesk::Audio::PluginHost {

bool CScanFolderVerdicts::IsAllowed(const IPluginScanSupport& support, const std::string& folder)
{
    const auto found = m_verdicts.find(folder);
    if (found != m_verdicts.end())
        return found->second;
    System::CRootPathList roots;
    support.GetScanOutputRoots(roots);
    const bool allowed = AppEngine::ActionAttributes::IsInsideRoots(roots, folder);
    m_verdicts.emplace(folder, allowed);
    return allowed;
}

} // namespace Vesk::Audio::PluginHost
