/*
 * Decides whether a path that passes through links below a folder can have been laid out by root
 * alone. The path is walked component by component, each link being checked together with its
 * parent folder; then the resolved file is checked with every folder up to "/". A lookup that
 * fails gives a refusal.
 */
#include "audio/pluginhost/common/SystemInstalledRoute.h"

#include <sys/stat.h>

#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

bool RootOnlyFile(const struct stat& status)
{
    return status.st_uid == 0 && (status.st_mode & kWritableByOthers) == 0;
}

bool RootOnlyFolder(const struct stat& status)
{
    // A root folder with mode 1777 passes, one with 0777 does not.
    return S_ISDIR(status.st_mode) && status.st_uid == 0 &&
           ((status.st_mode & kWritableByOthers) == 0 || (status.st_mode & S_ISVTX) != 0);
}

// The folder and every folder above it, and the file itself, belong to root and only root writes them.
bool RootOnlyRoute(const std::string& real)
{
    struct stat status {};
    if (::stat(real.c_str(), &status) != 0 || !RootOnlyFile(status))
        return false;
    std::string folder = real;
    // "/usr/lib/a.so" is cut to "/usr/lib", "/usr" and "/", where size 1 ends the loop; real must
    // be absolute.
    while (folder.size() > 1) {
        const size_t slash = folder.rfind('/');
        folder.resize(slash == 0 ? 1 : slash);
        if (::stat(folder.c_str(), &status) != 0 || !RootOnlyFolder(status))
            return false;
    }
    return true;
}

// A link crossed below the folder: root's own, in a folder only root writes.
bool IsRootsLink(const std::string& link)
{
    struct stat status {};
    // lstat reads the owner of the link itself, where stat would give its target's.
    if (::lstat(link.c_str(), &status) != 0 || status.st_uid != 0)
        return false;
    std::string parent;
    const size_t slash = link.rfind('/');
    if (!System::ResolveExistingPath(slash == 0 ? "/" : link.substr(0, slash), parent))
        return false;
    return ::stat(parent.c_str(), &status) == 0 && RootOnlyFolder(status);
}

} // namespace

bool IsSystemInstalledRoute(const std::string& folder, const std::string& path)
{
    // The '/' must follow the folder's text directly, so "/a/vst2/x" does not count as below
    // "/a/vst".
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return false;
    bool crossedLink = false;
    std::string walked = folder;
    for (const std::string& component : System::SplitPathComponents(path.substr(folder.size() + 1))) {
        if (component.empty() || component == ".")
            continue;
        if (component == "..")
            return false;
        walked += "/" + component;
        struct stat status {};
        if (::lstat(walked.c_str(), &status) != 0)
            return false;
        if (S_ISLNK(status.st_mode)) {
            if (!IsRootsLink(walked))
                return false;
            crossedLink = true;
        }
    }
    std::string real;
    // Without a link the answer is false, even when root owns the whole path.
    return crossedLink && System::ResolveExistingPath(path, real) && RootOnlyRoute(real);
}

} // namespace Vesk::Audio::PluginHost
