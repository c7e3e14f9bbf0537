#include "framework/graphics/SkinPaths.h"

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
    std::string folder;
    if (!System::ResolveExistingPath(skinFolder, folder)) {
        Refuse(log, name);
        return false;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string path = folder;
    for (const std::string& segment : segments)
        path += "/" + segment;
    // A link may lead elsewhere: where the name really leads, as far as it exists, decides.
    std::string real;
    if (!System::ResolveExistingPath(path, real) || !IsInside(folder, real)) {
        Refuse(log, name);
        return false;
    }
    out = path;
    return true;
}

} // namespace Vesk::Graphics
