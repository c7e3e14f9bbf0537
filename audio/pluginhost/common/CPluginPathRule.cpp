/*
 * Decides by resolved paths whether a binary may load for a format. Configure, SetFolders,
 * LoadList and AddList fill one record per format, and IsAllowed tries it in three steps: the
 * resolved folders, the scanned list, then the folders as configured for links the system
 * installed. Folders and list entries are resolved when stored, the asked path at each question,
 * so a folder link that changes later takes effect only after SetFolders runs again. A format
 * without a record is refused.
 */
#include "audio/pluginhost/common/CPluginPathRule.h"

#include <algorithm>

#include "audio/pluginhost/common/SystemInstalledRoute.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

// The path normalised, without trailing slashes; false when it is not absolute or keeps a "..".
bool NormalizedAbsolute(const std::string& path, std::string& normalized)
{
    // An embedded NUL would cut the text at c_str(), and the path checked would not be the path
    // given.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return false;
    Core::CCharString text(path.c_str());
    System::NormalizePath(text);
    normalized = text.GetString();
    while (normalized.size() > 1 && normalized.back() == '/')
        normalized.pop_back();
    for (const std::string& component : System::SplitPathComponents(normalized))
        if (component == "..")
            return false;
    return true;
}

bool IsStrictlyBelow(const std::string& folder, const std::string& path)
{
    // The root already ends in the slash that the general test looks for after the folder.
    if (folder == "/")
        return path.size() > 1;
    // With folder "/lib/vst" (8 characters), "/lib/vst/a" passes because character 8 is a slash;
    // "/lib/vst2/a" fails on the '2', and "/lib/vst/" fails because nothing follows the slash.
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

bool ResolvePluginPath(const std::string& path, std::string& resolved)
{
    resolved.clear();
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return false;
    std::string real;
    if (!System::ResolveExistingPath(path, real))
        return false;
    for (const std::string& component : System::SplitPathComponents(real))
        if (component == "..")
            return false;
    while (real.size() > 1 && real.back() == '/')
        real.pop_back();
    resolved = real;
    return true;
}

void CPluginPathRule::Configure(const std::vector<SPluginFormat>& formats, const std::string& outputFolder)
{
    // Drops every format's record, including entries that AddList added.
    m_formats.clear();
    for (const SPluginFormat& format : formats) {
        SetFolders(format.folderName, format.searchPaths);
        if (!outputFolder.empty())
            LoadList(format.folderName, outputFolder + "/" + format.listName);
    }
}

void CPluginPathRule::SetFolders(const std::string& formatName, const std::string& folders)
{
    SFormatPaths& paths = m_formats[formatName];
    paths.folders.clear();
    paths.namedFolders.clear();
    for (const std::string& folder : SplitFolderList(folders)) {
        // Each folder is kept in two forms, each with its own test: one that cannot be resolved
        // may still be stored as named, and the other way round.
        std::string real;
        if (ResolvePluginPath(folder, real))
            paths.folders.push_back(real);
        std::string named;
        if (NormalizedAbsolute(folder, named))
            paths.namedFolders.push_back(named);
    }
}

void CPluginPathRule::LoadList(const std::string& formatName, const std::string& listPath)
{
    m_formats[formatName].listed.clear();
    AddList(formatName, listPath);
}

void CPluginPathRule::AddList(const std::string& formatName, const std::string& listPath)
{
    std::vector<std::string>& listed = m_formats[formatName].listed;
    CScannedList list;
    (void)list.Load(listPath.c_str());
    for (const auto& [key, stamp] : list.GetEntries()) {
        // Only the file the scan opened: a listed path whose stamp changed since (a link that
        // leads elsewhere now, a bundle put in its place) is not what the user scanned.
        std::string real;
        // The resolved path is stored because IsAllowed compares resolved paths; an entry without
        // a stamp never counts.
        if (!stamp.empty() && MakeBundleStamp(key.c_str()) == stamp && ResolvePluginPath(key, real))
            listed.push_back(real);
    }
}

bool CPluginPathRule::IsAllowed(const std::string& formatName, const std::string& path) const
{
    const auto found = m_formats.find(formatName);
    std::string real;
    if (found == m_formats.end() || !ResolvePluginPath(path, real))
        return false;
    const SFormatPaths& paths = found->second;
    // Since real has its links resolved, a link inside a folder that leads out of it does not
    // match here.
    for (const std::string& folder : paths.folders)
        if (IsStrictlyBelow(folder, real))
            return true;
    const std::string bundle = GetBundleOfBinary(real);
    // Matches the listed file itself, the bundle around the binary, or anything below a listed
    // bundle folder.
    if (std::any_of(paths.listed.begin(), paths.listed.end(), [&](const std::string& listed) {
            return listed == real || listed == bundle || IsStrictlyBelow(listed, real);
        }))
        return true;
    // This step needs the path as named: in the resolved one, the links to be judged are already
    // gone.
    std::string named;
    return NormalizedAbsolute(path, named) &&
           std::any_of(paths.namedFolders.begin(), paths.namedFolders.end(),
                       [&](const std::string& folder) { return IsSystemInstalledRoute(folder, named); });
}

} // namespace Vesk::Audio::PluginHost
