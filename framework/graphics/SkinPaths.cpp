#include "framework/graphics/SkinPaths.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "framework/core/system/Paths.h"

namespace Vesk::Graphics {

namespace {

constexpr std::int32_t kLogTypeWarning = 1;

void Refuse(Core::IMessageLog* log, const std::string& name)
{
    if (log) {
        std::string const text = "Skin resource name refused (outside the skin folder): " + name;
        log->Log(kLogTypeWarning, text.c_str(), 0);
    }
}

// The real path of an existing file, or the path itself when it does not exist yet.
std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer))
        return buffer;
    return path;
}

bool IsInside(const std::string& folder, const std::string& path)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

bool ResolveSkinPath(const std::string& skinFolder, const std::string& name, std::string& out, Core::IMessageLog* log)
{
    out.clear();
    std::vector<std::string> segments;
    if (skinFolder.empty() || name.empty() || name[0] == '/' || name.find('\0') != std::string::npos ||
        !System::ResolveRelativeComponents(name, segments) || segments.empty()) {
        Refuse(log, name);
        return false;
    }
    std::string folder = RealPath(skinFolder);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string path = folder;
    for (const std::string& segment : segments)
        path += "/" + segment;
    if (!IsInside(folder, RealPath(path))) {
        Refuse(log, name);
        return false;
    }
    out = path;
    return true;
}

} // namespace Vesk::Graphics
